// home_page: the main menu's home page: the logo pair in the middle of the window and the column of text
// buttons at the bottom left (play campaign, sandbox, the hub and the player's profile once the player can
// use them, options, credits, exit), with the hover sound, and the developer console at the top right while
// it is open. Main thread, inside the "Main menu" window.
#pragma once

#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

struct ModelContext;

void build_main_page(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 display, double scale);
void build_logo(Vector2 display, double scale);
void build_main_buttons(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 display, double scale);

}  // namespace korvella
