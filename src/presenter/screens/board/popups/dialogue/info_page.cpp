/*
 * Draws an info page and tells the placement how large it would like to be. `build` lays out the
 * button, the scrolling text and the title bar from the window's current size, while
 * `info_get_desired_size` measures the same text before the window exists. Both use one markup
 * style, and the height the page reserves around its text is the same in both, so the two must
 * change together. `state` keeps the tokens and height of the drawn text between frames.
 */
#include "presenter/screens/board/popups/dialogue/info_page.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/dialogue/dialogue_page.hpp"

namespace korvella::info_page {

namespace {

using namespace dialogue_page;

// The same for measuring and drawing. Another player's text gets no links and none of its own pictures.
MarkupStyle info_markup_style(const DialogueEntry& entry, float s) {
    const float p = PADDING * s;
    MarkupStyle style = page_markup_style(p, {2.0f * p, 2.0f * p});
    style.ignore_links = entry.from_other_player;
    style.safe_images_only = entry.from_other_player;
    return style;
}

// The sender flag counts too, because the same text without links or pictures is laid out
// differently. A screen size that differs from the stored one forces a new measurement.
bool is_cached(const DialogueEntry& entry, const PresenterContext& presenter_ctx, ImVec2 screen_size) {
    return entry.text == state.last_text && entry.from_other_player == state.last_from_other_player &&
           screen_size == ImVec2{presenter_ctx.window_size.x, presenter_ctx.window_size.y};
}

// Inside the text area, whose width is the wrap width.
void tokenize_and_measure(const DialogueEntry& entry, const MarkupStyle& style, double scale) {
    state.bbcode = collect_bbcode_tokens(entry.text, page_image_folder());
    state.last_text = entry.text;
    state.last_from_other_player = entry.from_other_player;
    state.text_height = get_markup_size(igGetWindowWidth(), to_markup_text(state.bbcode), scale, style).size.y;
}

void build_text_area(PresenterContext& presenter_ctx, const DialogueEntry& entry, ImVec2 screen_size,
                     double scale) {
    const float s = static_cast<float>(scale);
    const float p = PADDING * s;
    const float title = TITLE_HEIGHT * s;
    // At scale 1 a 600 by 400 window gives an area of 580 by 296 from (10, 44), which ends 10
    // above the button.
    const ImVec2 area{igGetWindowWidth() - 2.0f * p,
                      igGetWindowHeight() - (BUTTON_SIZE.y * s + p) - title - 2.0f * p};
    auto end_area = scoped_text_area("##DialogueInfo", {p, title + p}, area, scale);
    const MarkupStyle style = info_markup_style(entry, s);
    if (!is_cached(entry, presenter_ctx, screen_size)) tokenize_and_measure(entry, style, scale);
    // Text as tall as the area or taller starts at the top and scrolls. With an area of 296 and a
    // text of 96 the cursor moves down by 100.
    if (entry.kind == dia_info_centered && area.y > state.text_height) {
        igSetCursorPosY(static_cast<float>((area.y - state.text_height) / 2.0));
    }
    open_manual_at(presenter_ctx, build_markup(to_markup_text(state.bbcode), scale, style, igGetWindowWidth()));
}

}  // namespace

bool build(PresenterContext& presenter_ctx, const DialogueEntry& entry, bool is_last, bool& is_open,
           ImVec2 screen_size, double scale) {
    const float s = static_cast<float>(scale);
    const ImVec2 button_at{(igGetWindowWidth() - BUTTON_SIZE.x * s) / 2.0f,
                           igGetWindowHeight() - PADDING * s - BUTTON_SIZE.y * s};
    const bool finished = build_page_button(button_at, is_last, scale);
    build_text_area(presenter_ctx, entry, screen_size, scale);
    build_title_bar(scale, is_open);
    return finished;
}

DesiredSize info_get_desired_size(double wrap_width, const DialogueEntry& entry, double scale) {
    const float s = static_cast<float>(scale);
    const MarkupText text = to_markup_text(entry.text, page_image_folder());
    const ImVec2 measured = get_markup_size(wrap_width, text, scale, info_markup_style(entry, s)).size;
    // Equals what `build_text_area` takes off the window's height: 20 + 34 + 40 + 10 = 104 at
    // scale 1. A window of text height plus room therefore shows the text without scrolling.
    const float room = 2.0f * PADDING * s + TITLE_HEIGHT * s + BUTTON_SIZE.y * s + PADDING * s;
    return {{measured.x + EXTRA_WIDTH * s, measured.y}, {0.0f, room}};
}

}  // namespace korvella::info_page
