/*
 * Lays out one row from left to right, with a running position that each piece moves on by its own
 * width: bit buttons with plus signs between them, then the optional value. The trial object holds
 * the answer byte, which the buttons flip in place and the value reads afterwards, so both agree
 * within a frame. Submitting hands the trial to the level flow, and nothing is judged here.
 */
#include "presenter/screens/board/bottom_panel/racer_question/racer_question.hpp"

#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/flows/levels/racer_trials.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr uint32_t RACER_VALUE_COLOR = 0xE49F44FF;

// The button of bit b at p; a press flips the bit before the icon is drawn, so it shows in the same frame.
void build_racer_bit(RacerTrial& trial, int b, ImVec2& p, float g, double s) {
    // The label is also the button's ImGui id; the weights all differ, so the ids do too.
    const std::string label = racer_bit_label(b);
    igSetCursorPos(p);
    if (igInvisibleButton(label.c_str(), {g, g})) {
        trial.answer = uint8_t(trial.answer ^ (1u << b));
        level_flow_outputs.play_sound(snd_tick);
    }
    const bool hovered = igIsItemHovered();
    const IoStateUv& row = !hovered ? UV_IO_OUT_NORMAL : igIsItemActive() ? UV_IO_OUT_PRESSED : UV_IO_OUT_HOVERED;
    // Back to the button's corner, so the icon covers the invisible button and the weight is then
    // centred over both.
    igSetCursorPos(p);
    draw_io_state_icon(row, trial.answer >> b, {g, g});
    push_font_at(font_bold, 1.2 * s);
    const ImVec2 size = igCalcTextSize(label.c_str());
    igSetCursorPos({p.x + 0.5f * (g - size.x), p.y + 0.5f * (g - igGetTextLineHeight())});
    igTextUnformatted(label.c_str());
    pop_font_at();
    // The caller's position now stands at the button's right edge, ready for the next sign.
    p.x += g;
}

// A separator or the value, vertically centred on the bit buttons' row; returns its width.
float draw_racer_sign(const std::string& text, ImVec2 p, float g) {
    igSetCursorPos({p.x, p.y + 0.5f * (g - igGetTextLineHeight())});
    igTextUnformatted(text.c_str());
    return igCalcTextSize(text.c_str()).x;
}

void build_racer_value(const RacerTrial& trial, ImVec2& p, float g, double s) {
    push_font_at(font_bold, 1.7 * s);
    const float w = igCalcTextSize("=").x;
    // Centres "=" in a gap half a button wide: with g = 90 and a sign 20 wide it starts 12.5 into
    // the 45. The width has to be measured while this font is pushed.
    draw_racer_sign("=", {p.x + 0.5f * (0.5f * g - w), p.y}, g);
    p.x += 0.5f * g;
    pop_font_at();
    push_font_at(font_bold, 2.7 * s);
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(RACER_VALUE_COLOR));
    p.x += draw_racer_sign(racer_number_text(trial.answer), p, g);
    igPopStyleColor();
    pop_font_at();
}

void build_racer_submit(ModelContext& model_ctx, PresenterContext& presenter, RacerTrial& trial, double H, float W,
                        double s) {
    push_font_at(font_bold, 1.2 * s);
    const std::string label = translate(TEXT_SUBMIT);
    const float pad = float(10.0 * s);
    const float width = igCalcTextSize(label.c_str()).x + 2.0f * pad;
    // The width includes the frame padding on both sides, so the whole button is centred: a text
    // of 60 with pad 10 is 80 wide and starts at 460 in a panel of 1000.
    igSetCursorPos({(W - width) * 0.5f, float(H) - 8.0f * pad});
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {pad, pad});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, pad);
    const ImVec4 color = igColor(RACER_VALUE_COLOR);
    igPushStyleColor_Vec4(ImGuiCol_Button, color);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, color * 1.1f);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, color * 0.9f);
    const bool pressed = igButton(label.c_str());
    igPopStyleVar(2);
    igPopStyleColor(3);
    pop_font_at();
    // The trial is answered only after all pushes above are popped, so the flow code does not run
    // under this button's font and colours.
    if (pressed) answer_current_trial(model_ctx, presenter, trial);
}

}  // namespace

// The sign of bit 7 changes in the label alone; the stored bit is the same on every level. Other
// bits show their power of two, such as 64 for bit 6.
std::string racer_bit_label(int b) {
    if (b == 7) return is_level(bl_negative_numbers, loaded_level) ? "-128" : "128";
    return std::to_string(1 << b);
}

void build_racer_question_panel(ModelContext& model_ctx, PresenterContext& presenter, RacerTrial& racer_question,
                                double H, ImVec2 D, double s) {
    const float g = SIZE_BUTTON_BIT.x * float(s);
    // Puts the middle of the button row at 0.4 of the panel's height.
    ImVec2 p{0.25f * D.x, 0.4f * float(H) - 0.5f * g};
    // Bit 7 is drawn ahead of the loop so that a plus precedes each of the other seven and none
    // leads the row.
    build_racer_bit(racer_question, 7, p, g, s);
    for (int b = 6; b >= 0; --b) {
        push_font_at(font_bold, 1.7 * s);
        p.x += draw_racer_sign("+", p, g);
        pop_font_at();
        build_racer_bit(racer_question, b, p, g, s);
    }
    if (racer_question.show_answer_value) build_racer_value(racer_question, p, g, s);
    if (racer_question.is_running) build_racer_submit(model_ctx, presenter, racer_question, H, D.x, s);
}

}  // namespace korvella
