/*
 * Sweeps a rectangle from the press point to the mouse and hands its grid corners to a range
 * function; drag_deselect calls the same step with another function and button.
 */
#include "presenter/input/board_io/action/drag_select.hpp"

#include <algorithm>

#include "presenter/flows/board/commands/range_selection.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

UserAction start_drag_select(Vector2 start) {
    UserAction action{.kind = uak_drag_select};
    action.drag_select.start = start;
    return action;
}

void apply_drag_rectangle(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                          Vector2 start, Vector2 mouse, bool first_frame, void (*apply)(ModelContext&, Point, Point)) {
    // The stash has to be taken before the first range is applied, or that range would become part
    // of what later frames start from.
    if (first_frame) {
        presenter_ctx.board.component_menu.menu_hotkey_path.reset();
        stash_selection();
    }
    // The corners are sorted per axis since the drag may go in any direction: start (5, 2) and
    // mouse (3, 7) give low (3, 2) and high (5, 7).
    const Vector2 low{std::min(start.x, mouse.x), std::min(start.y, mouse.y)};
    const Vector2 high{std::max(start.x, mouse.x), std::max(start.y, mouse.y)};
    draw_simple_rect(camera, low, high);
    apply(model_ctx, point(low), point(high));
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestUpdateSelectionContent);
}

std::optional<UserAction> handle_drag_select(DragSelectAction& action, ModelContext& model_ctx,
                                             PresenterContext& presenter_ctx, const HeldKeyCombos&,
                                             const BoardMouse& mouse, const ViewModel& camera) {
    apply_drag_rectangle(model_ctx, presenter_ctx, camera, action.start, mouse.position, mouse.left_clicked,
                         select_range);
    if (!mouse.left_down) return UserAction{};
    return std::nullopt;
}

}  // namespace korvella
