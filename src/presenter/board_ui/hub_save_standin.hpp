// hub_save_standin: saving a previewed hub schematic as the player's own copy, until the hub client's save
// lands: it logs that the copy is not made and leaves the preview open. Main thread.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/context/presenter_context.hpp"

namespace korvella {

void save_hub_schematic(ModelContext& model_ctx, PresenterContext& presenter_ctx);

}  // namespace korvella
