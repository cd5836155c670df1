// editing_commands: the least form of the board's editing commands that drive
// the editor: history steps, the stash before a drag, and selections that
// record the wires' pre-drag paths. Main thread only.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"

namespace korvella {

// History. Undo clears the selection and applies the step at the pointer, moving the pointer back only
// once the step is applied; redo moves the pointer forward first. False when there is nothing to do.
bool undo_board(ModelContext& model_ctx);
bool redo_board(ModelContext& model_ctx);

// Records the path of every selected wire before a drag of the selection begins.
void stash_move(ModelContext& model_ctx);

// Selecting. Every wire end put into the selection records its wire's current path.
void select_all(ModelContext& model_ctx);
void select_wire_ends(ModelContext& model_ctx, int64_t wire_id, bool start, bool finish);

}  // namespace korvella
