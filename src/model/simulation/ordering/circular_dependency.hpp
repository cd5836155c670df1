// circular_dependency: finds one loop among the components that an ordering
// run could not order (each reads a net driven by the one before it) and marks
// the wires that carry it. Depth first, with an explicit stack, so a very long
// chain of components cannot exhaust the thread's stack. Works on the run's
// ordering state.
#pragma once

#include <cstdint>
#include <vector>

#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// The loop reachable from the component through components not yet visited, beginning at the first loop
// component the search met; empty when there is none. Leaves working_path unchanged when it finds nothing.
std::vector<int64_t> find_circular_path(OrderingState& state, std::vector<int64_t>& working_path,
                                        int64_t component_index);

// Searches from every component in index order and marks the wires of the first loop found.
void mark_circular_dependency(OrderingState& state);

}  // namespace korvella
