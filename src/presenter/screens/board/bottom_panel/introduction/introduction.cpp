/*
 * Chooses one of two bodies from the state of the level's first input: the task while it is off,
 * the praise with its button while it is on. Both centre themselves by measuring their text before
 * drawing it. Pressing the button completes the current level and then loads the next, in that
 * order.
 */
#include "presenter/screens/board/bottom_panel/introduction/introduction.hpp"

#include <string>

#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "model/store/sanitized_path.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/current_level_completion.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

void build_introduction_done(ModelContext& model_ctx, PresenterContext& presenter, double H, float W, double s) {
    const float fs = float(s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {20.0f * fs, 10.0f * fs});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * fs);
    // Accounts for the three colours popped below, as no others are pushed here.
    push_guide_button_colors();
    push_font_at(font_regular, 1.5 * s);
    // Centres text line and button as one block, by taking the height of both from the panel's
    // before halving.
    draw_centred_text(translate(TEXT_INTRODUCTION_DONE), W,
                      0.5f * (float(H) - igGetTextLineHeightWithSpacing() - igGetFrameHeightWithSpacing()));
    const std::string label = translate(TEXT_NEXT_LEVEL);
    // The button is its label plus 20 * s of padding on each side. With W 1000, a label of 160 and
    // s 1 it starts at 420 - 20 = 400 and ends at 600, which is centred.
    igSetCursorPos({0.5f * (W - igCalcTextSize(label.c_str()).x) - 20.0f * fs, igGetCursorPosY() + 20.0f * fs});
    const bool pressed = igButton(label.c_str());
    pop_font_at();
    igPopStyleColor(3);
    igPopStyleVar(2);
    if (!pressed) return;
    level_flow_outputs.play_sound(snd_button);
    // is_complete has to be asked while this level is still the loaded one, so completing comes
    // before loading.
    complete_current_level(model_ctx, presenter, !is_complete(loaded_level), false);
    load_level_frontend(model_ctx, presenter, bl_nand_gate, default_path<SanitizedFolder>(), true);
}

// The instruction in a child of exactly its measured size, so it sits centred both ways.
void build_introduction_task(double H, float W, double s) {
    const std::string text = translate(TEXT_INTRODUCTION_TASK);
    // Measured against the panel's width, whereas igGetWindowWidth inside the child below returns
    // the child's own, measured width. Scale and style must match those of build_markup.
    const ImVec2 size = get_markup_size(igGetWindowWidth(), to_markup_text(text), 1.5 * s, MarkupStyle{}).size;
    igSetCursorPos({(W - size.x) * 0.5f, 0.5f * (float(H) - size.y)});
    // With padding the child would have less room inside than was measured for the text.
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    if (igBeginChild_Str("##Text", size, ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_None)) {
        build_markup(to_markup_text(text), 1.5 * s, MarkupStyle{}, igGetWindowWidth());
    }
    igEndChild();
    igPopStyleVar();
}

}  // namespace

bool is_first_level_input_on(const ModelContext& model_ctx, const PresenterContext& presenter) {
    const std::vector<IoState>& inputs = presenter.board.io_states.inputs;
    // The empty test must come first, since front() on an empty vector is undefined. Any nonzero
    // value counts as on.
    return !inputs.empty() && get_component_global_input(model_ctx, inputs.front().index) != 0;
}

void build_introduction_level_panel(ModelContext& model_ctx, PresenterContext& presenter, double H, ImVec2 D,
                                    double s) {
    // Nothing is latched: switching the input off again brings the task back and removes the
    // button.
    if (is_first_level_input_on(model_ctx, presenter)) {
        build_introduction_done(model_ctx, presenter, H, D.x, s);
    } else {
        build_introduction_task(H, D.x, s);
    }
}

}  // namespace korvella
