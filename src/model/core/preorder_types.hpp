// preorder_types: the ordering result, the contract between circuit ordering
// and everything that runs or shows a circuit: the evaluation order, where
// every value lives in the simulation state, the scores and the error marks.
// Plain values, copied whole from the build worker to the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/core/allocation.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

// circular_dependency, found after ordering, replaces a wire_mix found before it.
enum CompileError : uint8_t { no_error = 0, circular_dependency = 1, wire_mix = 2 };

struct WireFlow {
    bool reverse = false;  // the value runs from the wire's finish toward its start
    int64_t wire_id = 0;   // index in the ordering's working wire list
    bool operator==(const WireFlow&) const = default;
};

// The key of one driver's copy of a bus value.
struct SizeAndIndex {
    Allocation index{};
    Bits word_size{};
    bool operator==(const SizeAndIndex&) const = default;
};

// Slots are handed out in ascending order, so this order is also the order the drivers were handled in.
struct SizeAndIndexLess {
    bool operator()(const SizeAndIndex& a, const SizeAndIndex& b) const;
};

using BusFlows = std::map<SizeAndIndex, std::vector<WireFlow>, SizeAndIndexLess>;

struct ComponentResult {
    std::vector<ValueStructure> inputs{};  // early inputs, then the late copy's inputs
    std::vector<ValueStructure> outputs{};
    ValueStructure memory{};
    std::vector<LinkedIndex> linked_indexes{};
    Bits computed_word_size{};
    std::vector<PortData> connected_port_data{};  // a RAM's ports, topmost first
    int64_t port_index_on_ram = 0;
    Buffer buffer{};  // filled by the build worker
    int64_t calculated_gate = 0;
    int64_t calculated_delay = 0;
    int64_t parent_ram_id = 0;
    bool operator==(const ComponentResult&) const = default;
};

struct WireResult {
    WireCompKind comp_kind = wck_normal;
    Bits word_size{};
    Allocation value_index = NO_ALLOC;
    int64_t delay = 0;
    bool circular_dependency = false;
    bool critical_path = false;
    bool reverse_flow = false;
    bool operator==(const WireResult&) const = default;
};

struct PreorderResult {
    std::vector<int64_t> solve_order{};
    int64_t max_value_index = 0;  // bytes of state the circuit uses, the reserved ones included
    int64_t gates = 0;
    int64_t delay = 0;
    CompileError compile_error = no_error;
    std::vector<ComponentResult> component_results{};  // one per input component
    std::map<PermanentId, ValueStructure> top_and_inlined_component_memory{};
    std::vector<WireResult> wire_results{};  // one per input wire
    BusFlows bus_flows{};
    std::vector<Component> components{};  // the input components, then parts, input buffers and late copies
    std::vector<Wire> wires{};            // the input wires, then those of parts and memory port links
    std::map<PermanentId, std::pair<int64_t, int64_t>> live_buffer_refs{};  // filled by the build worker
    std::map<PermanentId, Buffer> memory_buffers{};                         // filled by the build worker
    int64_t critical_inside_custom_id = 0;
    int64_t critical_path_custom = 0;
    int64_t recursive_custom = 0;
    // Set when the circuit cannot be simulated (too large to expand or to fit the state); the rest of the
    // record is still filled for the board, but no program may be built from it.
    std::string build_error{};
    bool operator==(const PreorderResult&) const = default;
};

std::string to_text(CompileError error);

}  // namespace korvella
