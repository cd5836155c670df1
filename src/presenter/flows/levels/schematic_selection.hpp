// schematic_selection: which of the player's schematics of the loaded level is on the board. Selecting one
// points the save folders at it, seeds a new schematic of an ordinary level with the level's template circuit
// (once, never over a file that is there), loads it under the level's budget with its clock speed, and records
// the choice in the settings and the level's record. Architecture levels share one folder of schematics, each
// level keeping its own sub-folder in the architecture's. Main thread.
#pragma once

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"

namespace korvella {

// The schematic folder is relative to the level's folder of schematics. False, with nothing done, when it is
// already the selected schematic and its circuit file is there.
bool set_selected_schematic(ModelContext& model_ctx, const SanitizedFolder& schematic);
// The loaded level's selected schematic, blanks around it removed, confined: on an architecture level the
// selected architecture, on any other the level's record.
SanitizedFolder get_current_schematic_name();

}  // namespace korvella
