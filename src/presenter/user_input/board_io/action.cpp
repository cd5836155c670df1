/*
 * Advances the board's current user action by one frame. Each action kind has a handler that
 * either returns nothing, which keeps the action for the next frame, or returns the action to go
 * on with, which runs at once with the same keys and mouse. The action is worked on as a local
 * value and stored back at the end.
 */
#include "presenter/user_input/board_io/action.hpp"

#include <optional>
#include <string>
#include <utility>

#include "model/core/errors.hpp"
#include "presenter/user_input/board_io/action/delete_fast.hpp"
#include "presenter/user_input/board_io/action/delete_slow.hpp"
#include "presenter/user_input/board_io/action/drag_deselect.hpp"
#include "presenter/user_input/board_io/action/drag_select.hpp"
#include "presenter/user_input/board_io/action/move_selection.hpp"
#include "presenter/user_input/board_io/action/none.hpp"
#include "presenter/user_input/board_io/action/place_wire.hpp"

namespace korvella {

namespace {

// Until the probe links are built, a link ends as a cancelled one does: no line, no pending request.
std::optional<UserAction> end_link(PresenterContext& presenter_ctx) {
    WatcherLinkState& link = presenter_ctx.board.watcher_link;
    clear_path(link.link_path);
    link.pending_link.reset();
    // A fresh action rather than nothing, which would keep the link going.
    return UserAction{};
}

std::optional<UserAction> run_handler(UserAction& action, ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                      const ViewModel& camera, const HeldKeyCombos& keys, const BoardMouse& mouse,
                                      uint16_t gui_flags, bool level_map_shown) {
    // There is no default case, so the fault below is reached only by a value outside the listed
    // kinds.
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
    case uak_link_watcher_assembler_watchee: return end_link(presenter_ctx);
    // These kinds do no work here; they give way to a fresh action within the same frame.
    case uak_edit_static_value:
    case uak_push_button:
    case uak_start_record_keyboard:
    case uak_stop_record_keyboard:
    case uak_jump_to_address:
    case uak_inquire_short_circuit:
    case uak_edit_buffer:
    case uak_scroll_buffer: return UserAction{};
    }
    internal_fault("unknown user action kind " + std::to_string(static_cast<int>(action.kind)));
}

}  // namespace

void handle_ongoing_action(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                           const HeldKeyCombos& keys, const BoardMouse& mouse, uint16_t gui_flags,
                           bool level_map_shown) {
    BoardContext& board = presenter_ctx.board;
    // While the level map is shown, the marks do not cycle and the recording state is not carried
    // over.
    if (!level_map_shown) {
        cycle(board.widget_input.static_value_mark);
        cycle(board.widget_input.button_mark);
        // Copied before any handler runs, so handlers that start or stop a recording do not affect
        // this frame's value.
        board.board_input.keyboard_recording_last_frame = board.recording_keyboard;
    }
    UserAction action = board.user_action;
    // The cap ends a frame in which handlers keep handing over to each other. The last action
    // returned is then stored without having run, and its turn comes next frame.
    for (int transitions = 0; transitions < MAX_ACTION_TRANSITIONS; ++transitions) {
        std::optional<UserAction> next =
            run_handler(action, model_ctx, presenter_ctx, camera, keys, mouse, gui_flags, level_map_shown);
        if (!next) break;
        action = std::move(*next);
    }
    // A level load in a handler replaces the board; the action goes to the board shown now.
    presenter_ctx.board.user_action = std::move(action);
}

}  // namespace korvella
