#include "model/simulation/ordering/nets.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <numeric>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"
#include "model/simulation/ordering/wire_pins.hpp"

namespace korvella {

namespace {

// The late copy of the component at `index`, to be placed at `copy_index`.
void make_late_copy(OrderingState& state, int64_t index, int64_t copy_index) {
    Component& copy = component_at(state, copy_index);
    copy = component_at(state, index);
    copy.is_late_version = true;
    copy.other_version = index;
    copy.outputs.clear();
    copy.permanent_id = inverse(copy.permanent_id);
    component_at(state, index).other_version = copy_index;
}

bool has_late_copy(const Component& component) {
    return !component.is_late_version && !catalogue_entry(component.kind).late_input_pins.empty();
}

// Each late copy lies after every component, in the order of their early versions; the copies are made in ranges
// of early versions once their places are known.
void add_late_copies(OrderingState& state) {
    const size_t originals = state.components.size();
    std::vector<int64_t> copies{};
    for (size_t index = 0; index < originals; ++index) {
        if (has_late_copy(state.components[index])) copies.push_back(static_cast<int64_t>(index));
    }
    // Room for them all at once: growing the list twice would move every component once more.
    state.components.reserve(originals + copies.size());
    state.components.resize(originals + copies.size());
    run_ranges(range_count(state.threads, copies.size()), copies.size(), [&](size_t, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) make_late_copy(state, copies[k], static_cast<int64_t>(originals + k));
    });
}

// A pin found on a wire end, and where it stands in registration order (components in turn, each its inputs
// and then its outputs): where pins of different components coincide, the last one registered wins.
struct FoundPin {
    size_t entry = 0;
    uint64_t rank = 0;
    ClusterPin pin{};
};

constexpr unsigned PIN_RANK_BITS = 16;
constexpr int64_t MAX_RANKED_PINS = int64_t{1} << (PIN_RANK_BITS - 1);

uint64_t pin_rank(int64_t index, size_t pin, bool is_input) {
    return (static_cast<uint64_t>(index) << PIN_RANK_BITS) | (is_input ? 0u : uint64_t{MAX_RANKED_PINS}) | pin;
}

// Only a pin on a wire end joins a net: each pin is looked up among the points where wires end.
void find_pins(const OrderingState& state, int64_t index, const std::vector<Pin>& pins, bool is_input,
               std::vector<FoundPin>& found) {
    const Component& component = component_at(state, index);
    KV_CHECK(static_cast<int64_t>(pins.size()) <= MAX_RANKED_PINS, "a component has fewer pins than a rank holds");
    for (size_t k = 0; k < pins.size(); ++k) {
        const PointEntry* entry = find_point(state.wires_at.entry_of, component_point(component, pins[k].position));
        if (entry == nullptr) continue;
        found.push_back({*entry, pin_rank(index, k, is_input), ClusterPin{index, static_cast<int64_t>(k), is_input}});
    }
}

// The point table is far larger than the caches at large boards: the pins a few components ahead are asked for.
constexpr size_t PINS_AHEAD = 8;

void prefetch_pins(const OrderingState& state, const Component& component, const std::vector<Pin>& pins) {
    for (const Pin& pin : pins) prefetch_point(state.wires_at.entry_of, component_point(component, pin.position));
}

// A custom's catalogue entry has no pins: its own pins are never registered, its parts carry its behaviour.
void find_pins_of(const OrderingState& state, size_t index, std::vector<FoundPin>& found) {
    const Component& component = state.components[index];
    const Prototype& entry = catalogue_entry(component.kind);
    if (component.is_late_version) {
        find_pins(state, static_cast<int64_t>(index), entry.late_input_pins, true, found);
        return;
    }
    find_pins(state, static_cast<int64_t>(index), entry.early_input_pins, true, found);
    find_pins(state, static_cast<int64_t>(index), entry.output_pins, false, found);
}

void prefetch_pins_of(const OrderingState& state, size_t index) {
    if (index >= state.components.size()) return;
    const Component& component = state.components[index];
    const Prototype& entry = catalogue_entry(component.kind);
    prefetch_pins(state, component, component.is_late_version ? entry.late_input_pins : entry.early_input_pins);
    if (!component.is_late_version) prefetch_pins(state, component, entry.output_pins);
}

// Ranges of components look their pins up side by side; each point then takes the pin of highest rank, the one
// a single thread registering them in turn would have left there.
void register_pins(OrderingState& state) {
    const size_t count = state.components.size();
    const size_t ranges = range_count(state.threads, count);
    std::vector<std::vector<FoundPin>> found(ranges);
    std::vector<std::atomic<uint64_t>> winners(state.wires_at.entries.size());
    run_ranges(ranges, count, [&](size_t range, size_t from, size_t to) {
        std::vector<FoundPin> own{};
        for (size_t index = from; index < to; ++index) {
            if (index + PINS_AHEAD < to) prefetch_pins_of(state, index + PINS_AHEAD);
            find_pins_of(state, index, own);
        }
        for (const FoundPin& pin : own) {
            // Ranks start above 0: component 0's first input is rank 0, and no pin is the same as none.
            const uint64_t rank = pin.rank + 1;
            uint64_t held = winners[pin.entry].load(std::memory_order_relaxed);
            while (held < rank && !winners[pin.entry].compare_exchange_weak(held, rank, std::memory_order_relaxed)) {
            }
        }
        found[range] = std::move(own);
    });
    run_ranges(ranges, ranges, [&](size_t, size_t from, size_t to) {
        for (size_t range = from; range < to; ++range) {
            for (const FoundPin& pin : found[range]) {
                if (winners[pin.entry].load(std::memory_order_relaxed) != pin.rank + 1) continue;
                WiresAtEntry& point = state.wires_at.entries[pin.entry];
                point.has_pin = true;
                point.pin = pin.pin;
            }
        }
    });
}

// The first point of every net, in point order: the nets are numbered in that order, and each is first met at
// its lowest point. Joining the two ends of every wire finds them without walking a net.
std::vector<size_t> find_net_starts(const OrderingState& state) {
    const size_t count = state.wires_at.entries.size();
    // Each point's link toward the lowest point of its net; a net's lowest point links to itself.
    std::vector<size_t> lowest(count);
    std::iota(lowest.begin(), lowest.end(), size_t{0});
    const auto root = [&lowest](size_t entry) {
        while (lowest[entry] != entry) {
            lowest[entry] = lowest[lowest[entry]];
            entry = lowest[entry];
        }
        return entry;
    };
    for (const std::optional<WireEnds>& ends : state.wire_ends) {
        if (!ends) continue;
        const size_t start = root(ends->start_entry);
        const size_t finish = root(ends->finish_entry);
        if (start < finish) {
            lowest[finish] = start;
        } else {
            lowest[start] = finish;
        }
    }
    std::vector<size_t> starts{};
    for (size_t entry = 0; entry < count; ++entry) {
        if (lowest[entry] == entry) starts.push_back(entry);
    }
    return starts;
}

void start_net(OrderingState& state, NetInProgress& net, size_t entry, std::vector<char>& visited_wires) {
    net.mark = static_cast<int64_t>(entry);
    net.drivers.clear();
    const PointWires& first = wires_at_entry(state, entry).wires;
    net.wires.assign(first.begin(), first.end());
    net.pins.clear();
    net.pin_entries.clear();
    for (int64_t wire : net.wires) visited_wires[static_cast<size_t>(wire)] = 1;
}

void take_new_wires_at(const OrderingState& state, NetInProgress& net, size_t entry,
                       std::vector<char>& visited_wires) {
    for (int64_t wire : wires_at_entry(state, entry).wires) {
        if (visited_wires[static_cast<size_t>(wire)]) continue;
        visited_wires[static_cast<size_t>(wire)] = 1;
        net.wires.push_back(wire);
    }
}

// Breadth first over the wires joined to the ones the net started with. Each point's wires are looked at once,
// so a point where thousands of wires meet (a fan-out) costs its wires once, not once per wire.
void gather_net(OrderingState& state, NetInProgress& net, std::vector<char>& visited_wires) {
    for (size_t k = 0; k < net.wires.size(); ++k) {
        const WireEnds ends = get_wire_ends(state, net.wires[k]);
        if (connect(state, net, ends.start_entry)) take_new_wires_at(state, net, ends.start_entry, visited_wires);
        if (connect(state, net, ends.finish_entry)) take_new_wires_at(state, net, ends.finish_entry, visited_wires);
    }
}

std::span<int64_t> pin_clusters(OrderingState& state, const ClusterPin& pin) {
    IndexLists& lists = pin.is_input ? state.input_clusters : state.output_clusters;
    check_index(pin.component_index, list_count(lists), "component");
    return list_at(lists, static_cast<size_t>(pin.component_index));
}

// The nets one range of net starts found, net after net, with their wires and pins; the clusters' first wire
// and first pin are places in these lists until they are filed.
struct FoundNets {
    std::vector<Cluster> clusters{};
    std::vector<int64_t> wires{};
    std::vector<ClusterPin> pins{};
    std::vector<size_t> pin_entries{};
};

// A net without a driver is dropped: its input pins stay on cluster 0. Every check of the filing is made here,
// so that a run that fails stops at the first net that fails, as the nets are numbered.
void keep_net(OrderingState& state, const NetInProgress& net, FoundNets& found) {
    // A net of more than 32,767 drivers does not fit the count; the run ends with an overflow error.
    const auto input_count = checked_narrow<int16_t>(net.drivers.size());
    if (input_count == 0) return;
    for (const ClusterPin& pin : net.pins) check_index(pin.pin_index, pin_clusters(state, pin).size(), "pin");
    found.clusters.push_back(Cluster{.first_wire = found.wires.size(),
                                     .wire_count = net.wires.size(),
                                     .input_count = input_count,
                                     .first_pin = found.pins.size(),
                                     .pin_count = net.pins.size(),
                                     .driver = -1});
    found.wires.insert(found.wires.end(), net.wires.begin(), net.wires.end());
    found.pins.insert(found.pins.end(), net.pins.begin(), net.pins.end());
    found.pin_entries.insert(found.pin_entries.end(), net.pin_entries.begin(), net.pin_entries.end());
}

std::span<const ClusterPin> cluster_pins_in(const FoundNets& found, const Cluster& cluster) {
    return {found.pins.data() + cluster.first_pin, cluster.pin_count};
}

// Where one range's nets go in the run's lists.
struct FilingPlace {
    size_t cluster = 0;
    size_t wire = 0;
    size_t pin = 0;
};

std::vector<FilingPlace> filing_places(const std::vector<FoundNets>& found) {
    std::vector<FilingPlace> places(found.size() + 1);
    places[0].cluster = 1;  // after the dummy net
    for (size_t range = 0; range < found.size(); ++range) {
        places[range + 1] = {places[range].cluster + found[range].clusters.size(),
                             places[range].wire + found[range].wires.size(),
                             places[range].pin + found[range].pins.size()};
    }
    return places;
}

// Each range's nets go after those of the ranges before it, so the clusters are numbered as one thread
// finding them in point order numbers them. A pin lies in one net, so no two ranges write one pin's cluster.
void file_found_nets(OrderingState& state, const std::vector<FoundNets>& found) {
    const std::vector<FilingPlace> places = filing_places(found);
    state.clusters.assign(places.back().cluster, Cluster{.driver = -1});
    state.net_wires.resize(places.back().wire);
    state.net_pins.resize(places.back().pin);
    state.net_pin_entries.resize(places.back().pin);
    run_ranges(found.size(), found.size(), [&](size_t, size_t from, size_t to) {
        for (size_t range = from; range < to; ++range) {
            const FoundNets& nets = found[range];
            const FilingPlace& place = places[range];
            std::copy(nets.wires.begin(), nets.wires.end(), state.net_wires.begin() + place.wire);
            std::copy(nets.pins.begin(), nets.pins.end(), state.net_pins.begin() + place.pin);
            std::copy(nets.pin_entries.begin(), nets.pin_entries.end(), state.net_pin_entries.begin() + place.pin);
            for (size_t k = 0; k < nets.clusters.size(); ++k) {
                Cluster cluster = nets.clusters[k];
                cluster.first_wire += place.wire;
                cluster.first_pin += place.pin;
                const size_t index = place.cluster + k;
                for (const ClusterPin& pin : cluster_pins_in(nets, nets.clusters[k])) {
                    pin_clusters(state, pin)[static_cast<size_t>(pin.pin_index)] = static_cast<int64_t>(index);
                }
                state.clusters[index] = cluster;
            }
        }
    });
}

// A late copy has the late inputs and no outputs.
void size_pin_lists_of(OrderingState& state, size_t index, const Prototype& prototype, std::vector<size_t>& inputs,
                       std::vector<size_t>& outputs) {
    Component& component = state.components[index];
    if (component.is_late_version) {
        inputs[index] = prototype.late_input_pins.size();
        component.inputs.assign(prototype.late_input_pins.size(), ValueStructure{});
        component.outputs.clear();
        return;
    }
    inputs[index] = prototype.early_input_pins.size();
    outputs[index] = prototype.output_pins.size();
    component.inputs.assign(prototype.early_input_pins.size(), ValueStructure{});
    component.outputs.assign(prototype.output_pins.size(), ValueStructure{});
}

}  // namespace

size_t count_late_copies(const std::vector<Component>& components) {
    return size_t(std::count_if(components.begin(), components.end(), has_late_copy));
}

// Every wire end is registered by now. The pins registered while custom components were expanded come first,
// so that a component's pin registered later at their point wins. Late copies are registered after every
// component, as they lie after them.
void add_late_copies_and_pins(OrderingState& state) {
    resolve_point_pins(state);
    add_late_copies(state);
    register_pins(state);
}

// Each component's lists are its own: ranges of components are sized side by side, once every custom
// prototype is in the run's table (finding one there the first time adds it).
void size_pin_lists(OrderingState& state) {
    for (const Component& component : state.components) {
        if (component.kind == com_custom) custom_prototype(state, component.custom_id);
    }
    const size_t count = state.components.size();
    std::vector<size_t> inputs(count, 0);
    std::vector<size_t> outputs(count, 0);
    const OrderingState& prototypes = state;
    run_ranges(range_count(state.threads, count), count, [&](size_t, size_t from, size_t to) {
        for (size_t index = from; index < to; ++index) {
            size_pin_lists_of(state, index, known_prototype(prototypes, state.components[index]), inputs, outputs);
        }
    });
    state.input_clusters = index_lists_of_sizes(inputs);
    state.output_clusters = index_lists_of_sizes(outputs);
}

// Nets share no wire, point or pin: ranges of net starts gather theirs side by side, each range on its own
// lists, which are then filed in range order.
void build_clusters(OrderingState& state) {
    const std::vector<size_t> starts = find_net_starts(state);
    const size_t ranges = range_count(state.threads, starts.size());
    std::vector<char> visited_wires(state.wires.size(), 0);
    std::vector<FoundNets> found(ranges);
    run_ranges(ranges, starts.size(), [&](size_t range, size_t from, size_t to) {
        // Kept on this thread's stack: records side by side in one list would share the cache lines they write.
        FoundNets own{};
        NetInProgress net{};
        net.driver_marks.assign(state.components.size(), -1);
        for (size_t k = from; k < to; ++k) {
            start_net(state, net, starts[k], visited_wires);
            gather_net(state, net, visited_wires);
            keep_net(state, net, own);
        }
        found[range] = std::move(own);
    });
    file_found_nets(state, found);
}

// In component order: each component's inputs in turn, so a component reading a net twice is listed twice.
void collect_cluster_readers(OrderingState& state) {
    std::vector<size_t> readers(state.clusters.size(), 0);
    for (int64_t cluster : state.input_clusters.items) {
        check_index(cluster, readers.size(), "cluster");
        if (cluster != 0) readers[static_cast<size_t>(cluster)] += 1;
    }
    state.cluster_readers = index_lists_of_sizes(readers);
    // Each net's next free place in the readers' list.
    std::vector<size_t> next(state.cluster_readers.first.begin(), state.cluster_readers.first.end() - 1);
    for (size_t index = 0; index < list_count(state.input_clusters); ++index) {
        for (int64_t cluster : list_at(state.input_clusters, index)) {
            if (cluster == 0) continue;
            state.cluster_readers.items[next[static_cast<size_t>(cluster)]++] = static_cast<int64_t>(index);
        }
    }
}

}  // namespace korvella
