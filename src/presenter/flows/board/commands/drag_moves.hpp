// drag_moves: the end of a drag of the selection, and of drawing a new wire, as one undo step. The
// board engine moved the selection cell by cell from the paths the wires had when the drag began
// (stash_move); the commit applies the move and records it. A wire being drawn already stands on the
// board under new_wire_id, its free end dragged like a selection; its commit records the wire's creation
// rather than a change of its path, so one undo removes it. Main thread.
#pragma once

#include "model/board/game_state.hpp"

namespace korvella {

// Applies the pending move and records it as one undo step; ends the drawing of a new wire (new_wire_id
// back to none, nothing selected). True when a change was recorded; false, with nothing applied, while a
// read-only circuit is loaded.
bool commit_drag_move(ModelContext& model_ctx);

}  // namespace korvella
