/*
 * Serves the run-to-cycle popup through the shared number editor: one constant spec holds the
 * texts, the field width and the commit callback, and opening and building both pass it on with
 * the same `state`.
 */
#include "presenter/screens/board/popups/cycle_editor.hpp"

#include "platform/gui/editor_widgets.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/board/queries/value_format.hpp"

namespace korvella::cycle_editor {

namespace {

// What a text without leading digits reads as: no cycle.
constexpr int64_t NO_CYCLE = -1;

void run_to_cycle(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& typed) {
    const int64_t cycle = parse_int_tolerant(typed, NO_CYCLE);
    // Zero passes and is a valid target, while "abc" reads as -1 and returns before anything runs
    // or scrolls.
    if (cycle < 0) return;
    run_until_cycle(model_ctx, presenter_ctx, cycle);
    // Scrolls after the run, so that the line brought into view belongs to the cycle reached.
    widget::igCodeEditorEnsureHighlighedLineVisible();
}

const NumberEditorSpec SPEC{
    .popup_id = POPUP_ID,
    .field_label = FIELD_LABEL,
    .field_width = FIELD_WIDTH,
    .text_before = &TEXT_RUN_TO_CYCLE,
    .commit = run_to_cycle,
};

}  // namespace

void on_open(PresenterContext&, PopupArgs<std::string>& args) {
    open_number_editor(SPEC, state, args);
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args) {
    build_number_editor(SPEC, state, model_ctx, presenter_ctx, args);
}

void on_close(PresenterContext&) {}

}  // namespace korvella::cycle_editor
