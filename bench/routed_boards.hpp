// routed_boards: boards laid out as a player lays them out, for the build benchmarks: rows of bit logic
// (every tenth a register) whose inputs are wired from outputs some way back, each wire found by the board's
// own router around the bodies, pins and wire ends already placed. Wires are long and cross each other, as
// on a player's computer, unlike the generated grids whose wires run straight to the neighbour.
// Deterministic: the same size and reach give the same board.
#pragma once

#include <cstdint>
#include <random>

#include "model/core/schematic.hpp"

namespace korvella {

struct RoutedBoardShape {
    int64_t components = 0;
    int64_t reach_rows = 12;     // a source lies up to this many rows above its reader
    int64_t reach_columns = 12;  // and this many columns to either side
    uint64_t seed = 1;
};

// Slot 0 is the reserved component; inputs whose routes are not found stay open.
Schematic routed_board(const RoutedBoardShape& shape);

// Points the live wires pass, counted as the board's point lookups count them (with repeats).
int64_t wire_cells(const Schematic& schematic);

// One edit a player makes on such a board: a wire into a logic input is drawn again from another source
// output nearby. False when no such wire could be routed (the board is left as it was).
bool move_one_wire(Schematic& schematic, std::mt19937_64& random, const RoutedBoardShape& shape);

}  // namespace korvella
