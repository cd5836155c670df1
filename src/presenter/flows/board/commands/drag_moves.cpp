#include "presenter/flows/board/commands/drag_moves.hpp"

#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/undo_history.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/model_state.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"

namespace korvella {

namespace {

// The board engine records every selected component, moved or not; a record that changes nothing is no step.
bool is_unchanged_component(const Change& change) {
    return change.kind == ChangeKind::component_change && change.old_component_id == change.new_component_id &&
           change.old_component == change.new_component;
}

// The drawn wire's first path change becomes its creation with what it holds now; its other changes go.
// A wire that ended as no wire at all (released where it started, or emptied by the wire update) leaves
// nothing to record.
std::vector<Change> as_undo_step(const Schematic& schematic, const std::vector<Change>& changes) {
    std::vector<Change> step{};
    bool drawn_recorded = false;
    for (const Change& change : changes) {
        if (is_unchanged_component(change)) continue;
        if (new_wire_id == INVALID_WIRE_ID || change.wire_id != new_wire_id ||
            change.kind == ChangeKind::component_change) {
            step.push_back(change);
            continue;
        }
        if (drawn_recorded || change.kind != ChangeKind::wire_path) continue;
        drawn_recorded = true;
        const Wire& drawn = read_wire(schematic, new_wire_id);
        if (!is_tombstone(drawn)) step.push_back(make_wire_add(new_wire_id, drawn));
    }
    return step;
}

}  // namespace

bool commit_drag_move(ModelContext& model_ctx) {
    if (immutable_loaded()) return false;
    std::vector<Change> step = as_undo_step(model_ctx.schematic, board_commit_move(model_ctx.schematic));
    add_undo_changes(step);
    if (new_wire_id != INVALID_WIRE_ID) {
        new_wire_id = INVALID_WIRE_ID;
        deselect_everything();
    }
    return !step.empty();
}

}  // namespace korvella
