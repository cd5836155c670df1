// point_commands: the small edits and lookups the board's input actions make at one board point or on
// one component: selecting a component with the wire ends on its pins (so a drag takes them along) and
// taking that back, toggling the wire ends at a point, whether a wire is being drawn, what component,
// wire or wire end lies at a point, recolouring the wires at a point (alone or with everything joined to
// them) and giving a component the word size chosen for new parts. The lookups read the board as it was
// last prepared for ordering (board_lookups), not edits made since. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/geometry.hpp"

namespace korvella {

// Selecting with pins. The entry form selects the component with the wire ends on its visible pins, or,
// when it is selected and every pin already has a selected wire end recorded on it, deselects them all.
// The id must name a live component of the board.
void select_component_pins(ModelContext& model_ctx, int64_t component_id);
void select_component_pins(ModelContext& model_ctx, int64_t component_id, const std::vector<Point>& pins);
void deselect_component_pins(ModelContext& model_ctx, int64_t component_id, const std::vector<Point>& pins);

// Wire ends. select_wire_head flips the end of every live wire that ends at the point (a wire with both
// ends there: its start); true when any was flipped.
bool is_wire_head_selected(Point point);
bool select_wire_head(ModelContext& model_ctx, Point point);
bool is_placing_wire();

// Lookups; -1 for none.
int64_t get_component_id(Point point);
int64_t get_wire(Point point);  // a wire id
bool is_wire_head(Point point);

// Colouring, as one undo step; nothing in a read-only circuit.
void recolor_wire(ModelContext& model_ctx, Point point, uint8_t color);
void recolor_wire_cluster(ModelContext& model_ctx, Point point, uint8_t color);

// True when the component took current_word_size; false for a kind of fixed size, a fixed component
// outside developer mode, or a read-only circuit.
bool set_component_size_to_word_size(ModelContext& model_ctx, int64_t component_id);

}  // namespace korvella
