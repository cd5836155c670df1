// main_menu_io: the main menu's two keys outside its buttons. Escape steps back: from a sub-page to the home
// page, from the home page into the game (the level map when the campaign map is loaded, else the board).
// The console shortcut shows or hides the home page's console, except while its input has the keyboard.
// Each acts once per press. Main thread only.
#pragma once

#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Once per frame in the main-menu scene, after the menu's GUI build (also when the GUI is not built).
void handle_io_on_main_menu(PresenterContext& presenter_ctx, const HeldKeyCombos& keys);

}  // namespace korvella
