// editor_style: what the editor widgets share: the palette, the draw flags, the font, the child window with
// its press area, the caret and scrolling.
// Text is drawn in the monospaced editor font when the GUI loaded it (gui_editor_font), else in the current
// font; a character the font lacks comes from the first other font of the atlas that has it, which is how
// ideographs show (the GUI's text fonts merge the CJK fallback). Sizes are pixels: the font's own size times
// the widget's scale.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gui/gui_values.hpp"

struct ImFont;
struct ImDrawList;
struct ImGuiWindow;
struct ImRect;

namespace korvella::widget {

inline constexpr int32_t PALETTE_SIZE = 54;
using PaletteColors = std::array<uint32_t, PALETTE_SIZE>;  // packed colours, red in the low byte

// The palette slots the widgets draw with themselves; regions name the others by number.
enum PaletteSlot : uint8_t {
    ps_default,
    ps_background,
    ps_cursor,
    ps_selection,
    ps_error_marker,
    ps_hovered_breakpoint,
    ps_breakpoint,
    ps_line_number,
    ps_current_line_fill,
    ps_current_line_fill_inactive,
    ps_current_line_edge,
    ps_highlighted_line_fill0,  // to ps_highlighted_line_fill0 + 6
};
inline constexpr int32_t HIGHLIGHTED_LINE_FILLS = 7;

// The last argument of the draw calls (every caller passes 1): bit 0 draws the widget's border.
inline constexpr int32_t EDITOR_FLAG_BORDER = 1;

struct EditorFont {
    const ImFont* font = nullptr;
    float size = 0.0f;  // pixels
};

// Drawing, with the sizes of a widget drawn at `scale`.
EditorFont editor_font(float scale);
// The advance of a character in pixels; the width of a tab is the caller's.
float char_advance(const EditorFont& font, uint32_t code_point);
// Draws a character with its top left at (x, y).
void draw_char(ImDrawList& draw_list, const EditorFont& font, float x, float y, uint32_t color, uint32_t code_point);

// One widget's child window this frame. Its visible area is one item: a press there focuses the window (the
// widget then has the keyboard) and holds the mouse for drags, so that a drag never moves the window around.
struct WidgetWindow {
    ImGuiWindow* window = nullptr;
    ImVec2 content_origin{};  // where the content starts, at the scroll the window began with
    uint32_t item = 0;        // the visible area's item id
    bool pressed = false;     // the left button went down on the area this frame
    bool held = false;        // and is held since
    bool focused = false;
};

// Opens the child window in the palette's background, with a border when the draw flags ask for one; while
// focused, the keyboard is claimed for the next frame.
WidgetWindow begin_widget_window(const char* label, ImVec2 size, uint32_t background, int32_t flags);
// Ends it; the content's size gives the scroll bars their range.
void end_widget_window(const WidgetWindow& widget, ImVec2 content_size);

// The caret: a bar a line high at (x, y), blinking from the time it last moved when the GUI blinks carets.
void draw_caret_bar(ImDrawList& draw_list, float x, float y, float line_height, uint32_t color, double moved_at);

// Scrolls the widget's window at once, so that this frame already draws at the new place, until the rows
// from y `top` to `bottom` lie in `view` (centred when `centre` and they lay outside), and the x range from
// `left` to `right` too when left ≤ right. The change of the scroll comes back: what was drawn at p now lies
// at p minus it.
ImVec2 scroll_into_view(ImGuiWindow& window, const ImRect& view, float top, float bottom, float left, float right,
                        bool centre);

}  // namespace korvella::widget
