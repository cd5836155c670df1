// drag_deselect: the rubber band of the right button: as drag_select, but what the rectangle covers is
// taken out of the stashed selection. Main thread only.
#pragma once

#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

// The action a press at the board position starts.
UserAction start_drag_deselect(Vector2 start);

std::optional<UserAction> handle_drag_deselect(DragSelectAction& action, ModelContext& model_ctx,
                                               PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                                               const BoardMouse& mouse, const ViewModel& camera);

}  // namespace korvella
