// bottom_panel_standin: the bottom panel and the hint box as the board screen calls them, until the bottom
// panel's own module lands: the panel takes no room and the hint box draws nothing. Main thread.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/context/presenter_context.hpp"
#include "presenter/renderer/vector2.hpp"

namespace korvella {

// The height the panel takes from the bottom of the screen: 0, hidden.
double build_bottom_panel(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 screen_size, double scale);

namespace hint_ui {

// The hint box at its top-left corner (screen coordinates).
void build(PresenterContext& presenter_ctx, Vector2 position, double scale);

}  // namespace hint_ui

}  // namespace korvella
