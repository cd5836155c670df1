#include "model/simulation/ordering/cluster_slots.hpp"

#include <span>
#include <utility>
#include <vector>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"

namespace korvella {

namespace {

struct ClusterContext {
    ValueStructure value{};  // the net's shared value
    int64_t byte_size = 0;
    bool is_bus = false;  // more than one driving component
    uint16_t next_output_index = 1;
    Bits word_size{};
};

struct DriverSummary {
    bool can_be_z = false;
    bool mixes_constant = false;
    int64_t driver_pins = 0;
};

// What a net's slots follow from, found for every net side by side before any slot is handed out.
struct NetFacts {
    DriverSummary drivers{};
    int64_t top_level_wire = 0;
    SlotAllocator first_slot{};  // the allocator as the nets before this one leave it
    int64_t first_walk = 0;      // the flow walk of the net's first driver; one more for each next
};

// What one range of nets works with: its own allocator, walk number and flow list, and the bus flows it
// found, in the order found, for the state's table once every range has ended.
struct NetRange {
    SlotAllocator allocator{};
    int64_t walk = 0;
    std::vector<WireFlow> flows{};
    std::vector<std::pair<SizeAndIndex, std::vector<WireFlow>>> bus_flows{};
};

// The last wire whose start lies on the top-level board, 0 when none does.
int64_t mark_clustered_wires(OrderingState& state, const Cluster& cluster) {
    int64_t top_level_wire = 0;
    for (int64_t wire : cluster_wires(state, cluster)) {
        const WireEnds& ends = get_wire_ends(state, wire);
        state.clustered_wires[static_cast<size_t>(wire)] = 1;
        if (ends.start.layer == NO_ID) top_level_wire = wire;
    }
    return top_level_wire;
}

// Two distinct driver pins may disagree, so their net can be high-impedance. A constant pin beside any other
// driver pin mixes a compile-time value with a run-time one, whichever pin comes first.
DriverSummary summarize_drivers(const OrderingState& state, const Cluster& cluster) {
    DriverSummary summary{};
    int64_t driver_pins = 0;
    bool has_constant = false;
    for (const ClusterPin& pin : cluster_pins(state, cluster)) {
        if (pin.is_input) continue;
        const std::vector<Pin>& outputs = catalogue_entry(solved_kind(state, pin.component_index)).output_pins;
        check_index(pin.pin_index, outputs.size(), "output pin");
        const PinKind kind = outputs[static_cast<size_t>(pin.pin_index)].kind;
        summary.can_be_z = summary.can_be_z || kind == pin_z_output;
        has_constant = has_constant || kind == pin_constant;
        driver_pins += 1;
    }
    summary.can_be_z = summary.can_be_z || driver_pins > 1;
    summary.mixes_constant = has_constant && driver_pins > 1;
    summary.driver_pins = driver_pins;
    return summary;
}

void set_wire_values(OrderingState& state, const Cluster& cluster, const ValueStructure& value) {
    for (int64_t wire_index : cluster_wires(state, cluster)) {
        Wire& wire = wire_at(state, wire_index);
        wire.comp_kind = value.kind;
        wire.value_index = value.index;
        wire.word_size = value.word_size;
    }
}

void set_reverse(OrderingState& state, int64_t wire_index, bool reverse, std::vector<WireFlow>& flows) {
    wire_at(state, wire_index).reverse_flow = reverse;
    flows.push_back({reverse, wire_index});
}

// Breadth first from a driver's pin over every wire of its net, crossing pins too. The flows are the range's
// scratch list: only a bus keeps them. A walk stays inside its net, so nets of other ranges share the marks.
const std::vector<WireFlow>& walk_flows(OrderingState& state, NetRange& range, size_t pin_entry) {
    std::vector<WireFlow>& flows = range.flows;
    flows.clear();
    const int64_t walk = range.walk++;
    const Point pin_point = p2(wires_at_entry(state, pin_entry).point);
    for (int64_t wire : wires_at_entry(state, pin_entry).wires) {
        state.wire_walks[static_cast<size_t>(wire)] = walk;
        set_reverse(state, wire, get_finish(wire_at(state, wire).path) == pin_point, flows);
    }
    for (size_t i = 0; i < flows.size(); ++i) {
        const int64_t wire = flows[i].wire_id;
        const WireEnds& ends = get_wire_ends(state, wire);
        const size_t next = wire_at(state, wire).reverse_flow ? ends.start_entry : ends.finish_entry;
        const Point next_point = p2(wires_at_entry(state, next).point);
        for (int64_t joined : wires_at_entry(state, next).wires) {
            KV_CHECK(!is_tombstone(wire_at(state, joined)), "a net holds only live wires");
            int64_t& walked = state.wire_walks[static_cast<size_t>(joined)];
            if (walked == walk) continue;
            walked = walk;
            set_reverse(state, joined, get_start(wire_at(state, joined).path) != next_point, flows);
        }
    }
    return flows;
}

ValueStructure& pin_value(OrderingState& state, const ClusterPin& pin) {
    Component& component = component_at(state, pin.component_index);
    std::vector<ValueStructure>& values = pin.is_input ? component.inputs : component.outputs;
    check_index(pin.pin_index, values.size(), "pin");
    return values[static_cast<size_t>(pin.pin_index)];
}

void handle_driver(OrderingState& state, NetRange& range, ClusterContext& context, const ClusterPin& pin,
                   size_t entry) {
    ValueStructure copy = context.value;
    copy.replay_index = allocate_memory(range.allocator, context.byte_size, context.value.kind == wck_bus);
    if (context.is_bus) copy.output_index = context.next_output_index;
    pin_value(state, pin) = copy;
    context.next_output_index += 1;
    const std::vector<WireFlow>& flows = walk_flows(state, range, entry);
    if (!context.is_bus) return;
    range.bus_flows.emplace_back(SizeAndIndex{copy.replay_index, context.word_size}, flows);
}

NetFacts net_facts(OrderingState& state, int64_t cluster_index) {
    const Cluster& cluster = cluster_at(state, cluster_index);
    NetFacts facts{};
    facts.top_level_wire = mark_clustered_wires(state, cluster);
    facts.drivers = summarize_drivers(state, cluster);
    return facts;
}

// The slots of every net in solve-step order, as one allocator handing them out net after net would; the
// walks numbered the same way. Nets that mix a constant make the run a wire_mix.
void number_nets(OrderingState& state, std::vector<NetFacts>& facts) {
    for (const SolveStep& step : state.solve_steps) {
        if (!step.is_cluster) continue;
        NetFacts& net = facts[static_cast<size_t>(step.index)];
        if (net.drivers.mixes_constant) state.compile_error = wire_mix;
        const int64_t byte_size = to_bytes(cluster_at(state, step.index).word_size).amount;
        net.first_slot = state.allocator;
        net.first_walk = state.walk_count + 1;
        for (int64_t slot = 0; slot <= net.drivers.driver_pins; ++slot) {
            allocate_memory(state.allocator, byte_size, net.drivers.can_be_z);
        }
        state.walk_count = checked_add(state.walk_count, net.drivers.driver_pins);
    }
}

void place_net(OrderingState& state, NetRange& range, int64_t cluster_index, const NetFacts& facts) {
    const Cluster& cluster = cluster_at(state, cluster_index);
    range.allocator = facts.first_slot;
    range.walk = facts.first_walk;
    ClusterContext context{};
    context.word_size = cluster.word_size;
    context.byte_size = to_bytes(cluster.word_size).amount;
    const bool can_be_z = facts.drivers.can_be_z;
    const Allocation shared = allocate_memory(range.allocator, context.byte_size, can_be_z);
    context.value = {can_be_z ? wck_bus : wck_normal,
                     shared,
                     shared,
                     cluster.word_size,
                     cluster.input_count,
                     0,
                     facts.top_level_wire};
    set_wire_values(state, cluster, context.value);
    context.is_bus = cluster.input_count > 1;
    // The net's pins in the order it was gathered, each once: the ends of its wires in turn, as walking the
    // wires again would find them, without visiting every end's point once more.
    const std::span<const ClusterPin> pins = cluster_pins(state, cluster);
    for (size_t k = 0; k < pins.size(); ++k) {
        const ClusterPin& pin = pins[k];
        if (pin.is_input) {
            pin_value(state, pin) = context.value;
        } else {
            handle_driver(state, range, context, pin, state.net_pin_entries[cluster.first_pin + k]);
        }
    }
}

// By cluster index: nets in the order of their points, so a range's wires and pins lie near each other in memory.
std::vector<char> stepped_nets(const OrderingState& state) {
    std::vector<char> stepped(state.clusters.size(), 0);
    for (const SolveStep& step : state.solve_steps) {
        if (!step.is_cluster) continue;
        check_index(step.index, stepped.size(), "cluster");
        stepped[static_cast<size_t>(step.index)] = 1;
    }
    return stepped;
}

}  // namespace

// A net's wires, pins and walks are its own, so nets are placed side by side, in ranges of cluster indexes,
// once a serial pass has told each where its slots and walks begin.
void place_clusters(OrderingState& state) {
    if (state.wire_walks.size() < state.wires.size()) state.wire_walks.resize(state.wires.size(), 0);
    const std::vector<char> stepped = stepped_nets(state);
    const size_t count = stepped.size();
    const size_t ranges = range_count(state.threads, count);
    std::vector<NetFacts> facts(count);
    run_ranges(ranges, count, [&](size_t, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
            if (stepped[k]) facts[k] = net_facts(state, static_cast<int64_t>(k));
        }
    });
    number_nets(state, facts);
    // Each range works on a record on its own thread's stack: records side by side in one list would share
    // cache lines that every step writes.
    std::vector<std::vector<std::pair<SizeAndIndex, std::vector<WireFlow>>>> range_flows(ranges);
    run_ranges(ranges, count, [&](size_t range, size_t from, size_t to) {
        NetRange own{};
        for (size_t k = from; k < to; ++k) {
            if (stepped[k]) place_net(state, own, static_cast<int64_t>(k), facts[k]);
        }
        range_flows[range] = std::move(own.bus_flows);
    });
    // The table is ordered by its keys: the order the ranges found the flows in does not show.
    for (auto& found : range_flows) {
        for (auto& [key, flows] : found) {
            KV_CHECK(!state.bus_flows.contains(key),
                     "This is supposed to be the unique storage space for the value that goes on the bus wire");
            state.bus_flows[key] = std::move(flows);
        }
    }
}

}  // namespace korvella
