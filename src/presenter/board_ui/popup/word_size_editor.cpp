/*
 * Connects the word size popup to the shared number editor: SPEC carries its labels and commit
 * function, and `state` holds the typed bytes and the just-opened flag between on_open and the
 * build calls.
 */
#include "presenter/board_ui/popup/word_size_editor.hpp"

#include <algorithm>

#include "model/core/sizes.hpp"
#include "presenter/board_ui/popup/number_editor.hpp"
#include "presenter/utilities/helper_functions/cycle_controls.hpp"
#include "presenter/utilities/helper_functions/value_format.hpp"

namespace korvella::word_size_editor {

namespace {

void store_word_size(ModelContext&, PresenterContext& presenter_ctx, const std::string& typed) {
    // Typing 0 stores 1, and a number above MAX_WIRE_WIDTH.amount stores that maximum, so the size
    // is never zero or negative.
    set_word_size(bits(std::clamp<int64_t>(parse_int_tolerant(typed, 0), 1, MAX_WIRE_WIDTH.amount)));
    // Committing also switches the board to the bit size tool, whichever tool was selected before.
    presenter_ctx.board.board_input.selected_tool = tool_bit_size;
}

const NumberEditorSpec SPEC{
    .popup_id = POPUP_ID,
    .field_label = FIELD_LABEL,
    .field_width = FIELD_WIDTH,
    .commit = store_word_size,
};

}  // namespace

void on_open(PresenterContext&, PopupArgs<std::string>& args) {
    open_number_editor(SPEC, state.buffer.bytes, state.has_just_opened, args.popup.data);
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args) {
    build_number_editor(SPEC, state.buffer.bytes, state.has_just_opened, model_ctx, presenter_ctx, args);
}

void on_close(PresenterContext&) {}

}  // namespace korvella::word_size_editor
