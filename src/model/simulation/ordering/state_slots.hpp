// state_slots: the last two jobs of an ordering run. First every value no net
// placed gets its slots: each component's private state (two slots: what it
// holds and what it will hold), each output that drives nothing, and a custom
// on the board shows the values of the wires at its pins. Then the working
// data is packed into the ordering result.
#pragma once

#include <cstdint>

#include "model/core/preorder_types.hpp"
#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// The bytes of private state a component holds; 0 when it holds none.
int64_t state_size(const OrderingState& state, const Component& component);

// Slots of memories and unconnected outputs, component by component in index order, after the nets' slots.
void allocate_component_slots(OrderingState& state);

// Fills the result from the run; input_components and input_wires are the lengths of the pass's arguments.
void assemble_result(OrderingState& state, size_t input_components, size_t input_wires, PreorderResult& result);

}  // namespace korvella
