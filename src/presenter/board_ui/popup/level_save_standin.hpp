// level_save_standin: STAND-IN for the level flow's `save` until it lands in the helper functions; the
// popups call it by that name and signature, so the level flow's own replaces this file unchanged.
// Saves the loaded circuit through the build results' save service, except while a hint or solution
// circuit of the level is shown. Main thread.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/context/presenter_context.hpp"

namespace korvella {

void save(ModelContext& model_ctx, const PresenterContext& presenter_ctx);

}  // namespace korvella
