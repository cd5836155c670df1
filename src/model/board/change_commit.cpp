/*
 * Turns an edit already made on the board into a list of changes, and plays such lists backward
 * and forward. board_commit_change lets the wires update, then records added components, new wires
 * and the effects on older wires. Undo and redo each make two passes over a step: the first
 * removes or resets, the second puts back what had been deleted or added. In a component change,
 * id 0 means there is no component on that side.
 */
#include "model/board/change_commit.hpp"

#include <algorithm>

#include "model/board/component_cells.hpp"
#include "model/board/placing.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Drops a new wire that the update emptied; the last id takes its place.
void forget_new_wire(std::vector<int64_t>& new_wires, int64_t wire_id) {
    auto found = std::find(new_wires.begin(), new_wires.end(), wire_id);
    if (found == new_wires.end()) return;
    *found = new_wires.back();
    // Order is not kept: dropping 4 from 4, 7, 9 leaves 9, 7. If the id is already last, it is
    // copied onto itself and then removed.
    new_wires.pop_back();
}

// Puts a recorded component back into its slot, with the links, programs and UI order it had.
void recreate_component(Schematic& schematic, int64_t component_id, const Component& recorded) {
    // The recorded id goes into the request, so other changes that name this component still find
    // it after it is put back.
    NewComponent request{
        .kind = recorded.kind,
        .buffer_info = recorded.buffer_info,
        .position = recorded.position,
        .rotation = recorded.rotation,
        .permanent_id = recorded.permanent_id,
        .user_label = recorded.user_label,
        .custom_string = recorded.custom_string,
        .custom_id = recorded.custom_id,
        .word_size = recorded.word_size,
        .is_immutable = recorded.is_immutable,
        .cost_variant = recorded.cost_variant,
        .custom_explicit_word_sizes = recorded.custom_explicit_word_sizes,
        .component_id = component_id,
        .selected_programs = recorded.selected_programs,
        .settings = recorded.settings,
        .ui_order = recorded.ui_order,
        .linked_components = recorded.linked_components,
        .out_of_budget_ghost_kind = recorded.out_of_budget_ghost_kind,
    };
    board_add_component(schematic, request);
}

// First pass of undo. It takes away what the change added and resets path, colour or comment in
// place, since those need nothing recreated.
void remove_for_undo(Schematic& schematic, const Change& change) {
    switch (change.kind) {
    case ChangeKind::component_change:
        if (change.new_component_id != 0) board_delete_component(schematic, change.new_component_id);
        return;
    case ChangeKind::wire_add: board_delete_wire(schematic, change.wire_id); return;
    // The deleted wire isn't on the board at this point; recreate_for_undo brings it back.
    case ChangeKind::wire_del: return;
    case ChangeKind::wire_path: set_wire_path(schematic, change.wire_id, change.from_path); return;
    case ChangeKind::wire_color: set_wire_color(schematic, change.wire_id, change.from_color); return;
    case ChangeKind::wire_comment: set_wire_comment(schematic, change.wire_id, change.from_comment); return;
    }
    internal_fault("unknown change kind");
}

void recreate_for_undo(Schematic& schematic, const Change& change) {
    switch (change.kind) {
    case ChangeKind::component_change:
        // When both ids are set, the change is a replacement: the first pass has deleted the new
        // component by now, and the old one returns here.
        if (change.old_component_id != 0) recreate_component(schematic, change.old_component_id, change.old_component);
        return;
    case ChangeKind::wire_del:
        // The wire returns under its recorded id, so earlier changes in the history that name it
        // still apply.
        board_start_wire(schematic, change.wire_del_path, change.wire_del_color, change.wire_del_comment,
                         change.wire_id, bits(1));
        return;
    case ChangeKind::wire_add:
    case ChangeKind::wire_path:
    case ChangeKind::wire_color:
    case ChangeKind::wire_comment: return;
    }
    internal_fault("unknown change kind");
}

// First pass of redo, the mirror of remove_for_undo: old components and deleted wires go, and
// in-place changes take their "to" values.
void remove_for_redo(Schematic& schematic, const Change& change) {
    switch (change.kind) {
    case ChangeKind::component_change:
        if (change.old_component_id != 0) board_delete_component(schematic, change.old_component_id);
        return;
    case ChangeKind::wire_add: return;
    case ChangeKind::wire_del: board_delete_wire(schematic, change.wire_id); return;
    case ChangeKind::wire_path: set_wire_path(schematic, change.wire_id, change.to_path); return;
    case ChangeKind::wire_color: set_wire_color(schematic, change.wire_id, change.to_color); return;
    case ChangeKind::wire_comment: set_wire_comment(schematic, change.wire_id, change.to_comment); return;
    }
    internal_fault("unknown change kind");
}

// Second pass of redo. It restores only new components and added wires, as the first pass has
// dealt with everything else.
void recreate_for_redo(Schematic& schematic, const Change& change) {
    switch (change.kind) {
    case ChangeKind::component_change:
        if (change.new_component_id != 0) recreate_component(schematic, change.new_component_id, change.new_component);
        return;
    case ChangeKind::wire_add:
        board_start_wire(schematic, change.wire_add_path, change.wire_add_color, change.wire_add_comment,
                         change.wire_id, bits(1));
        return;
    case ChangeKind::wire_del:
    case ChangeKind::wire_path:
    case ChangeKind::wire_color:
    case ChangeKind::wire_comment: return;
    }
    internal_fault("unknown change kind");
}

}  // namespace

std::vector<Change> board_commit_change(Schematic& schematic, const std::vector<int64_t>& component_ids,
                                        const std::vector<int64_t>& wire_ids) {
    std::vector<Change> changes{};
    for (int64_t id : component_ids) {
        // Old id 0 with a blank component marks a pure addition, so undo deletes the component and
        // recreates nothing.
        changes.push_back(make_component_change(0, Component{}, id, get_component(schematic, id)));
    }
    // A copy, because ids of new wires that the update empties are dropped from it.
    std::vector<int64_t> new_wires = wire_ids;
    std::vector<Change> kept{};
    for (const Change& change : board_update_wires(schematic)) {
        // Say wires 5 and 6 are new and the update reports a path change on 5, a deletion of 6 and
        // a path change on 2. Then 5 is recorded once as an addition, 6 leaves no trace, and only
        // the change to 2 is kept.
        bool is_new = std::find(new_wires.begin(), new_wires.end(), change.wire_id) != new_wires.end();
        if (change.kind == ChangeKind::wire_del && is_new) forget_new_wire(new_wires, change.wire_id);
        if (!is_new) kept.push_back(change);
        // Each reported deletion is carried out here, for new and older wires alike.
        if (change.kind == ChangeKind::wire_del) board_delete_wire(schematic, change.wire_id);
    }
    // Read after the loop, so the addition records the wire as the update left it; this is why
    // changes to new wires need no entry of their own.
    for (int64_t id : new_wires) changes.push_back(make_wire_add(id, get_wire(schematic, id)));
    changes.insert(changes.end(), kept.begin(), kept.end());
    return changes;
}

void board_undo(Schematic& schematic, const UndoStep& step) {
    // Runs from the newest change to the oldest. Every removal in the step is done before anything
    // is put back, so a returning component or wire doesn't meet one that the same step is about
    // to remove.
    for (auto change = step.rbegin(); change != step.rend(); ++change) remove_for_undo(schematic, *change);
    for (auto change = step.rbegin(); change != step.rend(); ++change) recreate_for_undo(schematic, *change);
}

void board_redo(Schematic& schematic, const UndoStep& step) {
    // Goes in recorded order, again with all removals first, so a replaced component is gone
    // before its successor returns.
    for (const Change& change : step) remove_for_redo(schematic, change);
    for (const Change& change : step) recreate_for_redo(schematic, change);
}

}  // namespace korvella
