// dark_overlay: the focus overlay that darkens the whole screen but one rectangle, to lead the player's eye to a
// part of the GUI. It draws the presenter context's eased fade on the foreground, over every window, as four
// black bands around the rectangle and the nine slices of "dark_overlay_focus.png" over it, and removes a fade
// whose fade-out is over. It never takes the mouse or the keyboard. Main thread, last in the board screen's GUI.
#pragma once

#include <optional>

#include "platform/gui/gui_values.hpp"
#include "presenter/state/animations.hpp"

namespace korvella::dark_overlay {

inline constexpr const char* FOCUS_PICTURE = "dark_overlay_focus.png";
inline constexpr const char* WINDOW_NAME = "##DarkOverlay";

void build(std::optional<DarkOverlayFade>& fade, const SecondsClock& now, ImVec2 screen_size, double scale);

}  // namespace korvella::dark_overlay
