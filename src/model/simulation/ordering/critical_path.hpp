// critical_path: marks the wires of one longest chain of component delays, the
// critical path, and names the top-level custom component that holds all of it.
// Its pruning also serves the loop marking of a circular dependency: wires not
// joined at both ends to a marked component or another remaining wire fall away.
// Works on the run's ordering state.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// Walks back from state.critical_end and marks the path; returns the custom holding it, 0 when none.
int64_t mark_critical_path(OrderingState& state);

// Prunes the candidate wires, then sets critical_path (or, when circular, circular_dependency) on the rest.
// In normal mode returns the index of the first com_custom whose id is the parent of every remaining wire.
int64_t set_critical_path(const std::unordered_set<int64_t>& critical_components,
                          std::unordered_set<int64_t>& critical_wires, OrderingState& state, bool circular);

}  // namespace korvella
