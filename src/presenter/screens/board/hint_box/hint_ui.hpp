// hint_ui: the hint box. Widgets of the board screen and the level map explain themselves by assigning
// `next_hover_text` while hovered; the callers copy it into `hover_text` at the frame's end, and the box
// draws `hover_text` in a small dark rounded box, so a hint shows from the frame after the hover began.
// Main thread, inside the caller's GUI window.
#pragma once

#include <cstdint>

#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::hint_ui {

inline constexpr uint32_t HINT_BACKGROUND = 0x12171FFF;

// The box's top-left corner at `position` (screen coordinates); nothing while `hover_text` is empty.
void build(const PresenterContext& presenter, ImVec2 position, double s);

// The frame's end: this frame's hint becomes the one shown, and the next frame collects anew.
void take_next_hover_text(PresenterContext& presenter);

}  // namespace korvella::hint_ui
