// short_circuit: turns the running simulation's report of a short circuit into what the board shows: the
// simulation message naming both drivers as links, the driving output pins for the location markers, and
// the route between the drivers marked on the wires. Also the messages of a won circuit over the level's
// gate or delay limit, and the simulation's own error text. The shorted network is found with disjoint
// sets over wire end points, the route by pruning the network's dead ends. Runs every frame of the board
// scene; keeps nothing between calls. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_state.hpp"
#include "model/core/schematic.hpp"
#include "model/core/translations.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"

namespace korvella {

inline const TranslatableText TEXT_OVER_GATE_LIMIT{3133773948669941805,
                                                   "Tests passed, but your solution uses more than {max_gates} gates"};
inline const TranslatableText TEXT_OVER_DELAY_LIMIT{3133748909199348313,
                                                    "Tests passed, but your solution uses more than {max_delay} delay"};
inline const TranslatableText TEXT_SHORT_INSIDE_CUSTOM{3133745678915971282,
                                                       "Short circuit inside <this> custom component."};
inline const TranslatableText TEXT_SHORT_BETWEEN{3133727322222841583, "Short circuit between <> and <>"};

// Disjoint sets of grid points: each entry's parent index; a root is its own parent and always the
// lowest index of its set.
struct DisjointSetEntry {
    int64_t parent = 0;
    Point point{};
    bool operator==(const DisjointSetEntry&) const = default;
};
using DisjointSets = std::vector<DisjointSetEntry>;

// One end of a network edge: the point at the other end and the wire; wire -1 is a terminal, an edge of
// a point to itself that stands for a driving pin there.
inline constexpr int64_t TERMINAL_WIRE = -1;
struct NetworkEdge {
    Point point{};
    int64_t wire_id = 0;
    bool operator==(const NetworkEdge&) const = default;
};
using EdgeList = std::vector<NetworkEdge>;

// The frame's update: rewrites the message (the model's simulation message) and the wires' runtime kinds,
// and returns the locations for the markers. Ids and pins the simulation reports are checked against the
// board's lists; a stale report marks nothing and gives no locations. KeyError when the loaded level is
// not in the campaign.
std::vector<ShortCircuitLocation> update_short_circuit_error(ModelMessage& message, Schematic& schematic,
                                                             int64_t gate_score, int64_t delay_score);

// The disjoint sets. IndexError for an index outside the list.
int64_t find_n_path_halving(DisjointSets& sets, int64_t index);
void union_sets(DisjointSets& sets, int64_t a, int64_t b);  // the lower root wins

// Edge lists. remove_edge takes out the first edge to the point; true when one was removed and exactly
// one is left.
void add_edge(EdgeList& edges, Point point, int64_t wire_id);
int64_t degree(const EdgeList& edges);
bool remove_edge(EdgeList& edges, Point point);

}  // namespace korvella
