// ready_queue: puts the components of an ordering run into evaluation order.
// A component is ready once every net it reads has been driven by all of its
// drivers; ready components wait on a stack, so the order runs depth first
// along the data flow. Components that never become ready depend on a loop and
// are left out. Works on the run's ordering state.
#pragma once

#include <cstdint>
#include <functional>

#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

bool is_ready(const OrderingState& state, int64_t component_index);

// The ordering loop: fills initial_solve_order and solve_steps, a cluster step
// following the last driver of its net. Each step is handed to `on_step` as it is
// added, which may change anything the loop does not read (widths, delays). The
// loop reads the components through solve_facts, made from them as it starts.
void order_components(OrderingState& state, const std::function<void(const SolveStep&)>& on_step = {});

// The same, with `on_step` run on a second thread behind the loop, for each step in the loop's order: for a
// handler that reads only what the loop and the handler's earlier steps wrote, and writes nothing the loop
// reads. What is thrown is what one thread would throw.
void order_components_beside(OrderingState& state, const std::function<void(const SolveStep&)>& on_step);

}  // namespace korvella
