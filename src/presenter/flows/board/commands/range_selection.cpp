/*
 * Rebuilds the live selection tables from their stashed copies, then adds or removes what the
 * rectangle covers. stash_selection has to run before the first select_range or deselect_range of
 * a drag, since both begin by overwriting the live tables with the stash; without it they would
 * bring back an older selection.
 */
#include "presenter/flows/board/commands/range_selection.hpp"

#include <algorithm>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/editing_commands.hpp"
#include "model/board/wire_editing.hpp"

namespace korvella {

namespace {

void restore_stashed_selection() {
    selected_components = prev_selected_components;
    selected_wires = prev_selected_wires;
}

}  // namespace

// With corners (5,2) and (1,4) the ranges become x 1 to 5 and y 2 to 4, so (1,3) is inside and
// (0,3) is not.
bool is_between(Point point, Point a, Point b) {
    return std::min(a.x, b.x) <= point.x && point.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= point.y &&
           point.y <= std::max(a.y, b.y);
}

Point get_selection_test_point(const Component& component) {
    if (component.kind != com_custom) return component.position;
    const Point centre = share_prototype(component)->draw_offsets[1];
    // The mask keeps just the quarter turns of the rotation value. An unturned component at (10,4)
    // with centre offset (3,0) is tested at (13,4).
    return component.position + rotate(centre, component.rotation & QUARTER_TURNS_MASK);
}

void stash_selection() {
    prev_selected_components = selected_components;
    prev_selected_wires = selected_wires;
}

void select_range(ModelContext& model_ctx, Point a, Point b) {
    restore_stashed_selection();
    const Schematic& schematic = model_ctx.schematic;
    for (size_t id = 0; id < schematic.components.size(); ++id) {
        const Component& component = schematic.components[id];
        // The kind is checked first, so no test point, and for a custom component no prototype, is
        // fetched for kinds that cannot be selected.
        if (!is_selectable(component.kind) || !is_between(get_selection_test_point(component), a, b)) continue;
        select_component(int64_t(id), component);
    }
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = read_wire(schematic, id);
        if (is_tombstone(wire)) continue;
        select_wire_ends(model_ctx, id, is_between(get_start(wire.path), a, b),
                         is_between(get_finish(wire.path), a, b));
    }
}

void deselect_range(ModelContext& model_ctx, Point a, Point b) {
    restore_stashed_selection();
    const Schematic& schematic = model_ctx.schematic;
    std::erase_if(selected_components, [&](const auto& entry) {
        return is_between(get_selection_test_point(get_component(schematic, entry.first)), a, b);
    });
    // The loop has no step of its own because erase invalidates the current iterator and returns
    // the next one.
    for (auto entry = selected_wires.begin(); entry != selected_wires.end();) {
        const Wire& wire = read_wire(schematic, entry->first);
        WireSelection kept = entry->second;
        bool changed = false;
        if (is_between(get_start(wire.path), a, b)) {
            changed = changed || kept.start_selected;
            kept.start_selected = false;
        }
        if (is_between(get_finish(wire.path), a, b)) {
            changed = changed || kept.finish_selected;
            kept.finish_selected = false;
        }
        // If both ends were selected and only the start is covered, the entry stays with its
        // finish; if only the start was selected, the whole entry goes.
        if (!kept.start_selected && !kept.finish_selected) {
            entry = selected_wires.erase(entry);
            continue;
        }
        if (changed) {
            entry->second = kept;
            drag_move_original_wire_paths[entry->first] = wire.path;
        }
        ++entry;
    }
}

}  // namespace korvella
