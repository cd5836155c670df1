// program_linking: where the program editor's files live and which program a memory runs. Three places: the
// level's own folder in the campaign for programs the level supplies, the loaded schematic's save folder for
// the player's programs, and "spec.isa" beside them. Linking records a component's program for the loaded
// level and sends its text to the build worker to be assembled; the answer comes later in the model context.
// Main thread only.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"

namespace korvella {

// The roots.
SanitizedFolder get_asm_immutable_root();  // the campaign's folder of the loaded level
SanitizedFolder get_asm_save_root();       // the loaded schematic's save folder
IsaSpecPath get_isa_spec_path();           // "spec.isa" in the save root

// Reads the program below the component's root (a missing file is an empty program; missing folders are
// made), stores it as the component's choice for the loaded level and sends it to be assembled with a
// reset. IndexError for an id outside the board; FileError when a folder cannot be made or the file cannot be
// read, and then nothing is stored or sent.
void link_asm_file(ModelContext& model_ctx, int64_t component_id, const AsmRelativePath& program);

}  // namespace korvella
