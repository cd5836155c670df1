// board_drawing: placing parts and drawing wires on the circuits the builder writes. A file keeps every
// cell of a wire, so wires are drawn cell by cell along the grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/board/placing.hpp"
#include "model/core/geometry.hpp"
#include "model/core/schematic.hpp"

namespace campaign_builder {

korvella::Point at(int x, int y);
// The part's index; fails when the part does not fit.
int64_t place(korvella::Schematic& schematic, const korvella::NewComponent& component);
// A wire through the corners, each leg straight along x or y; one bit wide unless told.
void add_wire(korvella::Schematic& schematic, const std::vector<korvella::Point>& corners, int64_t width = 1);
// A wire drawn from one signal: wires of one net may share cells.
struct NetWire {
    std::string net{};
    std::vector<korvella::Point> corners{};
};
// Fails when wires of two nets share a cell other than by crossing: one running along x and the other along
// y, neither ending or turning there.
void check_wires_only_cross(const std::vector<NetWire>& wires);

}  // namespace campaign_builder
