// delete_fast: the right button held over the board deletes what lies under the cursor at the pressed
// grid point and then once at every new grid point it passes. Main thread only.
#pragma once

#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The action a right press starts; its first frame deletes wherever the press was.
UserAction start_delete_fast();

std::optional<UserAction> handle_delete_fast(DeleteFastAction& action, ModelContext& model_ctx,
                                             PresenterContext& presenter_ctx, const HeldKeyCombos& keys,
                                             const BoardMouse& mouse);

}  // namespace korvella
