/*
 * Selects, looks up and edits at single points, over state shared with the rest of the board. Wire
 * selection is an entry in selected_wires with a flag for each end and the point where that flag
 * was set. Pin selection scans the live wires and rewrites these entries, while select_wire_head
 * flips them directly. Lookups by point read board_lookups rather than the schematic, and the
 * edits stop at a read-only circuit before they reach the model.
 */
#include "presenter/flows/board/commands/point_commands.hpp"

#include <algorithm>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/board_commands.hpp"
#include "model/game/utilities/build_services.hpp"

namespace korvella {

namespace {

// A wire without an entry reads as nothing selected.
WireSelection wire_selection(int64_t wire_id) {
    auto found = selected_wires.find(wire_id);
    return found == selected_wires.end() ? WireSelection{} : found->second;
}

bool is_recorded_on(Point pin) {
    return std::ranges::any_of(selected_wires, [pin](const auto& entry) {
        return entry.second.start_origin == pin || entry.second.finish_origin == pin;
    });
}

// Sets or clears the wire ends that lie on the pins, for every live wire. A wire with an end still
// selected keeps its entry and has its path recorded again; one with none left leaves the selection.
void set_pin_ends(ModelContext& model_ctx, const std::vector<Point>& pins, bool select) {
    const Schematic& schematic = model_ctx.schematic;
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = read_wire(schematic, id);
        if (is_tombstone(wire)) continue;
        WireSelection selection = wire_selection(id);
        const Point start = get_start(wire.path);
        const Point finish = get_finish(wire.path);
        if (std::ranges::find(pins, start) != pins.end()) {
            selection.start_selected = select;
            selection.start_origin = start;
        }
        if (std::ranges::find(pins, finish) != pins.end()) {
            selection.finish_selected = select;
            selection.finish_origin = finish;
        }
        // An entry stays while either end is selected. With both ends selected and only the finish
        // on a pin, deselecting clears the finish and keeps the entry for the start. A selected
        // wire that touches none of the pins passes here too: its flags stay as they were and its
        // path is recorded afresh.
        if (selection.start_selected || selection.finish_selected) {
            selected_wires[id] = selection;
            drag_move_original_wire_paths[id] = wire.path;
        } else if (!select) {
            // Reached also for wires that were never selected, where the erase finds nothing to
            // remove.
            selected_wires.erase(id);
        }
    }
}

}  // namespace

void select_component_pins(ModelContext& model_ctx, int64_t component_id) {
    const Component component = get_component(model_ctx.schematic, component_id);
    const std::vector<Point> pins = component_pin_cells(component);
    // For a component without pins all_of is true, so being selected is enough to make this call
    // deselect it.
    if (selected_components.contains(component_id) && std::ranges::all_of(pins, is_recorded_on)) {
        deselect_component_pins(model_ctx, component_id, pins);
        return;
    }
    select_component_pins(model_ctx, component_id, pins);
}

void select_component_pins(ModelContext& model_ctx, int64_t component_id, const std::vector<Point>& pins) {
    select_component(component_id, get_component(model_ctx.schematic, component_id));
    set_pin_ends(model_ctx, pins, true);
}

void deselect_component_pins(ModelContext& model_ctx, int64_t component_id, const std::vector<Point>& pins) {
    selected_components.erase(component_id);
    set_pin_ends(model_ctx, pins, false);
}

bool is_wire_head_selected(Point point) {
    return std::ranges::any_of(selected_wires, [point](const auto& entry) {
        const WireSelection& selection = entry.second;
        // The flag has to be tested along with the origin, because clearing a flag leaves the old
        // origin in the entry.
        return (selection.start_selected && selection.start_origin == point) ||
               (selection.finish_selected && selection.finish_origin == point);
    });
}

bool select_wire_head(ModelContext& model_ctx, Point point) {
    const Schematic& schematic = model_ctx.schematic;
    bool flipped = false;
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = read_wire(schematic, id);
        if (is_tombstone(wire)) continue;
        WireSelection selection = wire_selection(id);
        // Each wire flips by itself, so a mixed point swaps: if two wires end here and only the
        // first is selected, afterwards only the second is. The origin is written only when an end
        // turns on.
        if (get_start(wire.path) == point) {
            selection.start_selected = !selection.start_selected;
            if (selection.start_selected) selection.start_origin = point;
        } else if (get_finish(wire.path) == point) {
            selection.finish_selected = !selection.finish_selected;
            if (selection.finish_selected) selection.finish_origin = point;
        } else {
            continue;
        }
        flipped = true;
        if (selection.start_selected || selection.finish_selected) {
            selected_wires[id] = selection;
        } else {
            // With its last flag gone the entry must go as well, since is_placing_wire and others
            // treat the presence of an entry as being selected.
            selected_wires.erase(id);
        }
    }
    return flipped;
}

// The id alone is not enough: the drawn wire must also still have its entry in selected_wires, as
// its free end is dragged like a selection.
bool is_placing_wire() { return new_wire_id != INVALID_WIRE_ID && selected_wires.contains(new_wire_id); }

int64_t get_component_id(Point point) {
    // The lookup gives a null pointer for a cell without a component. None is -1 and not 0 because
    // component ids are indices that start at 0.
    const int64_t* id = find_value(board_lookups.component_at_cell, point);
    return id == nullptr ? -1 : *id;
}

int64_t get_wire(Point point) { return find_wire_at(board_lookups, point); }

bool is_wire_head(Point point) { return is_wire_end(board_lookups, point); }

void recolor_wire(ModelContext& model_ctx, Point point, uint8_t color) {
    if (immutable_loaded()) return;
    // The last argument sets the reach: false colours only the wires at the point, true, as in
    // recolor_wire_cluster, everything joined to them.
    color_wire_point(model_ctx, point, color, false);
}

void recolor_wire_cluster(ModelContext& model_ctx, Point point, uint8_t color) {
    if (immutable_loaded()) return;
    color_wire_point(model_ctx, point, color, true);
}

bool set_component_size_to_word_size(ModelContext& model_ctx, int64_t component_id) {
    if (immutable_loaded()) return false;
    return set_component_size(model_ctx, component_id);
}

}  // namespace korvella
