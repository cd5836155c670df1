// change_commit: the undo step of newly placed components and wires, and
// applying a stored step backwards (undo) or forwards (redo). Steps are applied
// as recorded: all deletions of a step before all re-creations, components and
// wires back at their recorded ids. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "model/board/undo_history.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

// Brings the wires in line with the new components and returns the step: the component records, the new
// wires as they stand after the update, then what the update did to other wires.
std::vector<Change> board_commit_change(Schematic& schematic, const std::vector<int64_t>& component_ids,
                                        const std::vector<int64_t>& wire_ids);

void board_undo(Schematic& schematic, const UndoStep& step);
void board_redo(Schematic& schematic, const UndoStep& step);

}  // namespace korvella
