// board_commands: the board edits the presenter's input actions perform on the
// loaded circuit: deleting components and wires, colouring a wire or its whole
// network, taking the colour of the wire under a point, and giving a component
// the word size chosen in the size selector. Each records what it changed as
// one undo step (none while a read-only circuit is loaded). Component ids are
// indexes into the board's component list, wire ids into its wire list;
// either outside its list is an IndexError. Main thread.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/geometry.hpp"

namespace korvella {

// Fixed components stay unless in developer mode; deleted wires and empty slots are passed over. Deleting a
// level input lowers every higher level-input number, each lowering recorded in the same step, so undo
// gives every input back a number of its own. True when anything was deleted.
bool try_delete(ModelContext& model_ctx, const std::vector<int64_t>& component_ids, const std::vector<int64_t>& wire_ids);

// The live wires whose paths pass through the point (an end or a cell between), by id.
std::set<int64_t> wires_through(const Schematic& schematic, Point point);

// Every wire through the point; with whole_network also every wire joined to them end to end.
void color_wire_point(ModelContext& model_ctx, Point point, uint8_t color, bool whole_network);
// The colour of the first wire (by id) through the point; 0 when none.
uint8_t pipette_wire(const ModelContext& model_ctx, Point point);

// The selected word size for a word-sized component (clamped to what its kind allows), as one undo step;
// the static value and evaluator kinds take it as it is, without an undo step. False when the kind has no
// word size or the component is fixed.
bool set_component_size(ModelContext& model_ctx, int64_t component_id);

}  // namespace korvella
