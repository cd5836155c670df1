// gui_probe: what tests read of the GUI library's own state after a frame: where a window lies, whether it
// was drawn, which images and texts it drew; moving a window as a drag would.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
// Whether the last frame built the window.
bool is_window_drawn(const char* name);
// Puts the window's top left corner there, as the player's drag does.
void move_window(const char* name, ImVec2 pos);
// The top left texture coordinate of the image whose top left corner the last frame drew at that screen point
// in the window; none when no image starts there.
std::optional<ImVec2> image_uv_at(const char* window, ImVec2 point);

// A text as the last frame drew it: the screen point where its line starts, and the characters read back from
// the glyphs, with the blanks between them restored from the gaps.
struct DrawnText {
    ImVec2 pos{};
    std::string text{};
};
// Those of the window, one per run of characters on a line, in drawing order.
std::vector<DrawnText> texts_drawn(const char* window);

}  // namespace korvella::test
