// gui_probe: what tests read of the GUI library's own state after a frame: where a window lies, and what the
// frame drew into a window and its children: pictures, filled rectangles and the text of the built-in font;
// images and texts as drawn at their points; moving or resizing a window as a drag would.
#pragma once

#include <cstdint>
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
// Whether the last frame drew that window.
bool window_drawn(const char* name);
// The child window of that name inside the named window, and its full name (the probes below take it).
std::optional<WindowRect> child_rect(const char* window, const char* child);
std::string child_name(const char* window, const char* child);  // "" when there is none

// Rectangles the last frame drew into the window or its children, in drawing order: pictures of the texture
// (whole, uv (0, 0) to (1, 1)), and rectangles filled in a colour (0xRRGGBBAA) with square corners.
std::vector<WindowRect> drawn_images(const char* window, uint32_t texture);
std::vector<WindowRect> drawn_rects(const char* window, uint32_t rrggbbaa);
// The characters of the headless font the last frame drew into the window or its children, in drawing order;
// spaces draw nothing and are left out.
std::string drawn_text(const char* window);
// Where the first character drawn into the window or its children lies, in window coordinates (the top-left
// corner of its glyph); none without text.
std::optional<ImVec2> first_text_pos(const char* window);
// Where the first character of the first drawing of `text` (spaces left out) lies, in window coordinates.
std::optional<ImVec2> text_pos(const char* window, const std::string& text);

// Puts the window's top left corner there, as the player's drag does; gives it that size, as a drag of its
// corner does.
void move_window(const char* name, ImVec2 pos);
void resize_window(const char* name, ImVec2 size);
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
