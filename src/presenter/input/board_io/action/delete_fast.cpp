/*
 * Repeats the delete step shared with delete_slow while the right button is held, and stores the
 * last grid point handled so that a resting mouse does not delete again.
 */
#include "presenter/input/board_io/action/delete_fast.hpp"

#include "presenter/input/board_io/action/delete_slow.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

UserAction start_delete_fast() { return UserAction{.kind = uak_delete_fast}; }

std::optional<UserAction> handle_delete_fast(DeleteFastAction& action, ModelContext& model_ctx,
                                             PresenterContext& presenter_ctx, const HeldKeyCombos&,
                                             const BoardMouse& mouse) {
    if (!mouse.right_down) return UserAction{};
    const Point at = point(mouse.position);
    // The press frame gets through even if the press point equals the value last_point starts
    // with.
    if (!mouse.right_clicked && at == action.last_point) return std::nullopt;
    action.last_point = at;
    delete_under_mouse(model_ctx, presenter_ctx, at);
    return std::nullopt;
}

}  // namespace korvella
