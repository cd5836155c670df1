// nets: turns the flat circuit of an ordering run into nets. Splits every
// component with late inputs into an early version and a late copy, registers
// every pin on the wire end at its layered point, sizes the per-pin lists,
// gathers wires joined end to end into clusters with the pins on their ends,
// and lists each cluster's readers. Works on the run's ordering state.
#pragma once

#include <cstddef>
#include <vector>

#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// How many late copies the components will need.
size_t count_late_copies(const std::vector<Component>& components);

// The steps, in the order the pass runs them.
void add_late_copies_and_pins(OrderingState& state);
void size_pin_lists(OrderingState& state);
void build_clusters(OrderingState& state);
void collect_cluster_readers(OrderingState& state);

}  // namespace korvella
