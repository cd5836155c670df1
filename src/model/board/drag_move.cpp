/*
 * Tests a drag step completely before keeping it, then turns the finished drag into undo records.
 * A step checks map bounds, component room and wire ends, moves the components, routes the wires
 * into a separate map, and writes those routes only when every wire has one. Committing compares
 * the board with the selection origins and with the paths in drag_move_original_wire_paths, which
 * must be filled before the drag starts. The steps share the schematic and the selection maps, and
 * the commit works on the global selections.
 */
#include "model/board/drag_move.hpp"

#include <map>
#include <set>

#include "model/board/cache_opps.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/placing.hpp"
#include "model/board/routing.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

// Only selected ends are tested, since an unselected end keeps its place.
bool ends_stay_on_map(const Schematic& schematic, const WireSelections& wires, Point offset) {
    for (const auto& [id, selection] : wires) {
        const Wire& wire = read_wire(schematic, id);
        if (selection.start_selected && board_point_outside_map(schematic, get_start(wire.path) + offset)) return false;
        if (selection.finish_selected && board_point_outside_map(schematic, get_finish(wire.path) + offset)) {
            return false;
        }
    }
    return true;
}

// Component ids are indexes into the component list, so the selection can be asked about each
// index directly.
PointSet shapes_staying_put(const Schematic& schematic, const ComponentSelections& moving) {
    PointSet cells{};
    for (size_t id = 0; id < schematic.components.size(); ++id) {
        if (moving.contains(static_cast<int64_t>(id))) continue;
        add_shape_cells(cells, schematic.components[id]);
    }
    return cells;
}

bool components_fit(const Schematic& schematic, const ComponentSelections& moving, Point offset) {
    // The unselected components do not change during the test, so their points are gathered once.
    PointSet occupied{};
    bool gathered = false;
    for (const auto& [id, selection] : moving) {
        const Component& component = get_component(schematic, id);
        // Ghosts are not tested for room, and a selection of nothing but ghosts never gathers the
        // occupied points.
        if (is_ghost(component)) continue;
        if (!gathered) {
            occupied = gather_occupied_points(schematic);
            gathered = true;
        }
        if (!board_can_place_component(schematic, component.kind, component.custom_id, false,
                                       component.position + offset, component.rotation, false, occupied)) {
            return false;
        }
    }
    return true;
}

// The shapes passed in are those of the components staying put, so an end may land where a
// selected component stood before the step.
bool ends_clear_of_shapes(const Schematic& schematic, const WireSelections& wires, const PointSet& shapes,
                          Point offset) {
    for (const auto& [id, selection] : wires) {
        const Wire& wire = read_wire(schematic, id);
        if (selection.start_selected && has_point(shapes, get_start(wire.path) + offset)) return false;
        if (selection.finish_selected && has_point(shapes, get_finish(wire.path) + offset)) return false;
    }
    return true;
}

void move_components(Schematic& schematic, const ComponentSelections& moving, Point offset) {
    for (const auto& [id, selection] : moving) component_slot(schematic, id).position += offset;
}

// Exact reverse of move_components; it needs the same selection and offset to restore the
// positions.
void unmove_components(Schematic& schematic, const ComponentSelections& moving, Point offset) {
    for (const auto& [id, selection] : moving) component_slot(schematic, id).position -= offset;
}

PointSet moved_ends(const Schematic& schematic, const WireSelections& wires, Point offset) {
    PointSet ends{};
    for (const auto& [id, selection] : wires) {
        const Wire& wire = read_wire(schematic, id);
        if (selection.start_selected) add_point(ends, get_start(wire.path) + offset);
        if (selection.finish_selected) add_point(ends, get_finish(wire.path) + offset);
    }
    return ends;
}

// New paths of every selected wire; false as soon as one cannot be routed.
bool route_wires(int64_t movement_id, const Schematic& schematic, const WireSelections& wires, Point offset,
                 std::map<int64_t, Path>& routes) {
    // Holds the destinations of all the moving ends, so each route is searched with the other
    // wires' new ends known, not just its own.
    PointSet blocked = moved_ends(schematic, wires, offset);
    PointSet selection_cells = gather_selection_cells(schematic);
    for (const auto& [id, selection] : wires) {
        const Path& path = read_wire(schematic, id).path;
        // An unselected end stays where it is and the wire stretches. For a wire from (2, 3) to
        // (8, 3) with only its finish selected, an offset of (1, 0) asks for a route from (2, 3)
        // to (9, 3).
        Point start = selection.start_selected ? get_start(path) + offset : get_start(path);
        Point finish = selection.finish_selected ? get_finish(path) + offset : get_finish(path);
        Path route = path_find_around(movement_id, schematic, start, finish, blocked, selection_cells);
        if (route == INVALID_PATH) return false;
        // Routes are only collected here. The schematic keeps its old paths, so a later wire that
        // fails leaves no wire to restore.
        routes.emplace(id, route);
    }
    return true;
}

void apply_routes(Schematic& schematic, WireSelections& wires, const std::map<int64_t, Path>& routes) {
    for (const auto& [id, route] : routes) {
        // The ids in routes come from this same selection, so the lookup finds an entry. The
        // origins then follow the ends of the new route.
        WireSelection& selection = wires.at(id);
        selection.start_origin = get_start(route);
        selection.finish_origin = get_finish(route);
        set_wire_path(schematic, id, route);
    }
}

const Path& recorded_path(int64_t wire_id) {
    auto recorded = drag_move_original_wire_paths.find(wire_id);
    KV_CHECK(recorded != drag_move_original_wire_paths.end(), "a selected wire has its pre-drag path recorded");
    return recorded->second;
}

void check_recorded_paths() {
    for (const auto& [id, selection] : selected_wires) recorded_path(id);
}

std::vector<Change> component_moves(const Schematic& schematic) {
    std::vector<Change> changes{};
    for (auto& [id, selection] : selected_components) {
        Component before = get_component(schematic, id);
        // Rebuilds the component as it was before the drag: the current one with the position
        // replaced by the selection's origin. The origin is then set to the current position, so
        // calling this again without a move would record no distance.
        before.position = selection.origin;
        selection.origin = get_component(schematic, id).position;
        changes.push_back(make_component_change(id, before, id, get_component(schematic, id)));
    }
    return changes;
}

// Only wires selected in this drag moved, so only their records start from the recorded path; an entry
// left over from an older selection says nothing about this drag.
std::set<int64_t> correct_update(std::vector<Change>& update) {
    // Collects the wires the update deleted, so that the commit does not also give them a path
    // record.
    std::set<int64_t> deleted{};
    for (Change& change : update) {
        bool dragged = selected_wires.contains(change.wire_id);
        if (change.kind == ChangeKind::wire_del) {
            deleted.insert(change.wire_id);
            if (dragged) change.wire_del_path = recorded_path(change.wire_id);
        }
        if (change.kind == ChangeKind::wire_path && dragged) change.from_path = recorded_path(change.wire_id);
    }
    return deleted;
}

}  // namespace

int64_t get_movement_id() {
    // Increments first and returns the new value, so an id is not handed out twice while nothing
    // else sets the counter back.
    next_cache_id = checked_add<int64_t>(next_cache_id, 1);
    return next_cache_id;
}

bool board_can_multi_drag(int64_t movement_id, Schematic& schematic, Point offset, ComponentSelections& components,
                          WireSelections& wires) {
    // A zero offset counts as not moved, so no routing is done for it.
    if (offset == Point{0, 0}) return false;
    if (!ends_stay_on_map(schematic, wires, offset)) return false;
    PointSet still_shapes = shapes_staying_put(schematic, components);
    if (!components_fit(schematic, components, offset)) return false;
    if (!ends_clear_of_shapes(schematic, wires, still_shapes, offset)) return false;
    // The components must move before routing, because the router and the selection cells read
    // their positions from the schematic. From here on, a failure has to move them back.
    move_components(schematic, components, offset);
    std::map<int64_t, Path> routes{};
    if (!route_wires(movement_id, schematic, wires, offset, routes)) {
        unmove_components(schematic, components, offset);
        return false;
    }
    apply_routes(schematic, wires, routes);
    for (const auto& [id, selection] : components) select_component(id, get_component(schematic, id));
    return true;
}

std::vector<Change> board_commit_move(Schematic& schematic) {
    // Runs before anything changes: a missing path is caught while the selection origins and wires
    // are still untouched, not halfway through the commit.
    check_recorded_paths();
    std::vector<Change> changes = component_moves(schematic);
    std::vector<Change> update = board_update_wires(schematic);
    std::set<int64_t> deleted = correct_update(update);
    for (const auto& [id, selection] : selected_wires) {
        // A deleted wire already has its wire_del record, which correct_update gave the path from
        // before the drag.
        if (deleted.contains(id)) continue;
        // This compares the recorded path with the one left after the wire update, so it must come
        // after board_update_wires.
        changes.push_back(make_wire_path(id, recorded_path(id), read_wire(schematic, id).path));
    }
    changes.insert(changes.end(), update.begin(), update.end());
    for (const Change& change : changes) {
        // Deletion waits until the records are complete, since the loop above still reads wires by
        // id.
        if (change.kind == ChangeKind::wire_del) board_delete_wire(schematic, change.wire_id);
    }
    return changes;
}

}  // namespace korvella
