/*
 * Drops the state tied to the outgoing circuit in a fixed sequence: context fields and selection,
 * the reset request, then the undo history.
 */
#include "model/game/utilities/schematic_switch.hpp"

#include "model/board/board_state.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/worker/build_requests.hpp"

namespace korvella {

void clear_on_new_scheamtic_load(ModelContext& model_ctx) {
    model_ctx.build_error_text.clear();
    model_ctx.load_notice.clear();
    model_ctx.custom_prototype_invalid = false;
    clear_selections();
    sim_do(model_ctx, SimCommand::mode_reset, NO_TARGET_CYCLE);
    undo_history.clear();
    // -1 means that no entry is current, to match the emptied history.
    undo_pointer = -1;
}

}  // namespace korvella
