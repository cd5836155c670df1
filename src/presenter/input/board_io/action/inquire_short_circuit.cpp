/*
 * Waits for the left button's release and opens the manual if the mouse is then inside the pin's
 * box.
 */
#include "presenter/input/board_io/action/inquire_short_circuit.hpp"

#include "presenter/flows/levels/level_design.hpp"

namespace korvella {

std::optional<UserAction> handle_inquire_short_circuit(const InquireShortCircuitAction& action,
                                                       PresenterContext& presenter_ctx, const BoardMouse& mouse) {
    if (!mouse.left_released) return std::nullopt;
    if (is_inside(action.rect_min, action.rect_max, mouse.position)) {
        open(presenter_ctx.board.popups.manual, init_popup_manual(SHORT_CIRCUIT_MANUAL_PAGE));
    }
    // The action ends on the release, inside the box or not.
    return UserAction{};
}

}  // namespace korvella
