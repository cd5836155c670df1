/*
 * Serves the clock speed popup through the shared number editor: a constant spec supplies the
 * texts and two callbacks, one for the first frame and one for the commit, and opening and
 * building share one `state`.
 */
#include "presenter/screens/board/popups/cycle_speed_editor.hpp"

#include <algorithm>

#include "model/store/progress_store.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"

namespace korvella::cycle_speed_editor {

namespace {

void note_speed_setting_found() { set_progress_bool(setting_ever_changed_cycle_speed, true); }

void store_speed(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& typed) {
    // The fallback 0 and a typed 0 are both raised to 1, so "abc" stores 1 and "250" stores 250.
    // The speed is set before the save so that the save sees it.
    set_clock_speed(std::max<int64_t>(parse_int_tolerant(typed, 0), 1));
    save(model_ctx, presenter_ctx);
}

const NumberEditorSpec SPEC{
    .popup_id = POPUP_ID,
    .field_label = FIELD_LABEL,
    .field_width = FIELD_WIDTH,
    .text_after = &TEXT_CYCLES_PER_SECOND,
    .on_first_frame = note_speed_setting_found,
    .commit = store_speed,
};

}  // namespace

void on_open(PresenterContext&, PopupArgs<std::string>& args) {
    open_number_editor(SPEC, state, args);
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args) {
    build_number_editor(SPEC, state, model_ctx, presenter_ctx, args);
}

void on_close(PresenterContext&) {}

}  // namespace korvella::cycle_speed_editor
