/*
 * Turns mouse movement into grid steps for the drag engine and settles the move on release. The
 * press frame stashes the start. Held frames apply the part of the offset not yet taken. The frame
 * with the button up commits or saves, without a further step.
 */
#include "presenter/input/board_io/action/move_selection.hpp"

#include "model/board/board_state.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/editing_commands.hpp"
#include "presenter/flows/board/commands/drag_moves.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

UserAction start_move_selection(Point start) {
    UserAction action{.kind = uak_move_selection};
    action.move_selection = {.grab = start, .last = start, .drag_handle = get_movement_id()};
    return action;
}

std::optional<UserAction> handle_move_selection(MoveSelectionAction& action, ModelContext& model_ctx,
                                                PresenterContext& presenter_ctx, const HeldKeyCombos&,
                                                const BoardMouse& mouse) {
    action.last = point(mouse.position);
    const Point offset = action.last - action.grab;
    if (mouse.left_down) {
        if (mouse.left_clicked) {
            stash_move(model_ctx);
            return std::nullopt;
        }
        // Offsets are measured from the grab point: with offset (3, 0) and (1, 0) already applied
        // the step is (2, 0), and if it is refused action.offset stays (1, 0).
        const Point step = offset - action.offset;
        if (board_can_multi_drag(action.drag_handle, model_ctx.schematic, step, selected_components,
                                 selected_wires)) {
            action.offset = offset;
            upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveSelection);
        }
        return std::nullopt;
    }
    // Tests where the mouse is now, so dragging away and back also counts as unmoved.
    if (offset == Point{}) {
        save(model_ctx, presenter_ctx);
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
    } else if (commit_drag_move(model_ctx)) {
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    }
    return UserAction{};
}

}  // namespace korvella
