// board_drawing: placing parts and drawing wires on the circuits the builder writes. A file keeps every
// cell of a wire, so wires are drawn cell by cell along the grid.
#pragma once

#include <vector>

#include "model/board/placing.hpp"
#include "model/core/geometry.hpp"
#include "model/core/schematic.hpp"

namespace campaign_builder {

korvella::Point at(int x, int y);
// Fails when the part does not fit.
void place(korvella::Schematic& schematic, const korvella::NewComponent& component);
// A one-bit wire through the corners, each leg straight along x or y.
void add_wire(korvella::Schematic& schematic, const std::vector<korvella::Point>& corners);

}  // namespace campaign_builder
