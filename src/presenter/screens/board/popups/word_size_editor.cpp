/*
 * Supplies the shared number editor with this popup's ids, width and commit function, and forwards
 * opening and building to it with the same SPEC and state.
 */
#include "presenter/screens/board/popups/word_size_editor.hpp"

#include "presenter/flows/board/queries/cycle_controls.hpp"

namespace korvella::word_size_editor {

namespace {

// The model context goes unused: the size is kept through set_word_size, and no component on the
// board is changed here.
void store_word_size(ModelContext&, PresenterContext& presenter_ctx, const std::string& typed) {
    set_word_size(typed_bit_size(typed));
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
    open_number_editor(SPEC, state, args);
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args) {
    build_number_editor(SPEC, state, model_ctx, presenter_ctx, args);
}

void on_close(PresenterContext&) {}

}  // namespace korvella::word_size_editor
