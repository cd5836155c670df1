// cluster_slots: gives one net of an ordering run its place in the simulation
// state. The net's shared value gets a slot; every wire learns its kind, width
// and slot; every input pin reads the shared value; every driver gets its own
// copy, a number when the net is a bus, and the directions in which its value
// runs along the wires. A constant pin sharing its net with another driver is
// a wire_mix. Works on the run's ordering state.
#pragma once

#include <cstdint>

#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// Called once per cluster step, in solve-step order; cluster 0 never is one.
void handle_cluster(OrderingState& state, int64_t cluster_index);

}  // namespace korvella
