// board_screen_standin: the least board screen until the board screen's own frame exists: one full-screen
// window without background over the board, with the component menu at its top right and a button back
// to the main menu at its top left. It answers the two GUI
// flags the board input needs: the board may take the keyboard while no GUI item holds it, and is hovered
// while the mouse is over the bare board and no press that began on the GUI is held. Main thread, inside a GUI frame.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "presenter/context/presenter_context.hpp"

namespace korvella {

// Packed as the board input reads them (BOARD_FOCUSED, BOARD_HOVERED).
uint16_t build_board_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx);

// The packed flags from what the GUI wants.
uint16_t board_gui_flags(bool gui_wants_mouse, bool gui_wants_keyboard);

}  // namespace korvella
