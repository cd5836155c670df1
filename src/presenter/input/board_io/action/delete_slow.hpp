// delete_slow: the delete tool's left click. Whatever lies under the cursor is deleted when the button is
// released exactly where it was pressed; any movement in between, even within one grid cell, cancels.
// Main thread only.
#pragma once

#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The action a press at the board position starts.
UserAction start_delete_slow(Vector2 press_position);

std::optional<UserAction> handle_delete_slow(DeleteSlowAction& action, ModelContext& model_ctx,
                                             PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                                             const BoardMouse& mouse);

// Deletes at the grid point; on success asks for a new build and plays `delete`.
void delete_under_mouse(ModelContext& model_ctx, PresenterContext& presenter_ctx, Point at);

}  // namespace korvella
