// schematic_switch: what belongs to the old circuit when another schematic
// replaces it on the board: its build error, the failed custom prototype, the
// selection, the running simulation's state and the undo history. Main thread;
// the simulation is reached through the build worker's request channel.
#pragma once

#include "model/board/game_state.hpp"

namespace korvella {

// Clears them, and asks the simulation to reset. A failure to send leaves the undo history as it was.
void clear_on_new_scheamtic_load(ModelContext& model_ctx);

}  // namespace korvella
