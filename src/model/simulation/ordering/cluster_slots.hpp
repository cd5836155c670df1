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

// Places the net of every cluster step (cluster 0 never is one). Slots and flow walks are numbered in
// solve-step order, as placing the nets one after the other would; the nets themselves are placed on the
// run's threads.
void place_clusters(OrderingState& state);

}  // namespace korvella
