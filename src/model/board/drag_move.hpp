// drag_move: moving the selection (components and wire ends) cell by cell, and
// committing a finished drag as one undo step. Every step re-routes the selected
// wires around what stays put; a refused step leaves the board as it was.
// Drawing a new wire is a drag of its start end. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "model/board/board_state.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/geometry.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

// A new id per drag or wire-drawing action; the router's caches are built once per id.
int64_t get_movement_id();

// Moves the selection by the offset when all of it fits and every selected wire can be routed; true when
// it moved. Updates the selection entries on success.
bool board_can_multi_drag(int64_t movement_id, Schematic& schematic, Point offset, ComponentSelections& components,
                          WireSelections& wires);

// The whole drag as undo records: component moves, the selected wires' paths from before the drag, then
// what the wire update did. Deletes the wires the update emptied. Every selected wire must have a path
// recorded in drag_move_original_wire_paths.
std::vector<Change> board_commit_move(Schematic& schematic);

}  // namespace korvella
