#include "model/simulation/ordering/state_slots.hpp"

#include <utility>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/scores.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"
#include "native/memory_retention.hpp"

namespace korvella {

namespace {

// The outputs of a component without a usable width are sized as if it were 8 bits wide.
constexpr Bits UNSET_OUTPUT_WIDTH{8};

ValueStructure single_slot_value(WireCompKind kind, Allocation slot, Bits word_size) {
    return {kind, slot, slot, word_size, 1, 0, 0};
}

// Each slot-handing function below takes its slots from `allocator` in the order they lie; with `keep` false it
// only counts them, leaving the component as it was.
void allocate_memory_slots(const OrderingState& state, SlotAllocator& allocator, Component& component, bool keep) {
    const int64_t size = state_size(state, component);
    if (size < 1) return;
    const Allocation current = allocate_memory(allocator, size, false);
    const Allocation next = allocate_memory(allocator, size, false);
    if (keep) component.memory = {wck_normal, current, next, to_bits(bytes(size)), 0, 0, 0};
}

// The kind's limits apply to the component's word size, as for a wired output, not to the pin's own width: a
// one-bit pin of a kind whose word size is at least two bits stays one bit.
Bits unconnected_output_width(const Component& component, const Pin& pin) {
    Bits width = component.word_size;
    if (width == AUTO_SIZE || width < Bits{1}) width = UNSET_OUTPUT_WIDTH;
    return proto_word_size(pin, get_clamped_word_size(component.kind, width, true), component.settings);
}

void allocate_output_slots(SlotAllocator& allocator, Component& component, bool keep) {
    const std::vector<Pin>& pins = catalogue_entry(component.kind).output_pins;
    for (size_t k = 0; k < pins.size(); ++k) {
        check_index(static_cast<int64_t>(k), component.outputs.size(), "output pin");
        if (component.outputs[k].index != NO_ALLOC) continue;
        const Bits width = unconnected_output_width(component, pins[k]);
        const bool can_be_z = pins[k].kind == pin_z_output;
        const Allocation slot = allocate_memory(allocator, to_bytes(width).amount, can_be_z);
        if (keep) component.outputs[k] = single_slot_value(can_be_z ? wck_bus : wck_normal, slot, width);
    }
}

// A pin with a wire on the board shows that wire's value; the first wire there decides.
void show_wire_values(const OrderingState& state, const Component& custom, const std::vector<Pin>& pins,
                      std::vector<ValueStructure>& values) {
    for (size_t k = 0; k < pins.size(); ++k) {
        const PointWires& wires =
            find_wires_at(state, p3(NO_ID, get_position(custom.position, pins[k], custom.rotation)));
        if (wires.empty()) continue;
        check_index(static_cast<int64_t>(k), values.size(), "pin");
        const Wire& wire = state.wires[static_cast<size_t>(wires.front())];
        values[k] = single_slot_value(wire.comp_kind, wire.value_index, wire.word_size);
    }
}

void show_custom_pins(OrderingState& state, Component& custom) {
    const Prototype& prototype = custom_prototype(state, custom.custom_id);
    show_wire_values(state, custom, prototype.early_input_pins, custom.inputs);
    show_wire_values(state, custom, prototype.output_pins, custom.outputs);
}

// A custom takes only its state's slots; a late copy none.
void allocate_slots_of(const OrderingState& state, SlotAllocator& allocator, Component& component, bool keep) {
    if (component.is_late_version) return;
    allocate_memory_slots(state, allocator, component, keep);
    if (component.kind != com_custom) allocate_output_slots(allocator, component, keep);
}

bool shows_pins(const Component& component) {
    return !component.is_late_version && component.kind == com_custom && component.parent_permanent_id == NO_ID;
}

const ValueStructure& input_value(const Component& component, size_t pin) {
    check_index(static_cast<int64_t>(pin), component.inputs.size(), "input pin");
    return component.inputs[pin];
}

// A port without a link wire lies on no path and no loop.
PortData describe_port(OrderingState& state, int64_t port_index) {
    const Component& port = component_at(state, port_index);
    const Component& reads = port.kind == com_pipelined_load_port ? component_at(state, port.other_version) : port;
    PortData data{};
    data.component_id = port_index;
    data.can_enable_be_z = input_value(reads, 0).kind == wck_bus;
    data.enable_pointer = get_state_index(input_value(reads, 0).replay_index, 0);
    data.data_pointer = get_state_index(input_value(reads, 1).replay_index, 0);
    data.address_size = input_value(reads, 1).word_size;
    data.port_size = reads.word_size;
    data.is_load = reads.kind == com_load_port || reads.kind == com_pipelined_load_port;
    auto link = state.port_wires.find(port_index);
    if (link != state.port_wires.end()) {
        const Wire& wire = wire_at(state, link->second);
        data.critical_path = wire.critical_path;
        data.circular_dependency = wire.circular_dependency;
    }
    return data;
}

ComponentResult component_result(OrderingState& state, int64_t index) {
    const Component& component = component_at(state, index);
    ComponentResult entry{};
    // The early and the late inputs in one block: a second block per component shows on large boards.
    const std::vector<ValueStructure>* late_inputs =
        component.other_version != 0 ? &component_at(state, component.other_version).inputs : nullptr;
    entry.inputs.reserve(component.inputs.size() + (late_inputs != nullptr ? late_inputs->size() : 0));
    entry.inputs.assign(component.inputs.begin(), component.inputs.end());
    if (late_inputs != nullptr) entry.inputs.insert(entry.inputs.end(), late_inputs->begin(), late_inputs->end());
    entry.outputs = component.outputs;
    entry.memory = component.memory;
    entry.linked_indexes = component.linked_indexes;
    entry.computed_word_size = component.word_size;
    entry.port_index_on_ram = component.port_index_on_ram;
    entry.calculated_gate = component.calculated_gate;
    entry.calculated_delay = component.calculated_delay;
    entry.parent_ram_id = component.parent_ram_id;
    if (!state.wires.empty()) {
        for (const PortData& port : component.connected_port_data) {
            entry.connected_port_data.push_back(describe_port(state, port.component_id));
        }
    }
    return entry;
}

WireResult wire_result(const OrderingState& state, size_t index) {
    const Wire& wire = state.wires[index];
    const WireCompKind kind = state.clustered_wires[index] ? wire.comp_kind : wck_bus;
    return {kind,
            wire.word_size,
            wire.value_index,
            wire.delay,
            wire.circular_dependency,
            wire.critical_path,
            wire.reverse_flow};
}

// Found in the solve facts: few components have a state, and a pass over the components themselves would read
// 78 MB at 100,000 components to find them.
void collect_memories(const OrderingState& state, PreorderResult& result) {
    KV_CHECK(state.solve_facts.size() == state.components.size(), "every component has its solve facts");
    for (size_t index = 0; index < state.solve_facts.size(); ++index) {
        const SolveFacts& facts = state.solve_facts[index];
        if (facts.is_late_version || catalogue_entry(facts.kind).state_size.amount == 0) continue;
        const Component& component = state.components[index];
        result.top_and_inlined_component_memory[component.permanent_id] = component.memory;
    }
}

}  // namespace

int64_t state_size(const OrderingState& state, const Component& component) {
    // A pipelined port keeps every access in flight: a valid flag and a word per stage.
    if (component.kind == com_pipelined_load_port) {
        const int64_t depth = get_ram_pipeline_depth(component_at(state, component.parent_ram_id));
        if (depth >= 1) {
            const int64_t word_bytes = to_bytes(component.word_size).amount;
            return checked_mul(checked_add(word_bytes, int64_t{1}), checked_add(depth, int64_t{1}));
        }
    }
    const Bytes declared = catalogue_entry(component.kind).state_size;
    return declared == MEM_VARIABLE_WIDTH ? to_bytes(component.word_size).amount : declared.amount;
}

// Slots are handed out in list order, each after the one before: ranges of components first count what theirs
// take, then hand them out side by side, each from where the ranges before it end. The top-level customs show
// their pins' wires after.
void allocate_component_slots(OrderingState& state) {
    std::vector<Component>& components = state.components;
    const size_t ranges = range_count(state.threads, components.size());
    std::vector<int64_t> taken(ranges, 0);
    std::vector<std::vector<size_t>> customs(ranges);
    run_ranges(ranges, components.size(), [&](size_t range, size_t from, size_t to) {
        SlotAllocator counted{0};
        for (size_t index = from; index < to; ++index) {
            allocate_slots_of(state, counted, components[index], false);
            if (shows_pins(components[index])) customs[range].push_back(index);
        }
        taken[range] = counted.next_index;
    });
    std::vector<SlotAllocator> starts(ranges, state.allocator);
    for (size_t range = 1; range < ranges; ++range) {
        starts[range].next_index = checked_add(starts[range - 1].next_index, taken[range - 1]);
    }
    run_ranges(ranges, components.size(), [&](size_t range, size_t from, size_t to) {
        SlotAllocator allocator = starts[range];
        for (size_t index = from; index < to; ++index) allocate_slots_of(state, allocator, components[index], true);
    });
    if (ranges > 0) state.allocator.next_index = checked_add(starts[ranges - 1].next_index, taken[ranges - 1]);
    for (const std::vector<size_t>& range : customs) {
        for (size_t index : range) show_custom_pins(state, components[index]);
    }
}

void assemble_result(OrderingState& state, size_t input_components, size_t input_wires, PreorderResult& result) {
    result.compile_error = state.compile_error;
    result.max_value_index = get_allocation_top(state.allocator);
    result.gates = get_gate_cost(state.components, true);
    collect_memories(state, result);
    // Each record is made from its own component and the ports it links to, which nothing changes any more:
    // the records are filled side by side, each range its own, as are the wires'.
    reserve_backed_in_huge_pages(result.component_results, input_components);
    result.component_results.resize(input_components);
    run_ranges(range_count(state.threads, input_components), input_components, [&](size_t, size_t from, size_t to) {
        for (size_t index = from; index < to; ++index) {
            result.component_results[index] = component_result(state, static_cast<int64_t>(index));
        }
    });
    reserve_backed_in_huge_pages(result.wire_results, input_wires);
    result.wire_results.resize(input_wires);
    run_ranges(range_count(state.threads, input_wires), input_wires, [&](size_t, size_t from, size_t to) {
        for (size_t index = from; index < to; ++index) result.wire_results[index] = wire_result(state, index);
    });
    result.bus_flows = std::move(state.bus_flows);
    result.components = std::move(state.components);
    result.wires = std::move(state.wires);
}

}  // namespace korvella
