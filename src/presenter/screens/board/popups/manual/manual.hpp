// manual: the in-game manual popup ("##Manual"): the entry browser on the left, the entry's text on the
// right and the title bar across the top, over 0.8 of the screen and centred, re-centred only when the
// screen size changes. A link in an entry opens the entry it names (the first unlocked one when it names no
// unlocked entry) without reading the tree again. Main thread, in the board popups' pass.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::manual {

void on_open(PresenterContext& presenter_ctx, PopupArgs<ManualPage>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<ManualPage>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::manual
