// move_selection: dragging the selected components and wire ends with the left button held, in whole grid
// steps through the board's drag engine; a step that does not fit is tried again whole next frame. The
// release commits the drag as one undo step; a release where the press was saves the circuit instead. The
// press frame only records the selected wires' paths. Main thread only.
#pragma once

#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The action a press at the grid point starts.
UserAction start_move_selection(Point start);

std::optional<UserAction> handle_move_selection(MoveSelectionAction& action, ModelContext& model_ctx,
                                                PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                                                const BoardMouse& mouse);

}  // namespace korvella
