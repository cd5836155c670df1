/*
 * Supplies the drawing and window helpers the editor widgets are built from. A widget takes a font
 * from editor_font, opens its child window with begin_widget_window, measures and draws with
 * char_advance and draw_char, and closes with end_widget_window, which pops what the opening
 * pushed. Both character calls look the glyph's font up the same way, so measured and drawn widths
 * agree.
 */
#include "editor_style.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "platform/gui/gui_fonts.hpp"

namespace korvella::widget {

namespace {

// In seconds: the caret shows for the first 0.8 of each 1.2 and is hidden for the other 0.4.
constexpr double BLINK_PERIOD = 1.2;
constexpr double BLINK_SHOWN = 0.8;
constexpr float MIN_PIXELS = 1.0f;
constexpr float MAX_PIXELS = 2000.0f;

// Where ImWchar has 16 bits a plain cast would cut 0x1F600 to 0xF600, another character; U+FFFD
// stands in instead.
ImWchar to_wchar(uint32_t code_point) { return static_cast<ImWchar>(code_point <= 0xFFFF ? code_point : 0xFFFD); }

// The font that draws the character: the editor font, or the first other font of the atlas that has it.
const ImFont& font_for(const EditorFont& font, ImWchar c) {
    // The lookup without fallback returns null for a lacking glyph; plain FindGlyph would give the
    // font's substitute and the other fonts would not be tried.
    if (font.font->FindGlyphNoFallback(c) != nullptr) return *font.font;
    for (const ImFont* other : ImGui::GetIO().Fonts->Fonts) {
        if (other != font.font && other->FindGlyphNoFallback(c) != nullptr) return *other;
    }
    return *font.font;
}

}  // namespace

EditorFont editor_font(float scale) {
    const ImFont* font = gui_editor_font();
    if (font == nullptr || !font->IsLoaded()) font = ImGui::GetFont();
    // A scale that is not a sensible positive number still draws, at one pixel to a few screens.
    return {font, std::clamp(font->FontSize * (std::isfinite(scale) ? scale : 1.0f), MIN_PIXELS, MAX_PIXELS)};
}

float char_advance(const EditorFont& font, uint32_t code_point) {
    ImWchar c = to_wchar(code_point);
    const ImFont& owner = font_for(font, c);
    // Scaled by the size of the font that owns the glyph: an advance of 10 in a 20-pixel font
    // drawn at 30 gives 15.
    return owner.GetCharAdvance(c) * font.size / owner.FontSize;
}

void draw_char(ImDrawList& draw_list, const EditorFont& font, float x, float y, uint32_t color, uint32_t code_point) {
    ImWchar c = to_wchar(code_point);
    font_for(font, c).RenderChar(&draw_list, font.size, ::ImVec2(x, y), color, c);
}

WidgetWindow begin_widget_window(const char* label, ImVec2 size, uint32_t background, int32_t flags) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, background);
    ImGui::BeginChild(label, ::ImVec2(size.x, size.y), (flags & EDITOR_FLAG_BORDER) != 0,
                      ImGuiWindowFlags_HorizontalScrollbar);
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    WidgetWindow widget{&window, {window.DC.CursorStartPos.x, window.DC.CursorStartPos.y}, window.GetID("##area")};
    bool hovered = false;
    // The press focuses the window inside ButtonBehavior, so asking for the focus after it already
    // counts this frame's press.
    widget.pressed =
        ImGui::ItemAdd(window.InnerRect, widget.item) &&
        ImGui::ButtonBehavior(window.InnerRect, widget.item, &hovered, &widget.held, ImGuiButtonFlags_PressedOnClick);
    widget.focused = ImGui::IsWindowFocused();
    if (widget.focused) ImGui::CaptureKeyboardFromApp(true);
    return widget;
}

void end_widget_window(const WidgetWindow& widget, ImVec2 content_size) {
    // The drawing may have left the cursor anywhere; the dummy has to start at the content's
    // origin to span the whole content.
    ImGui::SetCursorScreenPos({widget.content_origin.x, widget.content_origin.y});
    ImGui::Dummy({content_size.x, content_size.y});
    ImGui::EndChild();
    ImGui::PopStyleColor();
}

void draw_caret_bar(ImDrawList& draw_list, float x, float y, float line_height, uint32_t color, double moved_at) {
    double since = ImGui::GetTime() - moved_at;
    if (ImGui::GetIO().ConfigInputTextCursorBlink && std::fmod(since, BLINK_PERIOD) > BLINK_SHOWN) return;
    // One pixel per 14 of line height, rounded down: 14 gives 1, 28 gives 2, and smaller lines
    // still get 1.
    float width = std::max(1.0f, std::floor(line_height / 14.0f));
    draw_list.AddRectFilled({x, y}, {x + width, y + line_height}, color);
}

ImVec2 scroll_into_view(ImGuiWindow& window, const ImRect& view, float top, float bottom, float left, float right,
                        bool centre) {
    float shift_y = 0.0f;
    bool outside = top < view.Min.y || bottom > view.Max.y;
    if (centre && outside) {
        // Moves midpoint onto midpoint: rows 200 to 220 in a view of 0 to 100 shift by 160 and
        // then lie at 40 to 60.
        shift_y = (top + bottom - view.Min.y - view.Max.y) * 0.5f;
    } else if (top < view.Min.y) {
        shift_y = top - view.Min.y;
    } else if (bottom > view.Max.y) {
        // Rows taller than the view stop with their top at its top: 50 to 200 in a view of 0 to
        // 100 shifts by 50, not 100.
        shift_y = std::min(bottom - view.Max.y, top - view.Min.y);
    }
    float shift_x = 0.0f;
    if (left <= right && left < view.Min.x) {
        shift_x = left - view.Min.x;
    } else if (left <= right && right > view.Max.x) {
        shift_x = std::min(right - view.Max.x, left - view.Min.x);
    }
    ::ImVec2 scroll(std::max(0.0f, window.Scroll.x + shift_x), std::max(0.0f, window.Scroll.y + shift_y));
    // Taken after the clamp at zero, so it can be smaller than the shift asked for and still
    // matches what is drawn.
    ImVec2 change{scroll.x - window.Scroll.x, scroll.y - window.Scroll.y};
    window.Scroll = scroll;
    return change;
}

}  // namespace korvella::widget
