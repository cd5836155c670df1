#include "model/simulation/ordering/nets.hpp"

#include <cstddef>
#include <utility>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/core/checked_math.hpp"
#include "model/simulation/ordering/wire_pins.hpp"

namespace korvella {

namespace {

void add_late_copy(OrderingState& state, int64_t index) {
    Component copy = component_at(state, index);
    copy.is_late_version = true;
    copy.other_version = index;
    copy.outputs.clear();
    copy.permanent_id = inverse(copy.permanent_id);
    state.components.push_back(copy);
    component_at(state, index).other_version = static_cast<int64_t>(state.components.size()) - 1;
}

// Where pins of different components coincide, the last one registered wins.
void register_pins(OrderingState& state, int64_t index, const std::vector<Pin>& pins, bool is_input) {
    const Component& component = component_at(state, index);
    for (size_t k = 0; k < pins.size(); ++k) {
        set_point(state.pin_at, component_point(component, pins[k].position),
                  ClusterPin{index, static_cast<int64_t>(k), is_input});
    }
}

// The pin table is far larger than the caches at large boards: the pins a few components ahead are asked for.
constexpr size_t PINS_AHEAD = 8;

void prefetch_pins(const OrderingState& state, const Component& component, const std::vector<Pin>& pins) {
    for (const Pin& pin : pins) prefetch_point(state.pin_at, component_point(component, pin.position));
}

void prefetch_pins_of(const OrderingState& state, size_t index) {
    if (index >= state.components.size()) return;
    const Component& component = state.components[index];
    const Prototype& entry = catalogue_entry(component.kind);
    prefetch_pins(state, component, component.is_late_version ? entry.late_input_pins : entry.early_input_pins);
    if (!component.is_late_version) prefetch_pins(state, component, entry.output_pins);
}

// A custom's catalogue entry has no pins: its own pins are never registered, its parts carry its behaviour.
void add_late_copy_and_pins(OrderingState& state, int64_t index) {
    const Prototype& entry = catalogue_entry(component_at(state, index).kind);
    const bool is_late = component_at(state, index).is_late_version;
    if (!is_late && !entry.late_input_pins.empty()) add_late_copy(state, index);
    register_pins(state, index, is_late ? entry.late_input_pins : entry.early_input_pins, true);
    if (!is_late) register_pins(state, index, entry.output_pins, false);
}

void start_cluster(OrderingState& state, size_t entry, std::vector<char>& visited_wires) {
    state.cluster_drivers.clear();
    state.current_cluster_mark = static_cast<int64_t>(entry);
    // The lists of the net being built keep their room from one net to the next; a kept net is copied to the
    // end of the net lists, and a dropped one allocates nothing.
    const PointWires& first = wires_at_entry(state, entry).wires;
    state.current_cluster.wires.assign(first.begin(), first.end());
    state.current_cluster.pins.clear();
    state.current_cluster.pin_entries.clear();
    for (int64_t wire : state.current_cluster.wires) visited_wires[static_cast<size_t>(wire)] = 1;
}

void take_new_wires_at(OrderingState& state, size_t entry, std::vector<char>& visited_wires) {
    for (int64_t wire : wires_at_entry(state, entry).wires) {
        if (visited_wires[static_cast<size_t>(wire)]) continue;
        visited_wires[static_cast<size_t>(wire)] = 1;
        state.current_cluster.wires.push_back(wire);
    }
}

// Breadth first over the wires joined to the ones the cluster started with.
void gather_cluster(OrderingState& state, std::vector<char>& visited_wires) {
    for (size_t k = 0; k < state.current_cluster.wires.size(); ++k) {
        const WireEnds ends = get_wire_ends(state, state.current_cluster.wires[k]);
        connect(state, ends.start_entry);
        connect(state, ends.finish_entry);
        take_new_wires_at(state, ends.start_entry, visited_wires);
        take_new_wires_at(state, ends.finish_entry, visited_wires);
    }
}

std::vector<int64_t>& pin_clusters(OrderingState& state, const ClusterPin& pin) {
    std::vector<std::vector<int64_t>>& lists = pin.is_input ? state.input_clusters : state.output_clusters;
    check_index(pin.component_index, lists.size(), "component");
    return lists[static_cast<size_t>(pin.component_index)];
}

// A net without a driver is dropped: its input pins stay on cluster 0.
void keep_cluster(OrderingState& state) {
    // A net of more than 32,767 drivers does not fit the count; the run ends with an overflow error.
    const auto input_count = checked_narrow<int16_t>(state.cluster_drivers.size());
    if (input_count == 0) return;
    const auto cluster_index = static_cast<int64_t>(state.clusters.size());
    const NetInProgress& net = state.current_cluster;
    for (const ClusterPin& pin : net.pins) {
        std::vector<int64_t>& clusters = pin_clusters(state, pin);
        check_index(pin.pin_index, clusters.size(), "pin");
        clusters[static_cast<size_t>(pin.pin_index)] = cluster_index;
    }
    state.clusters.push_back(Cluster{.first_wire = state.net_wires.size(),
                                     .wire_count = net.wires.size(),
                                     .input_count = input_count,
                                     .first_pin = state.net_pins.size(),
                                     .pin_count = net.pins.size(),
                                     .driver = -1});
    state.net_wires.insert(state.net_wires.end(), net.wires.begin(), net.wires.end());
    state.net_pins.insert(state.net_pins.end(), net.pins.begin(), net.pins.end());
    state.net_pin_entries.insert(state.net_pin_entries.end(), net.pin_entries.begin(), net.pin_entries.end());
}

void size_pin_lists_of(OrderingState& state, size_t index, const Prototype& prototype) {
    Component& component = state.components[index];
    if (component.is_late_version) {
        state.input_clusters[index].assign(prototype.late_input_pins.size(), 0);
        component.inputs.assign(prototype.late_input_pins.size(), ValueStructure{});
        component.outputs.clear();
        return;
    }
    state.input_clusters[index].assign(prototype.early_input_pins.size(), 0);
    state.output_clusters[index].assign(prototype.output_pins.size(), 0);
    component.inputs.assign(prototype.early_input_pins.size(), ValueStructure{});
    component.outputs.assign(prototype.output_pins.size(), ValueStructure{});
}

}  // namespace

size_t count_late_copies(const std::vector<Component>& components) {
    size_t copies = 0;
    for (const Component& component : components) {
        copies += !component.is_late_version && !catalogue_entry(component.kind).late_input_pins.empty();
    }
    return copies;
}

void add_late_copies_and_pins(OrderingState& state) {
    // Room for every late copy up front: growing the list would move every component once more.
    state.components.reserve(state.components.size() + count_late_copies(state.components));
    reserve_points(state.pin_at, state.components.size() * 3);
    for (int64_t index = 0; index < static_cast<int64_t>(state.components.size()); ++index) {
        prefetch_pins_of(state, static_cast<size_t>(index) + PINS_AHEAD);
        add_late_copy_and_pins(state, index);
    }
}

// One thread: the pass is the components' allocations, which measured no faster on several.
void size_pin_lists(OrderingState& state) {
    state.input_clusters.assign(state.components.size(), {});
    state.output_clusters.assign(state.components.size(), {});
    for (size_t index = 0; index < state.components.size(); ++index) {
        size_pin_lists_of(state, index, component_prototype(state, state.components[index]));
    }
}

void build_clusters(OrderingState& state) {
    resolve_point_pins(state);
    state.clusters = {Cluster{.driver = -1}};
    state.clusters.reserve(state.wires_at.entries.size() + 1);  // each net starts at a point of its own
    state.net_wires.clear();
    state.net_wires.reserve(state.wires.size());  // a wire lies in one net at most
    state.net_pins.clear();
    state.net_pins.reserve(state.wires_at.entries.size());  // a point holds one pin at most
    state.net_pin_entries.clear();
    state.net_pin_entries.reserve(state.wires_at.entries.size());
    state.driver_marks.assign(state.components.size(), -1);
    std::vector<char> visited_wires(state.wires.size(), 0);
    for (size_t entry = 0; entry < state.wires_at.entries.size(); ++entry) {
        if (visited_wires[static_cast<size_t>(state.wires_at.entries[entry].wires.front())]) continue;
        start_cluster(state, entry, visited_wires);
        gather_cluster(state, visited_wires);
        keep_cluster(state);
    }
}

void collect_cluster_readers(OrderingState& state) {
    state.cluster_readers.assign(state.clusters.size(), {});
    // Counted first, so each list is allocated once at its size.
    std::vector<size_t> readers(state.clusters.size(), 0);
    for (const std::vector<int64_t>& clusters : state.input_clusters) {
        for (int64_t cluster : clusters) {
            if (cluster != 0) readers[static_cast<size_t>(cluster)] += 1;
        }
    }
    for (size_t cluster = 0; cluster < readers.size(); ++cluster)
        state.cluster_readers[cluster].reserve(readers[cluster]);
    for (size_t index = 0; index < state.input_clusters.size(); ++index) {
        for (int64_t cluster : state.input_clusters[index]) {
            if (cluster == 0) continue;
            state.cluster_readers[static_cast<size_t>(cluster)].push_back(static_cast<int64_t>(index));
        }
    }
}

}  // namespace korvella
