/*
 * Draws a mentor page, with the portrait at the left and the text and button in the space beside
 * it. The portrait's width follows from the window's height, so `build` works it out first and
 * hands it to the separator, the button and the text area. `mentor_get_desired_width` repeats that
 * calculation for a proposed size before the window exists. `state` remembers the last text with
 * its height, and the portraits already reported missing.
 */
#include "presenter/screens/board/popups/dialogue/mentor_page.hpp"

#include <optional>

#include "model/core/globals.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/dialogue/dialogue_page.hpp"

namespace korvella::mentor_page {

namespace {

using namespace dialogue_page;

MarkupStyle mentor_markup_style(double line_spacing, float s) {
    // The side margin of 40 at scale 1 keeps the text off the separator, which lies just inside
    // the text area's left edge.
    return page_markup_style(line_spacing, {4.0f * PADDING * s, 0.0f});
}

std::optional<Texture> find_portrait(const char* image) {
    std::optional<Texture> portrait = create_texture(image, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER);
    // The insert succeeds only the first time for a name, so a missing picture is logged once
    // although pages ask for it again and again.
    if (!portrait && state.missing_portraits.insert(image).second) log("Failed to load the mentor portrait", image);
    return portrait;
}

// The portrait stands in the window's bottom left corner, 0.9 of its height less the title bar and a margin
// high, in its own proportions; (0, 0) without a picture.
ImVec2 portrait_size(const std::optional<Texture>& portrait, float window_height, float s) {
    // The check for a zero height also protects the division below. At scale 1 a 600 high window
    // gives 540 - 34 - 10 = 496, and a 400 by 800 picture becomes 248 wide.
    if (!portrait || portrait->raw_size[1] == 0) return {};
    const float height = 0.9f * window_height - TITLE_HEIGHT * s - PADDING * s;
    const float width = static_cast<float>(portrait->raw_size[0]) * height / static_cast<float>(portrait->raw_size[1]);
    return {width, height};
}

void draw_portrait(const std::optional<Texture>& portrait, ImVec2 size) {
    if (!portrait) return;
    // Only y is set; x relies on the cursor still being at the left edge, so the portrait has to
    // be drawn before the page's other parts.
    igSetCursorPosY(igGetWindowHeight() - size.y);
    igImage(portrait->id, size, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(0xFFFFFFFF), igColor(0x00000000));
}

// From 84 s below the window's top to 50 s above its bottom.
void draw_separator(float portrait_width, float s) {
    const float p = PADDING * s;
    igSetCursorPos({portrait_width + 1.1f * p, 5.0f * p + TITLE_HEIGHT * s});
    const ImVec2 top = igGetCursorScreenPos();
    const ImVec2 size{0.2f * p, igGetWindowHeight() - TITLE_HEIGHT * s - 10.0f * p};
    ImDrawList_AddRectFilled(igGetWindowDrawList(), top, top + size, igPackedColor32(SEPARATOR_COLOR));
}

std::string shown_text(const std::string& text, bool centered) {
    return centered ? "[center]" + text + "[/center]" : text;
}

void build_text_area(PresenterContext& presenter_ctx, const std::string& text, const MentorType& type,
                     float portrait_width, ImVec2 screen_size, double scale) {
    const float s = static_cast<float>(scale);
    const float p = PADDING * s;
    // At scale 1 an 800 by 600 window with a portrait 248 wide gives an area of 532 by 436 from
    // (258, 64), which ends 30 above the button.
    const ImVec2 area{igGetWindowWidth() - portrait_width - 2.0f * p,
                      igGetWindowHeight() - (BUTTON_SIZE.y * s + 3.0f * p) - TITLE_HEIGHT * s - 6.0f * p};
    const ImVec2 cursor{portrait_width + p, 3.0f * p + TITLE_HEIGHT * s};
    auto end_area = scoped_text_area("##DialogueMentor", cursor, area, scale);
    const MarkupStyle style = mentor_markup_style(p, s);
    const std::string folder = page_image_folder();
    const bool resized = screen_size != ImVec2{presenter_ctx.window_size.x, presenter_ctx.window_size.y};
    // The text without centring tags is both the key and what gets measured; the tags are added
    // only for drawing. The measurement needs the open text area, whose width is the wrap width.
    if (text != state.last_text || resized) {
        state.last_text = text;
        state.text_height = get_markup_size(igGetWindowWidth(), to_markup_text(text, folder), scale, style).size.y;
    }
    // Shorter text is centred vertically for every mentor type; `centered` affects only the lines'
    // horizontal alignment.
    if (area.y > state.text_height) igSetCursorPosY(static_cast<float>((area.y - state.text_height) / 2.0));
    const MarkupText shown = to_markup_text(shown_text(text, type.centered), folder);
    open_manual_at(presenter_ctx, build_markup(shown, scale, style, igGetWindowWidth()));
}

}  // namespace

// Null means the kind is not a mentor page, which the dialogue uses to decide whether a mentor
// width has to be measured at all.
const MentorType* find_mentor_type(DialogueKind kind) {
    for (const MentorType& type : MENTOR_TYPES) {
        if (type.kind == kind) return &type;
    }
    return nullptr;
}

// The text wraps in what the portrait and one padding leave: 800 by 600 with a portrait 248 wide
// leaves 542, and 258 is added back to the measured width. Only the width is used, so the line
// spacing is passed as 0.
double mentor_get_desired_width(ImVec2 proposed_size, const std::string& text, const char* image, double scale) {
    const float s = static_cast<float>(scale);
    const float p = PADDING * s;
    const float portrait_width = portrait_size(find_portrait(image), proposed_size.y, s).x;
    const MarkupText markup = to_markup_text(text, page_image_folder());
    const MarkupSize measured =
        get_markup_size(proposed_size.x - (portrait_width + p), markup, scale, mentor_markup_style(0.0, s));
    return measured.size.x + portrait_width + p;
}

bool build(PresenterContext& presenter_ctx, const std::string& text, const MentorType& type, bool is_last,
           bool& is_open, ImVec2 screen_size, double scale) {
    const float s = static_cast<float>(scale);
    const float p = PADDING * s;
    const std::optional<Texture> portrait = find_portrait(type.image);
    const ImVec2 portrait_box = portrait_size(portrait, igGetWindowHeight(), s);
    draw_portrait(portrait, portrait_box);
    draw_separator(portrait_box.x, s);
    // Centres the button between the portrait and the right edge: with 800 and 248 it starts at
    // 449, so its middle lies at 524.
    const ImVec2 button_at{(igGetWindowWidth() + portrait_box.x - BUTTON_SIZE.x * s) / 2.0f,
                           igGetWindowHeight() - BUTTON_SIZE.y * s - 3.0f * p};
    const bool finished = build_page_button(button_at, is_last, scale);
    build_text_area(presenter_ctx, text, type, portrait_box.x, screen_size, scale);
    build_title_bar(scale, is_open);
    return finished;
}

}  // namespace korvella::mentor_page
