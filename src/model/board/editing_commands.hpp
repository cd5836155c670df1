// editing_commands: the least form of the board's editing commands that drive
// the editor: history steps, the stash before a drag, and selections that
// record the wires' pre-drag paths. Main thread only.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"

namespace korvella {

// History. Undo clears the selection and applies the step at the pointer, moving the pointer back only
// once the step is applied; it also forgets the compile error reported for the circuit before it, until
// the next ordering reports it again. Redo moves the pointer forward first and leaves the compile error
// alone. False when there is nothing to do.
bool undo_board(ModelContext& model_ctx);
bool redo_board(ModelContext& model_ctx);

// Records the path of every selected wire before a drag of the selection begins.
void stash_move(ModelContext& model_ctx);

// The kinds that count as placed parts and so can be selected: not com_none, com_cc_input_buffer,
// com_pipelined_load_port or a retired kind (the catalogue's no-size kinds).
bool is_selectable(ComponentKind kind);

// Selecting. Every wire end put into the selection records its wire's current path.
void select_all(ModelContext& model_ctx);
void select_wire_ends(ModelContext& model_ctx, int64_t wire_id, bool start, bool finish);

}  // namespace korvella
