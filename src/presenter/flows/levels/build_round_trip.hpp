// build_round_trip: the board's way to the build worker and back. Sending the circuit to be ordered after a
// change (a running simulation stopped, test 0 and the level UI's values back, except in the logic-gate racer);
// taking an ordering result into the view (the watch lists of the stream pass, the IO-state lists, the
// clipboard preview's taken cells, a static update); and both in one go, with the wait for the build worker
// between them, as every level load ends. Also whether the board shows one of the level's hint or solution
// circuits instead of the player's own. Main thread; the build worker is reached through its channels.
#pragma once

#include "model/board/game_state.hpp"
#include "model/core/preorder_types.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The two halves.
void preorder_from_frontend(ModelContext& model_ctx, PresenterContext& presenter_ctx);
void update_context_on_preorder_done(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                     const PreorderResult& ordering);

// The end of every load: the component menu rebuilt, the circuit ordered, the instruction set and programs
// assembled, the wait until the build worker has answered all of it, the ordering taken into the view and a
// static update raised. Blocks the main thread for the wait.
void build_loaded_circuit(ModelContext& model_ctx, PresenterContext& presenter_ctx);

// A hint or solution file of the level (or nothing, past the last hint) is on the board; false when the page
// fell back to the player's own circuit, or no such page is shown.
bool is_using_level_solution_schematic(const PresenterContext& presenter_ctx);

}  // namespace korvella
