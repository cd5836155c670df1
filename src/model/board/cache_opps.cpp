/*
 * Fills the router's two point sets with what stays put during a movement, leaving out selected
 * components and selected wire ends. refresh_cache empties and refills both sets when the movement
 * id changes.
 */
#include "model/board/cache_opps.hpp"

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"

namespace korvella {

namespace {

void add_component_cells(const Schematic& schematic) {
    for (size_t id = 0; id < schematic.components.size(); ++id) {
        if (selected_components.contains(static_cast<int64_t>(id))) continue;
        const Component& component = schematic.components[id];
        add_shape_cells(cache_shape, component);
        add_shape_cells(cache_pin_and_shape, component);
        add_pin_cells(cache_pin_and_shape, component);
    }
}

void add_wire_ends(const Schematic& schematic) {
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = schematic.wires[static_cast<size_t>(id)];
        // An emptied slot keeps its id but adds no ends.
        if (is_tombstone(wire)) continue;
        auto selection = selected_wires.find(id);
        // Each end is judged alone: a wire with only its start selected still adds its finish.
        bool start_moves = selection != selected_wires.end() && selection->second.start_selected;
        bool finish_moves = selection != selected_wires.end() && selection->second.finish_selected;
        if (!start_moves) add_point(cache_pin_and_shape, get_start(wire.path));
        if (!finish_moves) add_point(cache_pin_and_shape, get_finish(wire.path));
    }
}

}  // namespace

void refresh_cache(int64_t movement_id, const Schematic& schematic) {
    // Edits or selection changes under the same id go unnoticed; a rebuild needs a different id.
    if (movement_id == current_cache_id) return;
    clear_points(cache_pin_and_shape);
    clear_points(cache_shape);
    add_component_cells(schematic);
    add_wire_ends(schematic);
    // Set last, so if the rebuild throws, the next call with this id tries again.
    current_cache_id = movement_id;
}

}  // namespace korvella
