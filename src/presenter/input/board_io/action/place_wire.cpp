/*
 * Each frame with the button down passes the mouse's grid point to drag_wire_head, which adds the
 * wire once and then moves it; the first frame with the button up finishes the action.
 * PlaceWireAction carries the state between frames: last is the point the head has reached, and
 * refused blocks drawing until the release. Returning nullopt keeps the action running, an empty
 * UserAction ends it.
 */
#include "presenter/input/board_io/action/place_wire.hpp"

#include "model/board/board_state.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/wire_editing.hpp"
#include "model/board/wire_fusion.hpp"
#include "presenter/flows/board/commands/drag_moves.hpp"
#include "presenter/state/coordinates.hpp"

namespace korvella {

namespace {

void drag_wire_head(PlaceWireAction& action, ModelContext& model_ctx, PresenterContext& presenter_ctx, Point mouse) {
    const Point step = mouse - action.last;
    if (!action.started) {
        // Tested before the step, so a press where no wire may start is refused at once, even with
        // the mouse still. The caller then skips this function, which keeps the sound to one play.
        if (!can_add_wire_from_pos(model_ctx, action.last)) {
            action.refused = true;
            play_board_sound(snd_blocked);
            return;
        }
        if (step == Point{}) return;
        action.started = true;
        add_wire_from_pos(model_ctx, action.last, presenter_ctx.board.board_input.selected_wire_color);
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
        play_board_sound(snd_start);
    }
    // last advances only on an accepted step. With last at (2,3), a rejected step (3,0) becomes
    // (4,0) once the mouse reaches (6,3).
    if (board_can_multi_drag(action.drag_handle, model_ctx.schematic, step, selected_components, selected_wires)) {
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveSelection);
        action.last = mouse;
    }
}

}  // namespace

UserAction start_place_wire(Point start) {
    UserAction action{.kind = uak_place_wire};
    // One movement id is taken per press and passed with every step of the drawing.
    action.place_wire = {.start = start, .last = start, .drag_handle = get_movement_id()};
    return action;
}

std::optional<UserAction> handle_place_wire(PlaceWireAction& action, ModelContext& model_ctx,
                                            PresenterContext& presenter_ctx, const HeldKeyCombos&,
                                            const BoardMouse& mouse) {
    const Point at = point(mouse.position);
    if (mouse.left_down) {
        if (!action.refused) drag_wire_head(action, model_ctx, presenter_ctx, at);
        return std::nullopt;
    }
    if (action.started) upgrade(presenter_ctx.update_state, UpdateRequest::RequestResetCycle);
    if (commit_drag_move(model_ctx)) {
        play_board_sound(snd_new);
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    }
    // Where no wire may start, or on a read-only circuit, a click changes nothing.
    if (at == action.start && !action.refused && !immutable_loaded() && split_wire_at_point(model_ctx.schematic, at)) {
        play_board_sound(snd_new);
        upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    }
    return UserAction{};
}

}  // namespace korvella
