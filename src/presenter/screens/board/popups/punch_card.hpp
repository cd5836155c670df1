// punch_card: the movable window that shows the first 32 bytes of a punch-card memory's reset image as rows
// of four bytes of clickable bits, each byte with its value in the board's number format and, under the byte
// where it starts, the instruction the level's instruction set decodes there. A click flips one bit (the
// simulation restarts from the changed image), saves the circuit and redraws the board; the frame of the
// click still shows the bytes read before it. The window closes when the memory's kind changes or its index
// no longer names a built memory. Main thread.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::punch_card {

inline constexpr const char* WINDOW_ID = "##BinaryEditor";
inline constexpr const char* BIT_ID = "##bit";
inline constexpr int64_t SHOWN_BYTES = 32;
inline constexpr int64_t BYTES_PER_ROW = 4;

// Design pixels.
inline constexpr float BIT_SIZE = 25.0f;
inline constexpr float NIBBLE_GAP = 5.0f;
inline constexpr float BYTE_STRIDE = 245.0f;  // eight bits, the nibble gap and 40 between bytes
inline constexpr float ROW_STRIDE = 95.0f;    // the bits, the value, the instruction and 30 between rows
inline constexpr float LEFT_MARGIN = 80.0f;
inline constexpr float TOP_MARGIN = 54.0f;  // the title bar and 20 below it
inline constexpr float ROW_LABEL_X = 20.0f;
inline constexpr float VALUE_OFFSET = 25.0f;        // below the bits
inline constexpr float INSTRUCTION_OFFSET = 45.0f;  // likewise
inline constexpr float WINDOW_WIDTH = 1040.0f;
inline constexpr float WINDOW_HEIGHT = 804.0f;
inline constexpr double TEXT_FACTOR = 0.9;

inline constexpr uint32_t ROW_LABEL_COLOR = 0xA0A0A0FF;
inline constexpr uint32_t VALUE_COLOR = 0xE49F44FF;
inline constexpr uint32_t INSTRUCTION_COLOR = 0xFFFFFFFF;
// Bits drawn as plain squares when the sprite picture is missing: the board's dim and bright text.
inline constexpr uint32_t BIT_ZERO_FALLBACK_COLOR = 0xF0F0F07F;
inline constexpr uint32_t BIT_ONE_FALLBACK_COLOR = 0xF0F0F0FF;

// Lives for the whole run. The calls a click makes, which tests record.
struct State {
    // Flips bit 7 − bit of the byte at the address and restarts the simulation.
    void (*toggle_bit)(const ModelContext& model_ctx, int64_t component_id, uint64_t address, uint64_t bit) = nullptr;
    void (*save)(ModelContext& model_ctx, const PresenterContext& presenter_ctx) = nullptr;
};
State default_state();
inline State state = default_state();

void on_open(PresenterContext& presenter_ctx, PopupArgs<int64_t>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<int64_t>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::punch_card
