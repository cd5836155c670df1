// wire_fusion: changing where wires join without drawing: cutting every wire
// that passes through a cell so that the pieces meet there, and joining two
// wires that meet end to end at a cell into one. Both edit the schematic in
// place and describe the edit as undo records. Main thread only.
#pragma once

#include <vector>

#include "model/board/undo_history.hpp"
#include "model/core/geometry.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

// Stands for no point among the selected ends that fusion carries over.
inline constexpr Point FAR_POINT{32767, 32767};

// Cuts every wire whose interior passes through the point and stores the records as one undo step;
// true when a wire was cut.
bool split_wire_at_point(Schematic& schematic, Point point);

// Joins the first two wires that end at the point unless a pin lies there; the records are empty when
// nothing was joined, and the caller stores them.
std::vector<Change> board_try_wire_fusion(Point point, Schematic& schematic);

}  // namespace korvella
