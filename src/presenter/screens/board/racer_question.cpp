/*
 * Draws one of two views each frame, chosen by the trial's is_running: the invitation with its
 * start button, or the running question with its countdown. Items follow ImGui's cursor downwards
 * from a fixed height, and each line finds its own horizontal start by measuring its text first.
 * The trial is changed in two places, the click on the button and the passed deadline, both by
 * calls into the trial functions.
 */
#include "presenter/screens/board/racer_question.hpp"

#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/flows/levels/racer_trials.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"

namespace korvella::racer_question {

namespace {

constexpr std::string_view NUMBER_PLACEHOLDER = "{number}";

float text_width(const std::string& text) { return igCalcTextSize(text.c_str(), nullptr, false, -1.0f).x; }

// One line centred on the display, in the bold font at factor × s.
void centred_line(const std::string& text, uint32_t color, double factor, Vector2 display, double scale) {
    // The font is pushed before the measuring, since igCalcTextSize uses the current font;
    // measured earlier, the line would be off centre.
    push_menu_font(mf_bold, factor, scale);
    igSetCursorPosX((display.x - text_width(text)) / 2.0f);
    igPushStyleColor_Vec4(ImGuiCol_Text, igColor(color));
    igTextUnformatted(text.c_str());
    igPopStyleColor();
    pop_menu_font();
}

constexpr uint32_t WHITE = 0xFFFFFFFF;

void build_start_button(PresenterContext& presenter_ctx, RacerTrial& trial, Vector2 display, float s) {
    const ImVec4 orange = igColor(COLOR_ORANGE);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, ImVec2{10.0f, 10.0f} * s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_Button, orange);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, orange * 1.1f);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, orange * 0.9f);
    push_menu_font(mf_bold, 1.2, s);
    const std::string label = translate(TEXT_START);
    // The button is as wide as its label plus the frame padding of 10 on both sides, so the 10
    // here must match the FramePadding above. At scale 1 on a display 1000 wide, a 60 wide label
    // gives (1000 - 80) / 2 = 460.
    igSetCursorPosX((display.x - (text_width(label) + 2.0f * 10.0f * s)) / 2.0f);
    // ImGui shows only the part before "##"; the whole string forms the button's id.
    const std::string id = label + "##Start";
    if (igButton(id.c_str())) start_trial(presenter_ctx, trial);
    pop_menu_font();
    igPopStyleVar(2);
    igPopStyleColor(3);
}

void build_between_runs(PresenterContext& presenter_ctx, RacerTrial& trial, Vector2 display, double scale) {
    // Stage 0 with step 0 means there is no progress to report. Stages count from 0 and are shown
    // from 1, so stage 2 reads as level 3.
    if (trial.stage != 0 || trial.step != 0) {
        centred_line(translate(TEXT_MADE_IT, {{"level", std::to_string(trial.stage + 1)}}), WHITE, 1.5, display, scale);
    }
    centred_line(translate(TEXT_READY), WHITE, 1.5, display, scale);
    build_start_button(presenter_ctx, trial, display, static_cast<float>(scale));
    centred_line(trial.message, COLOR_RED, 1.5, display, scale);
}

void build_question(const RacerTrial& trial, Vector2 display, double scale, float y0) {
    const std::vector<std::string> parts = question_parts();
    if (parts.empty()) return;
    const std::string number = racer_number_text(trial.value);
    push_menu_font(mf_bold, 3.0, scale);
    // Measured in the 3.0 font, which is then popped: the surrounding words are measured and drawn
    // in the 1.5 font.
    const ImVec2 number_size = igCalcTextSize(number.c_str(), nullptr, false, -1.0f);
    pop_menu_font();
    push_menu_font(mf_bold, 1.5, scale);
    // The number stands between neighbouring parts, so it occurs once less often than there are
    // parts. With parts 120 and 110 wide and a number 90 wide the total is 320, and on a display
    // 1000 wide the line starts at 340.
    float total = float(parts.size() - 1) * number_size.x;
    for (const std::string& part : parts) total += text_width(part);
    const float line = igGetTextLineHeight();
    // Lowers the small words beside the large number so that they sit near its foot. With a number
    // 60 tall and a line of 30 they start 0.8 × 30 = 24 below y0.
    const float y1 = y0 + 0.8f * (number_size.y - line);
    igSetCursorPos({(display.x - total) / 2.0f, y1});
    igTextUnformatted(parts[0].c_str());
    for (size_t i = 1; i < parts.size(); ++i) {
        igSameLine(0.0f, -1.0f);
        // igSameLine puts the cursor back at the previous item's height, so the vertical position
        // has to be set after it, here for the number and below for the words.
        igSetCursorPosY(y0);
        push_menu_font(mf_bold, 3.0, scale);
        igPushStyleColor_Vec4(ImGuiCol_Text, igColor(COLOR_ORANGE));
        igTextUnformatted(number.c_str());
        igPopStyleColor();
        pop_menu_font();
        igSameLine(0.0f, -1.0f);
        igSetCursorPosY(y1);
        igTextUnformatted(parts[i].c_str());
    }
    pop_menu_font();
}

void build_running(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial, Vector2 display,
                   double scale) {
    const bool accessible = get_progress_bool(setting_accessibility_mode);
    // One reading of the clock serves both the deadline test and the countdown, so the seconds
    // shown cannot fall below 0.
    const double now = presenter_ctx.now();
    if (!accessible && now > trial.deadline) {
        lose_current_trial(model_ctx, presenter_ctx, trial, translate(TEXT_TIME_OUT));
        // The trial has just been lost, so its question is not drawn any more in this frame.
        return;
    }
    centred_line(translate(TEXT_LEVEL, {{"x", std::to_string(trial.stage + 1)}}), WHITE, 1.5, display, scale);
    // The cursor's height after the level line becomes the top of the large number.
    build_question(trial, display, scale, igGetCursorPosY());
    if (accessible) return;
    centred_line(translate(TEXT_SECONDS_LEFT, {{"x", std::to_string(seconds_left(trial, now))}}), WHITE, 1.5, display,
                 scale);
}

}  // namespace

// Binary is the fallback for a level that is neither of the two tested. Splitting the translated
// text lets each language place the number where its grammar needs it.
std::vector<std::string> question_parts() {
    const TranslatableText& question = is_level(bl_negative_numbers, loaded_level) ? TEXT_SIGNED
                                       : is_level(bl_hex_racer, loaded_level)      ? TEXT_HEX
                                                                                   : TEXT_BINARY;
    const std::string text = translate(question);
    std::vector<std::string> parts;
    size_t start = 0;
    // In "What is {number} in hex?" the placeholder is found at 8, so the first part is "What is
    // ". The next search starts at 8 + 8 = 16, and the rest, " in hex?", is added after the loop.
    for (size_t at = text.find(NUMBER_PLACEHOLDER); at != std::string::npos;
         at = text.find(NUMBER_PLACEHOLDER, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + NUMBER_PLACEHOLDER.size();
    }
    // Added even when empty, so there is at least one part, and a question ending in the
    // placeholder still gets its number drawn.
    parts.push_back(text.substr(start));
    return parts;
}

// With a deadline of 100 and a time of 95.1 this gives 4; during the last second it gives 0 while
// the run still goes on.
int64_t seconds_left(const RacerTrial& trial, double now) { return static_cast<int64_t>(trial.deadline - now); }

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, RacerTrial& trial, Vector2 screen_size,
           double scale) {
    igSetCursorPosY(0.35f * screen_size.y);
    // Read once per build: a click on the start button brings the question in a later frame.
    if (trial.is_running) {
        build_running(model_ctx, presenter_ctx, trial, screen_size, scale);
    } else {
        build_between_runs(presenter_ctx, trial, screen_size, scale);
    }
}

}  // namespace korvella::racer_question
