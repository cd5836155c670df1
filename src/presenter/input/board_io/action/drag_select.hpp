// drag_select: the rubber band of the left button. Its first frame stashes the selection (and ends a
// half-typed menu hotkey sequence); every frame then rebuilds the selection from that stash plus what the
// rectangle from the start to the mouse covers, and draws the rectangle. So shrinking it gives back what
// it no longer covers, and the release frame applies the last rectangle once more. Main thread only.
#pragma once

#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

// The action a press at the board position starts.
UserAction start_drag_select(Vector2 start);

std::optional<UserAction> handle_drag_select(DragSelectAction& action, ModelContext& model_ctx,
                                             PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                                             const BoardMouse& mouse, const ViewModel& camera);

// One frame of either rubber band: `first_frame` stashes, `apply` is select_range or deselect_range.
void apply_drag_rectangle(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                          Vector2 start, Vector2 mouse, bool first_frame, void (*apply)(ModelContext&, Point, Point));

}  // namespace korvella
