#include "model/simulation/ordering/flattening.hpp"

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/custom_design.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/model_state.hpp"
#include "model/core/path.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"
#include "model/simulation/ordering/port_chains.hpp"
#include "model/simulation/ordering/wire_pins.hpp"

namespace korvella {

namespace {

struct FlattenWalk {
    std::unordered_set<PermanentId> expanded_customs{};
    std::unordered_map<int64_t, bool> holds_itself{};  // by custom id
};

// What the expansion needs of the custom record; copied, because appending parts moves the list.
struct Instance {
    PermanentId id{};     // the record's permanent id: the layer of its parts
    PermanentId layer{};  // the record's own layer
    PermanentId top_level_id{};
    Point position{};
    uint8_t rotation = 0;
    int64_t custom_id = 0;
    std::map<PermanentId, Bits> explicit_word_sizes{};
};

Instance instance_of(const Component& record) {
    return {record.permanent_id, record.parent_permanent_id, record.top_level_permanent_id,    record.position,
            record.rotation,     record.custom_id,           record.custom_explicit_word_sizes};
}

// The board's components carry the fields the last answer wrote into them; the pass starts them afresh,
// so an ordering never depends on the one before (a late copy would otherwise keep an old state slot).
void start_afresh(Component& component) {
    component.linked_indexes.clear();
    component.calculated_delay = 0;
    component.calculated_gate = 0;
    component.parent_ram_id = 0;
    component.memory = ValueStructure{};
    component.connected_port_data.clear();
    component.port_index_on_ram = 0;
    // A custom on the board is its own top-level instance; parts already carry theirs.
    if (component.kind == com_custom && component.top_level_permanent_id == NO_ID) {
        component.top_level_permanent_id = component.permanent_id;
    }
}

void file_component(OrderingState& state, int64_t index) {
    set_key(state.component_index_by_id, component_at(state, index).permanent_id, index);
    register_port_anchors(state, index);
}

std::vector<int64_t> nested_custom_ids(OrderingState& state, int64_t custom_id) {
    std::vector<int64_t> ids{};
    for (const Component& part : custom_prototype(state, custom_id).schematic.components) {
        if (part.kind == com_custom) ids.push_back(part.custom_id);
    }
    return ids;
}

// The matching pin on the custom's outline, on the board of the record.
Point3 outer_point(const Instance& instance, Point part_position) {
    return p3(instance.layer, rotate(get_custom_position(part_position), instance.rotation) + instance.position);
}

void add_input_buffer(OrderingState& state, const Instance& instance, const Component& part) {
    const Pin& inner_pin = catalogue_entry(com_cc_input).output_pins.at(0);
    const Point3 inner = p3(instance.id, get_position(part.position, inner_pin, part.rotation));
    Component buffer{};
    buffer.kind = com_cc_input_buffer;
    buffer.word_size = part.word_size;
    buffer.top_level_permanent_id = instance.top_level_id;
    state.components.push_back(buffer);
    const auto buffer_index = static_cast<int64_t>(state.components.size()) - 1;
    set_point(state.pin_at, inner, ClusterPin{buffer_index, 0, false});
    set_point(state.pin_at, outer_point(instance, part.position), ClusterPin{buffer_index, 0, true});
}

void add_bridge_wire(OrderingState& state, const Instance& instance, const Component& part) {
    const Pin& inner_pin = catalogue_entry(com_cc_output).early_input_pins.at(0);
    const Point3 inner = p3(instance.id, get_position(part.position, inner_pin, part.rotation));
    const Point3 outer = outer_point(instance, part.position);
    Wire bridge{};
    bridge.path = teleport_path(inner.point, outer.point);
    bridge.value_index = NO_ALLOC;
    // The bridge belongs to the custom like its inner wires, so a critical path inside it stays inside it.
    bridge.custom_parent_id = instance.top_level_id;
    state.wires.push_back(bridge);
    add_wire_pins(state, static_cast<int64_t>(state.wires.size()) - 1, inner, outer);
}

void add_custom_wires(OrderingState& state, const Instance& instance, const Prototype& prototype) {
    for (const Wire& stored : prototype.schematic.wires) {
        if (is_tombstone(stored)) continue;
        Wire wire = stored;
        wire.custom_parent_id = instance.top_level_id;
        state.wires.push_back(wire);
        add_wire_pins(state, static_cast<int64_t>(state.wires.size()) - 1, p3(instance.id, get_start(wire.path)),
                      p3(instance.id, get_finish(wire.path)));
    }
}

Component part_copy(const Instance& instance, const Prototype& prototype, const Component& stored) {
    Component part = stored;
    if (part.kind == com_static_value) {
        auto width = instance.explicit_word_sizes.find(part.permanent_id);
        if (width != instance.explicit_word_sizes.end()) {
            part.settings.push_back(static_cast<uint64_t>(width->second.amount));
        }
    }
    // Every instance of one custom shares the memory file of its RAM.
    if (part.kind == com_ram) {
        part.inlined_ram_custom_path = global_save_base_path + "/schematics/foundry/" + prototype.name.default_text +
                                       "/" + to_text(stored.permanent_id) + ".bin";
    }
    part.permanent_id = mix(instance.id, stored.permanent_id);
    part.parent_permanent_id = instance.id;
    part.top_level_permanent_id = instance.top_level_id;
    return part;
}

void add_parts(OrderingState& state, const Instance& instance, const Prototype& prototype) {
    for (const Component& stored : prototype.schematic.components) {
        if (stored.kind == com_none) continue;
        const Component part = part_copy(instance, prototype, stored);
        if (part.kind == com_cc_input) {
            add_input_buffer(state, instance, part);
        } else if (part.kind == com_cc_output) {
            add_bridge_wire(state, instance, part);
        } else {
            state.components.push_back(part);
        }
    }
}

bool fits_cap(const OrderingState& state, const Prototype& prototype) {
    const size_t parts = prototype.schematic.components.size() + prototype.schematic.wires.size();
    return state.components.size() + state.wires.size() + parts <= static_cast<size_t>(state.max_flattened_parts);
}

void note_recursive(PreorderResult& result, int64_t index) {
    if (result.recursive_custom == 0) result.recursive_custom = index;
}

void note_too_large(const OrderingState& state, PreorderResult& result) {
    if (!result.build_error.empty()) return;
    result.build_error = translate(TEXT_TOO_MANY_FLATTENED_PARTS, {{"max", std::to_string(state.max_flattened_parts)}});
}

// Whether the custom holds an instance of itself, directly or through other customs; asked once per custom.
bool holds_itself(OrderingState& state, FlattenWalk& walk, int64_t custom_id) {
    auto known = walk.holds_itself.find(custom_id);
    if (known != walk.holds_itself.end()) return known->second;
    std::vector<int64_t> pending = nested_custom_ids(state, custom_id);
    std::unordered_set<int64_t> seen{};
    bool found = false;
    while (!pending.empty() && !found) {
        const int64_t nested = pending.back();
        pending.pop_back();
        found = nested == custom_id;
        if (found || !seen.insert(nested).second) continue;
        for (int64_t deeper : nested_custom_ids(state, nested)) pending.push_back(deeper);
    }
    walk.holds_itself[custom_id] = found;
    return found;
}

void expand_custom(OrderingState& state, FlattenWalk& walk, PreorderResult& result, int64_t index) {
    const Instance instance = instance_of(component_at(state, index));
    if (walk.expanded_customs.contains(instance.id) || holds_itself(state, walk, instance.custom_id)) {
        note_recursive(result, index);
        return;
    }
    const Prototype& prototype = custom_prototype(state, instance.custom_id);
    if (!fits_cap(state, prototype)) {
        note_too_large(state, result);
        return;
    }
    walk.expanded_customs.insert(instance.id);
    add_custom_wires(state, instance, prototype);
    state.custom_index_by_id[instance.id] = index;
    add_parts(state, instance, prototype);
}

}  // namespace

// The id table is probed at random and is larger than the caches at large boards: the ids a few components
// ahead are asked for.
constexpr size_t IDS_AHEAD = 8;

void flatten_customs(OrderingState& state, PreorderResult& result) {
    FlattenWalk walk{};
    reserve_keys(state.component_index_by_id, state.components.size());
    // Each board component is its own: they are started afresh side by side, the parts appended below in turn.
    const size_t board_components = state.components.size();
    run_ranges(range_count(state.threads, board_components), board_components, [&](size_t, size_t from, size_t to) {
        for (size_t index = from; index < to; ++index) start_afresh(state.components[index]);
    });
    // Appended parts are walked too, so nested customs expand in turn.
    for (int64_t index = 0; index < static_cast<int64_t>(state.components.size()); ++index) {
        const size_t ahead = static_cast<size_t>(index) + IDS_AHEAD;
        if (ahead < state.components.size()) {
            prefetch_key(state.component_index_by_id, state.components[ahead].permanent_id);
        }
        if (static_cast<size_t>(index) >= board_components) start_afresh(component_at(state, index));
        file_component(state, index);
        if (component_at(state, index).kind == com_custom) expand_custom(state, walk, result, index);
    }
}

}  // namespace korvella
