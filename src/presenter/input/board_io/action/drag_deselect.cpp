/*
 * Runs the rectangle step of drag_select with the right button's flags and deselect_range, so both
 * rubber bands share the stash and the drawing.
 */
#include "presenter/input/board_io/action/drag_deselect.hpp"

#include "presenter/flows/board/commands/range_selection.hpp"
#include "presenter/input/board_io/action/drag_select.hpp"

namespace korvella {

UserAction start_drag_deselect(Vector2 start) {
    UserAction action{.kind = uak_drag_deselect};
    action.drag_deselect.start = start;
    return action;
}

std::optional<UserAction> handle_drag_deselect(DragSelectAction& action, ModelContext& model_ctx,
                                               PresenterContext& presenter_ctx, const HeldKeyCombos&,
                                               const BoardMouse& mouse, const ViewModel& camera) {
    // Comes before the button check because the frame of the release still has to apply its
    // rectangle.
    apply_drag_rectangle(model_ctx, presenter_ctx, camera, action.start, mouse.position, mouse.right_clicked,
                         deselect_range);
    if (!mouse.right_down) return UserAction{};
    return std::nullopt;
}

}  // namespace korvella
