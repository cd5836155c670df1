/*
 * Edits the loaded schematic in place and gathers a Change for each recorded edit, then hands the
 * gathered list to add_undo_changes in a single call, so that one undo covers the whole command.
 * Old values are copied or read before the slot is overwritten or deleted, because the undo record
 * is built from them. The wire commands find their wires with wires_through, and add_network
 * widens that set along shared end points.
 */
#include "model/game/utilities/board_commands.hpp"

#include <set>
#include <unordered_map>
#include <unordered_set>

#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/placing.hpp"
#include "model/board/undo_history.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

namespace {

// The inputs numbered after a deleted level input move down by its count, each as a change of its own.
void lower_global_inputs(Schematic& schematic, const Component& deleted, std::vector<Change>& changes) {
    const uint16_t count = get_builtin_prototype(deleted.kind).global_input_count;
    if (count == 0) return;
    for (size_t id = 0; id < schematic.components.size(); ++id) {
        Component& component = schematic.components[id];
        // Skips the deleted component too, which is still on the board at this point and compares
        // equal to itself. With a count of 1 and a deleted start of 2, starts 3 and 4 become 2 and
        // 3, while 0, 1 and 2 stay.
        if (component.global_input_start <= deleted.global_input_start) continue;
        // A copy, because `component` is a reference to the live slot and the change needs the
        // values from before the next line.
        const Component before = component;
        component.global_input_start = static_cast<uint16_t>(component.global_input_start - count);
        note_component(schematic.journal, int64_t(id));
        changes.push_back(make_component_change(int64_t(id), before, int64_t(id), component));
    }
}

// Adds every live wire joined to the hit ones through their end points, however many wires away.
void add_network(const Schematic& schematic, std::set<int64_t>& hit) {
    // Maps each end point to the wires that end there, so the walk below looks neighbours up
    // instead of scanning the wire list again for each point.
    std::unordered_map<Point, std::vector<int64_t>> wires_at_end{};
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = read_wire(schematic, id);
        if (is_tombstone(wire)) continue;
        wires_at_end[get_start(wire.path)].push_back(id);
        // A wire that finishes where it starts is entered once, not twice under the same point.
        if (get_finish(wire.path) != get_start(wire.path)) wires_at_end[get_finish(wire.path)].push_back(id);
    }
    std::unordered_set<Point> reached{};
    std::vector<Point> pending{};
    // Queues those ends of a wire that were not met before. The `reached` set is what lets the
    // walk finish when wires form a loop.
    auto reach = [&](int64_t id) {
        const Wire& wire = read_wire(schematic, id);
        for (Point end : {get_start(wire.path), get_finish(wire.path)}) {
            if (reached.insert(end).second) pending.push_back(end);
        }
    };
    for (int64_t id : hit) reach(id);
    while (!pending.empty()) {
        const Point end = pending.back();
        pending.pop_back();
        auto joined = wires_at_end.find(end);
        if (joined == wires_at_end.end()) continue;
        // Only shared end points join wires. With A from (0,0) to (2,0), B from (2,0) to (5,0) and
        // C from (3,0) to (3,4), a hit on A adds B through (2,0), but C starts in the middle of B
        // and stays out.
        for (int64_t id : joined->second) {
            if (hit.insert(id).second) reach(id);
        }
    }
}

}  // namespace

// Tests each live wire in the list against the point. Several wires may match, and the ordered set
// lets pipette_wire take the lowest id with begin().
std::set<int64_t> wires_through(const Schematic& schematic, Point point) {
    std::set<int64_t> hit{};
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = read_wire(schematic, id);
        if (!is_tombstone(wire) && in(point, wire.path)) hit.insert(id);
    }
    return hit;
}

bool try_delete(ModelContext& model_ctx, const std::vector<int64_t>& component_ids,
                const std::vector<int64_t>& wire_ids) {
    Schematic& schematic = model_ctx.schematic;
    std::vector<Change> changes{};
    for (int64_t id : component_ids) {
        // Read afresh for each id, since an earlier deletion in this loop may have lowered its
        // number. With one-wide inputs 0 to 3, deleting 1 turns 2 and 3 into 1 and 2; deleting the
        // former 2 then starts from 1 and lowers the last input to 1.
        const Component component = get_component(schematic, id);
        if (component.kind == com_none || (component.is_immutable && !dev_mode)) continue;
        // The after side is id 0 with a default Component, as nothing takes the deleted one's
        // place.
        changes.push_back(make_component_change(id, component, 0, Component{}));
        lower_global_inputs(schematic, component, changes);
        board_delete_component(schematic, id);
    }
    for (int64_t id : wire_ids) {
        Wire wire = get_wire(schematic, id);
        if (is_tombstone(wire)) continue;
        changes.push_back(make_wire_del(id, wire.path, wire.color, wire.comment));
        board_delete_wire(schematic, id);
    }
    // A call that deleted nothing adds no undo step.
    if (changes.empty()) return false;
    add_undo_changes(changes);
    return true;
}

void color_wire_point(ModelContext& model_ctx, Point point, uint8_t color, bool whole_network) {
    Schematic& schematic = model_ctx.schematic;
    std::set<int64_t> hit = wires_through(schematic, point);
    if (whole_network) add_network(schematic, hit);
    std::vector<Change> changes{};
    for (int64_t id : hit) {
        // The old colour has to be read before set_wire_color replaces it.
        changes.push_back(make_wire_color(id, read_wire(schematic, id).color, color));
        set_wire_color(schematic, id, color);
    }
    add_undo_changes(changes);
}

uint8_t pipette_wire(const ModelContext& model_ctx, Point point) {
    std::set<int64_t> hit = wires_through(model_ctx.schematic, point);
    return hit.empty() ? 0 : read_wire(model_ctx.schematic, *hit.begin()).color;
}

bool set_component_size(ModelContext& model_ctx, int64_t component_id) {
    Component& component = component_slot(model_ctx.schematic, component_id);
    if (component.kind == com_static_value || component.kind == com_static_eval) {
        component.word_size = current_word_size;
        return true;
    }
    const SizeKind size_kind = share_prototype(component)->size_kind;
    if (size_kind != sk_word && size_kind != sk_word_explicit) return false;
    if (component.is_immutable && !dev_mode) return false;
    const Bits size = get_clamped_word_size(component.kind, current_word_size, false);
    // `component` refers to the board's own slot, so the old state is copied before both sizes are
    // written. The change carries the same id on both sides because the component stays in its
    // slot.
    const Component before = component;
    component.word_size = size;
    component.computed_word_size = size;
    std::vector<Change> changes{make_component_change(component_id, before, component_id, component)};
    add_undo_changes(changes);
    return true;
}

}  // namespace korvella
