/*
 * Lays out the gate and delay scores against the right edge of the screen, each row built from
 * right to left so that it stays flush however long its numbers are. The delay row is made of two
 * layers at the same height: a button with no text of its own, then the texts on top. Both layers
 * take the value and the icon's presence from the same helpers, which keeps the button's size in
 * step with what is drawn over it.
 */
#include "presenter/screens/board/score_display.hpp"

#include <limits>
#include <string_view>

#include "model/core/model_state.hpp"
#include "model/store/display_format.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::score_display {

namespace {

// The largest int64 stands for a level without a limit; the rows then leave out the "/" part.
constexpr int64_t NO_LIMIT = std::numeric_limits<int64_t>::max();
// The icon font's pictograms have no side bearing: without a gap a count's last digit runs into its icon.
constexpr float ICON_GAP = 6.0f;

// Texts are laid from right to left: each ends where the one before began.
struct RightToLeft {
    // The left edge of what has been drawn so far, which is where the next text must end.
    float x = 0.0f;
    float y = 0.0f;
};

float text_width(const std::string& text) { return igCalcTextSize(text.c_str(), nullptr, false, -1.0f).x; }

void draw_leftwards(RightToLeft& run, const std::string& text, ImVec4 color) {
    // The position moves before drawing: from 990 a 40 wide text is drawn at 950, and a 30 wide
    // one after it at 920. Callers therefore pass the texts in reverse reading order.
    run.x -= text_width(text);
    igSetCursorPos({run.x, run.y});
    igPushStyleColor_Vec4(ImGuiCol_Text, color);
    igTextUnformatted(text.c_str());
    igPopStyleColor();
}

// A count's icon at the right end, then the gap before the count.
void draw_icon(RightToLeft& run, std::string_view glyph, float s) {
    draw_leftwards(run, std::string(glyph), COLOR_SCORE);
    run.x -= ICON_GAP * s;
}

void draw_label(RightToLeft& run, const TranslatableText& label) {
    // The colon goes first because it stands to the right of the label.
    draw_leftwards(run, ": ", LABEL_COLOR);
    draw_leftwards(run, translate(label), LABEL_COLOR);
}

// Every compile error counts here, not one particular kind.
bool has_failed_ordering(const ModelContext& model_ctx) { return model_ctx.compile_error != no_error; }

void build_gate_row(const ModelContext& model_ctx, const Level& level, float x0, float s) {
    RightToLeft run{x0, 10.0f * s};
    const int64_t gates = model_ctx.gate_score;
    draw_icon(run, GATE_GLYPH, s);
    if (level.max_gate != NO_LIMIT) {
        draw_leftwards(run, "/" + localize_number(level.max_gate), COLOR_SCORE);
        // Reaching the limit exactly is still allowed: 20 of 20 keeps the score colour, 21 of 20
        // takes the wrong one. The limit itself keeps the score colour in both cases.
        draw_leftwards(run, localize_number(gates), level.max_gate < gates ? COLOR_UI_BG_WRONG : COLOR_SCORE);
    } else {
        draw_leftwards(run, localize_number(gates), COLOR_SCORE);
    }
    draw_label(run, TEXT_GATE);
}

void build_delay_button(ModelContext& model_ctx, PresenterContext& presenter_ctx, const Level& level, float x0,
                        float s) {
    const float pad = 8.0f * s;
    // Read before the click is handled, so a click changes the colours in the next build, not in
    // this one.
    const bool shown = presenter_ctx.board.show_delay;
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_Button, shown ? COLOR_TEXT_HOVERED : COLOR_BUTTON_NORMAL);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, shown ? COLOR_TEXT_PRESSED : COLOR_TEXT_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_TEXT_PRESSED);
    const std::string value = delay_text(model_ctx, level);
    const ImVec2 size = igCalcTextSize(value.c_str(), nullptr, false, -1.0f);
    // The same gap and glyph that draw_icon uses. If one changes without the other, the button no
    // longer fits the text.
    const float icon = has_delay_icon(model_ctx, level) ? ICON_GAP * s + text_width(std::string(DELAY_GLYPH)) : 0.0f;
    const float width = size.x + icon;
    // The button reaches one pad to the left of the text and half a pad past x0. At scale 1 with
    // x0 at 990 and a width of 100 it runs from 882 to 994. The row's label lies outside it.
    igSetCursorPos({x0 - width - pad, 45.0f * s});
    if (igButton("##ShowDelay", {width + 1.5f * pad, size.y})) {
        presenter_ctx.board.show_delay = !presenter_ctx.board.show_delay;
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
    }
    // Refers to the last item, so it must directly follow the button.
    if (igIsItemHovered(0)) presenter_ctx.board.next_hover_text = translate(TEXT_SHOW_DELAY);
    igPopStyleVar();
    igPopStyleColor(3);
}

// Must use the same height and right edge as the button. A failed ordering colours the value as
// wrong only when the level has a limit; without one, the placeholder appears in the score colour.
void build_delay_row(const ModelContext& model_ctx, const Level& level, float x0, float s) {
    RightToLeft run{x0, 45.0f * s};
    const bool failed = has_failed_ordering(model_ctx);
    ImVec4 color = COLOR_SCORE;
    if (has_delay_icon(model_ctx, level)) draw_icon(run, DELAY_GLYPH, s);
    if (level.max_delay != NO_LIMIT) {
        draw_leftwards(run, "/" + localize_number(level.max_delay), COLOR_SCORE);
        if (level.max_delay < model_ctx.delay_score || failed) color = COLOR_UI_BG_WRONG;
    }
    draw_leftwards(run, delay_value(model_ctx), color);
    draw_label(run, TEXT_DELAY);
}

}  // namespace

// The stored delay_score is not shown while there is a compile error; the placeholder takes its
// place.
std::string delay_value(const ModelContext& model_ctx) {
    return has_failed_ordering(model_ctx) ? UNKNOWN_DELAY : localize_number(model_ctx.delay_score);
}

// Has to match the texts build_delay_row draws one by one, because the button is sized from this
// string.
std::string delay_text(const ModelContext& model_ctx, const Level& level) {
    std::string text = delay_value(model_ctx);
    if (level.max_delay != NO_LIMIT) text += "/" + localize_number(level.max_delay);
    return text;
}

// The icon is left out in one case alone: no limit and a failed ordering, when the placeholder
// stands by itself.
bool has_delay_icon(const ModelContext& model_ctx, const Level& level) {
    return level.max_delay != NO_LIMIT || !has_failed_ordering(model_ctx);
}

void build_scores(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 screen_size, double scale) {
    const float s = static_cast<float>(scale);
    const Level& level = get_campaign_level(loaded_level);
    const float x0 = screen_size.x - 10.0f * s;
    push_menu_font(mf_bold, 1.0, scale);
    build_gate_row(model_ctx, level, x0, s);
    // ImGui paints in the order of submission, so the button comes before the row; the other way
    // round it would cover the digits. Both need the font pushed above, as the button's size is
    // measured in it.
    build_delay_button(model_ctx, presenter_ctx, level, x0, s);
    build_delay_row(model_ctx, level, x0, s);
    pop_menu_font();
}

}  // namespace korvella::score_display
