// instruction: the level's instruction line, a rounded box centred above the bottom panel that shows why a
// paste was refused, the notice of a circuit file that could not be read, the board's current message
// (component names in it are links that fly the camera to the component and select it) or, on the level
// "not_gate", a beginner's hint.
// Rebuilt every frame from the message: link numbers hold only within the frame. Main thread, inside the
// caller's full-screen window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

inline const TranslatableText TEXT_PLACE_GATE{3133779416009887091, "Click anywhere on the board to place the gate"};
inline const TranslatableText TEXT_DESELECT_GATE{3133786840165316981, "Right click to deselect the gate"};
inline const TranslatableText TEXT_START_WIRE{
    3133755369640789869, "Click anywhere on the board to start a wire\nConnect the red components to the NAND gate"};

inline constexpr uint32_t INSTRUCTION_BORDER = 0x000000FF;
inline constexpr uint32_t INSTRUCTION_MESSAGE_BG = 0xBC8647FF;
inline constexpr uint32_t INSTRUCTION_HINT_BG = 0x2E2B3CAE;

// A message as markup: every "<…>" gap that has a component becomes a link numbered from 0; `links` holds
// the component index of each link in that order.
struct InstructionMarkup {
    std::string markup{};
    std::vector<int64_t> links{};
    bool operator==(const InstructionMarkup&) const = default;
};

// Names and message pieces are the player's or another player's text: their tag brackets and backslashes are
// escaped, so a name can never add a link or an image.
std::string escape_markup(const std::string& text);
InstructionMarkup make_instruction_markup(const ModelContext& model_ctx, const ModelMessage& message);

// What the player must hear about the circuit's last load (its file was damaged), until the first change to
// the board; "" otherwise. It goes before the board's messages, which stay until they are mended.
std::string get_load_notice_text(const ModelContext& model_ctx);

// The beginner's hint of "not_gate", or "".
std::string get_beginner_instruction_text(const ModelContext& model_ctx, const PresenterContext& presenter);

// `offset`: the height the bottom panel takes this frame (0 when hidden or collapsed); `camera`: the board's
// camera, where a link's glide starts.
void build_instruction(ModelContext& model_ctx, PresenterContext& presenter, const ViewModel& camera, double offset,
                       ImVec2 D, double s);

}  // namespace korvella
