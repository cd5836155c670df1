#include "model/simulation/ordering/cluster_slots.hpp"

#include <span>
#include <vector>

#include "model/core/errors.hpp"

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
        const std::vector<Pin>& outputs = catalogue_entry(component_at(state, pin.component_index).kind).output_pins;
        check_index(pin.pin_index, outputs.size(), "output pin");
        const PinKind kind = outputs[static_cast<size_t>(pin.pin_index)].kind;
        summary.can_be_z = summary.can_be_z || kind == pin_z_output;
        has_constant = has_constant || kind == pin_constant;
        driver_pins += 1;
    }
    summary.can_be_z = summary.can_be_z || driver_pins > 1;
    summary.mixes_constant = has_constant && driver_pins > 1;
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

// Breadth first from a driver's pin over every wire of its net, crossing pins too. The flows are the state's
// scratch list: only a bus keeps them.
const std::vector<WireFlow>& walk_flows(OrderingState& state, size_t pin_entry) {
    std::vector<WireFlow>& flows = state.flow_scratch;
    flows.clear();
    state.walk_count += 1;
    const Point pin_point = p2(wires_at_entry(state, pin_entry).point);
    for (int64_t wire : wires_at_entry(state, pin_entry).wires) {
        state.wire_walks[static_cast<size_t>(wire)] = state.walk_count;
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
            if (walked == state.walk_count) continue;
            walked = state.walk_count;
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

void handle_driver(OrderingState& state, ClusterContext& context, const ClusterPin& pin, size_t entry) {
    ValueStructure copy = context.value;
    copy.replay_index = allocate_memory(state.allocator, context.byte_size, context.value.kind == wck_bus);
    if (context.is_bus) copy.output_index = context.next_output_index;
    pin_value(state, pin) = copy;
    context.next_output_index += 1;
    const std::vector<WireFlow>& flows = walk_flows(state, entry);
    if (!context.is_bus) return;
    const SizeAndIndex key{copy.replay_index, context.word_size};
    KV_CHECK(!state.bus_flows.contains(key),
             "This is supposed to be the unique storage space for the value that goes on the bus wire");
    state.bus_flows[key] = flows;
}

}  // namespace

void handle_cluster(OrderingState& state, int64_t cluster_index) {
    const Cluster& cluster = cluster_at(state, cluster_index);
    if (state.wire_walks.size() < state.wires.size()) state.wire_walks.resize(state.wires.size(), 0);
    ClusterContext context{};
    const int64_t top_level_wire = mark_clustered_wires(state, cluster);
    const DriverSummary drivers = summarize_drivers(state, cluster);
    if (drivers.mixes_constant) state.compile_error = wire_mix;
    context.word_size = cluster.word_size;
    context.byte_size = to_bytes(cluster.word_size).amount;
    const Allocation shared = allocate_memory(state.allocator, context.byte_size, drivers.can_be_z);
    context.value = {drivers.can_be_z ? wck_bus : wck_normal,
                     shared,
                     shared,
                     cluster.word_size,
                     cluster.input_count,
                     0,
                     top_level_wire};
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
            handle_driver(state, context, pin, state.net_pin_entries[cluster.first_pin + k]);
        }
    }
}

}  // namespace korvella
