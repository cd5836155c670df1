/*
 * Splits a delete click into a remembered press and a release at the same place, and holds the
 * delete step that delete_fast also runs.
 */
#include "presenter/input/board_io/action/delete_slow.hpp"

#include "presenter/flows/board/commands/delete_commands.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

UserAction start_delete_slow(Vector2 press_position) {
    UserAction action{.kind = uak_delete_slow};
    action.delete_slow.press_position = press_position;
    return action;
}

void delete_under_mouse(ModelContext& model_ctx, PresenterContext& presenter_ctx, Point at) {
    // When nothing was deleted there is neither a sound nor a rebuild, so sweeping over empty
    // points stays silent.
    if (!delete_at_point(model_ctx, at)) return;
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    play_board_sound(snd_delete);
}

std::optional<UserAction> handle_delete_slow(DeleteSlowAction& action, ModelContext& model_ctx,
                                             PresenterContext& presenter_ctx, const HeldKeyCombos&,
                                             const BoardMouse& mouse) {
    if (mouse.left_down) return std::nullopt;
    // With the button up but no release flag, the action just ends without deleting.
    if (mouse.left_released && mouse.position == action.press_position) {
        delete_under_mouse(model_ctx, presenter_ctx, point(mouse.position));
    }
    return UserAction{};
}

}  // namespace korvella
