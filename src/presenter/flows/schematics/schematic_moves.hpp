// schematic_moves: renaming, moving and deleting saved schematics and plain folders of the loaded level (a
// schematic is its folder, so both are handled alike), keeping the rest in step: a move takes the level's
// selection, its save folders, the stored setting and "levels.txt" along when it moves the selected schematic
// or a folder above it, and in the foundry renames the moved components' prototypes; a delete in the foundry
// first takes every deleted component off the board, out of the prototypes and out of the texture cache.
// The disk changes first: a move or removal that fails leaves everything else as it was. Paths are relative
// to the level's folder of schematics. Main thread, inside the frame.
#pragma once

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"

namespace korvella {

// False, with nothing changed, for the same text, the root, a move into the item itself, a name that the
// target folder holds in any letter case (other than the item's own: changing only its letter case is
// allowed) and a move the file system refuses (logged). A rename refused with "cross-device" or "access
// denied" becomes a copy and a removal of the source once the copy is whole.
bool rename_schematic_or_dir(const SanitizedFolder& old_path, const SanitizedFolder& new_path);

// False for the root and for anything inside the level's selected schematic (the selected schematic itself,
// and folders above it, may go), and when a removal failed (logged "Failed to delete <path>"). A folder that
// is not there is no failure.
bool delete_schematic_or_dir(ModelContext& model_ctx, const SanitizedFolder& path);

}  // namespace korvella
