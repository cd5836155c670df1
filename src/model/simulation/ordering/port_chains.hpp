// port_chains: joins the load and store ports stacked on a RAM to it. Ports and
// RAMs meet only by where they stand: each registers anchor cells, and each
// probes for the anchor above or below it in its own circuit level. Each RAM
// learns its ports (topmost first), each port its RAM and place in the stack,
// and link wires between the ports' chain pins order the accesses: a port
// below a store is evaluated after it, a store after the loads above it.
// Works on the run's ordering state.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// Probes, in the component's own coordinates.
inline constexpr Point RAM_PROBE_UP{13, -8};
inline constexpr Point PORT_PROBE_UP{13, -1};
inline constexpr Point LOAD_PORT_PROBE_DOWN{13, 2};
inline constexpr Point STORE_PORT_PROBE_DOWN{13, 3};

// Chain pins of the ports, in the port's own coordinates.
inline constexpr Point CHAIN_INPUT{0, 0};
inline constexpr Point STORE_SECOND_CHAIN_INPUT{-1, 0};
inline constexpr Point CHAIN_OUTPUT{1, 0};

// Anchor cells of the kinds that have them (load port, store port, RAM); none for the others.
std::vector<Point> port_anchor_offsets(ComponentKind kind);
void register_port_anchors(OrderingState& state, int64_t component_index);

// The RAM phase: for every RAM in index order, collects and links its port stack.
void connect_memory_ports(OrderingState& state);

// The two walks of one stack. find_top_port collects the ports upward from a component and starts the
// downward walk at the topmost; connect_to_ram links the ports from the given one down to the RAM.
void find_top_port(OrderingState& state, int64_t component_index, std::vector<int64_t>& ports, bool pipelined);
void connect_to_ram(OrderingState& state, int64_t port_index, bool pipelined);

}  // namespace korvella
