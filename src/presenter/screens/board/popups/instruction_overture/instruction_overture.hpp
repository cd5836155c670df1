// instruction_overture: the instruction explainer, a fixed-size window centred on the screen ("##InstructionOverture")
// that shows the byte of InstructionOvertureData as eight bits to click, in three groups with a label and a
// bracket over each group the level has explained, the byte's value and a sentence on what it does (see
// decoding). A click flips its bit at once, so everything drawn after it in the frame reads the new byte. The
// window is centred when it shows and again after the screen was resized; the title bar's button closes it.
// Main thread, in the board popups' pass.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/instruction_overture/decoding.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::instruction_overture {

inline constexpr const char* WINDOW_ID = "##InstructionOverture";
inline constexpr const char* BRACKET_TEXTURE = "dialogue/specification_selection.png";
// Design pixels, times the UI scale: a bit's square and the gap between two bits.
inline constexpr float SIZE_BIT = 70.0f;
inline constexpr float BIT_GAP = 8.0f;
// A bit's sprite while its picture is missing, as 0xRRGGBBAA.
inline constexpr uint32_t BIT_ZERO_FALLBACK = 0xF0F0F07F;
inline constexpr uint32_t BIT_ONE_FALLBACK = 0xF0F0F0FF;

inline const TranslatableText TEXT_TITLE{3133714831276667273, "Instructions"};
inline const TranslatableText TEXT_HINT{3133710366913897135, "Click to toggle the bits"};

void on_open(PresenterContext& presenter_ctx, PopupArgs<InstructionOvertureData>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<InstructionOvertureData>& args);
void on_close(PresenterContext& presenter_ctx);

// The three groups of bits, each with its label and bracket when it has a label; window heights in pixels.
// `build_mode` gives the mode of the byte after its bits' clicks, the others their fragment of the sentence.
InstructionMode build_mode(float label_y, float bracket_y, float bits_y, PopupArgs<InstructionOvertureData>& args);
std::string build_upper(InstructionMode mode, float label_y, float bracket_y, float bits_y,
                        PopupArgs<InstructionOvertureData>& args);
std::string build_lower(InstructionMode mode, float label_y, float bracket_y, float bits_y,
                        PopupArgs<InstructionOvertureData>& args);

}  // namespace korvella::instruction_overture
