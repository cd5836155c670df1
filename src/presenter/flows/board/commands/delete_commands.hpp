// delete_commands: deleting from the board, either everything selected (the delete key, and cut) or what
// lies at one board point (the two delete actions): the component there, else the joining of two wires
// that meet end to end there, else every wire through the point. The model's try_delete and the board's
// wire fusion do the removing and record the undo step. Nothing is deleted from a read-only circuit.
// Main thread.
#pragma once

#include "model/board/game_state.hpp"
#include "model/core/geometry.hpp"

namespace korvella {

// Deletes every selected component and every wire with a selected end, whole; empties the selection.
// True when anything was deleted.
bool try_delete_selected(ModelContext& model_ctx);
// True when anything was deleted or joined. A fixed component at the point outside developer mode stays,
// and then the wires there are left alone too.
bool delete_at_point(ModelContext& model_ctx, Point point);

}  // namespace korvella
