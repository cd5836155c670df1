/*
 * Runs the board's current user action for one frame and lets it turn into others within that same
 * frame. The stored action is copied out, dispatched by its kind to one handler, and replaced by
 * whatever that handler returns, until a handler returns nothing or the transition limit is
 * reached. The result is written back to the board, so an action that lasts several frames keeps
 * its state there.
 */
#include "presenter/input/board_io/action.hpp"

#include <optional>
#include <string>
#include <utility>

#include "model/core/errors.hpp"
#include "presenter/input/board_io/action/delete_fast.hpp"
#include "presenter/input/board_io/action/delete_slow.hpp"
#include "presenter/input/board_io/action/drag_deselect.hpp"
#include "presenter/input/board_io/action/drag_select.hpp"
#include "presenter/input/board_io/action/edit_static_value.hpp"
#include "presenter/input/board_io/action/inquire_short_circuit.hpp"
#include "presenter/input/board_io/action/link_watcher.hpp"
#include "presenter/input/board_io/action/memory_buttons.hpp"
#include "presenter/input/board_io/action/move_selection.hpp"
#include "presenter/input/board_io/action/none.hpp"
#include "presenter/input/board_io/action/place_wire.hpp"
#include "presenter/input/board_io/action/push_button.hpp"
#include "presenter/input/board_io/action/record_keyboard.hpp"
#include "presenter/input/board_io/action/scroll_buffer.hpp"

namespace korvella {

namespace {

// An empty result keeps the current action, including any change the handler made to it through
// the reference; a value replaces it.
std::optional<UserAction> run_handler(UserAction& action, ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                      const ViewModel& camera, const HeldKeyCombos& keys, const BoardMouse& mouse,
                                      uint16_t gui_flags, bool level_map_shown) {
    // The kind selects both the getter and the handler, so the two must agree in each case. Only
    // the idle case receives the GUI flags and the level map flag; an action already under way is
    // not told of either. A new kind needs its own case here.
    switch (action.kind) {
    case uak_none: return handle_no_action_yet(model_ctx, presenter_ctx, keys, mouse, gui_flags, level_map_shown);
    case uak_place_wire: return handle_place_wire(get_place_wire(action), model_ctx, presenter_ctx, keys, mouse);
    case uak_delete_slow: return handle_delete_slow(get_delete_slow(action), model_ctx, presenter_ctx, keys, mouse);
    case uak_delete_fast: return handle_delete_fast(get_delete_fast(action), model_ctx, presenter_ctx, keys, mouse);
    case uak_drag_select:
        return handle_drag_select(get_drag_select(action), model_ctx, presenter_ctx, keys, mouse, camera);
    case uak_drag_deselect:
        return handle_drag_deselect(get_drag_deselect(action), model_ctx, presenter_ctx, keys, mouse, camera);
    case uak_move_selection:
        return handle_move_selection(get_move_selection(action), model_ctx, presenter_ctx, keys, mouse);
    case uak_link_watcher_watchee:
        return handle_link_watcher_watchee(get_link_watcher_watchee(action), model_ctx, presenter_ctx, mouse);
    case uak_link_watcher_assembler_watchee:
        return handle_link_watcher_assembler_watchee(get_link_watcher_assembler_watchee(action), model_ctx,
                                                     presenter_ctx);
    case uak_edit_static_value:
        return handle_edit_static_value(get_set_static_value(action), model_ctx, presenter_ctx, mouse);
    case uak_push_button: return handle_push_button(get_push_button(action), presenter_ctx, mouse);
    case uak_start_record_keyboard:
        return handle_start_record_keyboard(get_start_record_keyboard(action), presenter_ctx, mouse);
    case uak_stop_record_keyboard:
        return handle_stop_record_keyboard(get_stop_record_keyboard(action), presenter_ctx, mouse);
    case uak_jump_to_address:
        return handle_jump_to_address(get_jump_to_address(action), model_ctx, presenter_ctx, mouse);
    case uak_inquire_short_circuit:
        return handle_inquire_short_circuit(get_inquire_short_circuit(action), presenter_ctx, mouse);
    case uak_edit_buffer: return handle_edit_buffer(get_edit_buffer(action), model_ctx, presenter_ctx, mouse);
    case uak_scroll_buffer: return handle_scroll_buffer(get_scroll_buffer(action), model_ctx, presenter_ctx, mouse);
    }
    // Reached only by a kind without a case. No return follows, so this call must not come back.
    internal_fault("unknown user action kind " + std::to_string(static_cast<int>(action.kind)));
}

}  // namespace

void handle_ongoing_action(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                           const HeldKeyCombos& keys, const BoardMouse& mouse, uint16_t gui_flags,
                           bool level_map_shown) {
    BoardContext& board = presenter_ctx.board;
    // Done once per frame, before the handlers, not once per transition. The recording state is
    // saved here so that a handler that changes it this frame leaves last frame's value intact.
    // With the level map shown, all three stay as they were.
    if (!level_map_shown) {
        cycle(board.widget_input.static_value_mark);
        cycle(board.widget_input.button_mark);
        board.board_input.keyboard_recording_last_frame = board.recording_keyboard;
    }
    // Handlers work on this copy, so anything they assign to the board's own user action is
    // overwritten at the end.
    UserAction action = board.user_action;
    // The bound stops handlers that keep returning actions from hanging the frame. If it is
    // reached, the last action returned is stored without having run and goes first next frame.
    for (int transitions = 0; transitions < MAX_ACTION_TRANSITIONS; ++transitions) {
        // Every transition sees the same keys and mouse sample. If the first handler returns an
        // action and the second returns nothing, two handlers have run on one click and the second
        // action is kept.
        std::optional<UserAction> next =
            run_handler(action, model_ctx, presenter_ctx, camera, keys, mouse, gui_flags, level_map_shown);
        if (!next) break;
        action = std::move(*next);
    }
    // A level load in a handler replaces the board; the action goes to the board shown now.
    presenter_ctx.board.user_action = std::move(action);
}

}  // namespace korvella
