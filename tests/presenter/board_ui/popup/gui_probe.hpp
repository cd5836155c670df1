// gui_probe: what tests read of the GUI library's own state after a frame: where a window lies and whether
// a popup is open.
#pragma once

#include <optional>
#include <string>

#include "platform/gui/gui_values.hpp"

namespace korvella::test {

struct WindowRect {
    ImVec2 pos{};
    ImVec2 size{};
};

// The window of that name as the last frame left it; none when there is no such window.
std::optional<WindowRect> window_rect(const char* name);
// The child window of that name inside the named window.
std::optional<WindowRect> child_rect(const char* window, const char* child);

}  // namespace korvella::test
