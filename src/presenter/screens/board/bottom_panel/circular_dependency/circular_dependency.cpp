/*
 * Runs a two-stage check in which record.stage selects the texts and the condition to meet. A
 * press goes to check_dependency, which advances the stage, completes the level or stamps the
 * record with the time of the failure. is_check_refused reads that stamp on later frames, to
 * relabel the button and to ignore presses until the time has run out.
 */
#include "presenter/screens/board/bottom_panel/circular_dependency/circular_dependency.hpp"

#include <cmath>
#include <string>

#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/loop_check.hpp"
#include "presenter/flows/levels/current_level_completion.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

// The stage is left alone, so a failure in the second test does not send the player back to the
// first.
void fail_dependency_check(CircularDependencyProgress& record, int64_t now_second) {
    level_flow_outputs.play_sound(snd_no_instruction);
    record.has_failed = true;
    record.failed_second = now_second;
}

void check_dependency(ModelContext& model_ctx, PresenterContext& presenter, CircularDependencyProgress& record,
                      int64_t now_second) {
    if (record.stage == 0) {
        if (model_ctx.compile_error != circular_dependency) return fail_dependency_check(record, now_second);
        level_flow_outputs.play_sound(snd_tick);
        ++record.stage;
        return;
    }
    if (!has_circular_dependency_between_2_components(model_ctx)) return fail_dependency_check(record, now_second);
    // The stage stays at 1, so the second test can be passed again; the third argument is true
    // only if the level was not complete before.
    complete_current_level(model_ctx, presenter, !is_complete(loaded_level), false);
}

// The check button's label sits centred; its padding pushes the button 10 s to the right.
bool build_dependency_check_button(const std::string& label, double H, float W, double s) {
    const float fs = float(s);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * fs);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {10.0f * fs, 0.0f});
    push_guide_button_colors();
    igPushFontScale(1.8 * s / igGetFontPremultipliedScale(font_regular));
    // The label is measured after the font scale is pushed, because its width depends on it.
    igSetCursorPos({(W - igCalcTextSize(label.c_str()).x) * 0.5f, float(7.0 * H / 12.0)});
    const bool pressed = igButton(label.c_str());
    igPopFontScale();
    igPopStyleColor(3);
    igPopStyleVar(2);
    return pressed;
}

}  // namespace

bool is_check_refused(const CircularDependencyProgress& record, int64_t now_second) {
    if (!record.has_failed) return false;
    const int64_t since = now_second - record.failed_second;
    // Whole seconds are compared: a failure at 12.9 is stored as 12 and refuses presses until
    // 14.0. A clock behind the stamp gives a negative difference and refuses nothing.
    return since >= 0 && since <= 1;
}

void build_circular_dependency_panel(ModelContext& model_ctx, PresenterContext& presenter, bool& collapsed,
                                     CircularDependencyProgress& record, double H, ImVec2 D, double s) {
    build_toggle_button(collapsed, s, H / 30.0);
    const auto now_second = int64_t(std::floor(presenter.now()));
    const bool first = record.stage == 0;
    const bool refused = is_check_refused(record, now_second);
    push_font_at(font_regular, 1.3 * s);
    draw_centred_text(translate(first ? TEXT_DEPENDENCY_TEST_1 : TEXT_DEPENDENCY_TEST_2), D.x, float(H / 20.0));
    pop_font_at();
    push_font_at(font_regular, 1.5 * s);
    draw_centred_text(translate(first ? TEXT_DEPENDENCY_TASK_1 : TEXT_DEPENDENCY_TASK_2), D.x, float(H / 3.0));
    pop_font_at();
    const std::string label = translate(refused ? TEXT_DEPENDENCY_NOPE : TEXT_DEPENDENCY_CHECK);
    // The button call must stay on the left of &&, or the button would vanish while presses are
    // refused.
    if (build_dependency_check_button(label, H, D.x, s) && !refused) {
        check_dependency(model_ctx, presenter, record, now_second);
    }
}

}  // namespace korvella
