/*
 * Builds components from requests, puts them into a schematic's slots, and tests, rotates and
 * deletes them there. A component's id is its index in the list, and slot 0 stays reserved. Space
 * tests compare a prototype's shape and pin cells with points gathered from the components and
 * wires on the board, leaving out the current selection, which is shared state.
 * board_add_component does not run that test, so a caller that cares about overlap must ask
 * board_can_place_component first. Of the two rotate functions, only try_rotate_component records
 * an undo step.
 */
#include "model/board/placing.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

namespace {

// Never placed again.
constexpr std::array<ComponentKind, 17> RETIRED_KINDS = {
    com_deleted_1,  com_deleted_2,  com_deleted_3,  com_deleted_7,  com_deleted_8,  com_deleted_9,
    com_deleted_10, com_deleted_11, com_deleted_12, com_deleted_13, com_deleted_14, com_deleted_15,
    com_deleted_16, com_deleted_17, com_deleted_18, com_deleted_19, com_deleted_20,
};

bool is_placeable(const NewComponent& request) {
    if (!is_placeable_kind(request.kind)) return false;
    if (request.kind == com_custom && notin_custom_prototypes(request.custom_id)) return false;
    // Positions read from files reach this point unchecked; a body off the grid would fail every later edit.
    std::shared_ptr<const Prototype> prototype = share_prototype(request.kind, request.custom_id);
    return shape_fits_grid(*prototype, request.position, request.rotation & QUARTER_TURNS_MASK);
}

// Fits the list to the length of the kind's defaults: with defaults 1, 2, 3, a given 9 becomes 9,
// 2, 3, and 9, 8, 7, 6 becomes 9, 8, 7. Kinds without defaults keep their list unchanged.
std::vector<uint64_t> with_default_settings(ComponentKind kind, std::vector<uint64_t> settings) {
    auto defaults = COMPONENT_DEFAULT_SETTING.find(kind);
    if (defaults == COMPONENT_DEFAULT_SETTING.end()) return settings;
    while (settings.size() < defaults->second.size()) settings.push_back(defaults->second[settings.size()]);
    settings.resize(defaults->second.size());
    return settings;
}

// One past the highest level-input slot any component holds; freed slots below it are not reused.
uint16_t next_global_input_start(const Schematic& schematic, ComponentKind kind) {
    if (get_builtin_prototype(kind).global_input_count == 0) return 0;
    uint16_t highest = 0;
    for (const Component& component : schematic.components) {
        uint16_t count = get_builtin_prototype(component.kind).global_input_count;
        // With one holder at start 0 using 2 slots and another at start 2 using 1, the next start
        // is 3.
        highest = std::max(highest, static_cast<uint16_t>(component.global_input_start + count));
    }
    return highest;
}

std::vector<LinkedComponent> with_default_link(ComponentKind kind, std::vector<LinkedComponent> links) {
    bool takes_link = kind == com_probe_memory_bit || kind == com_probe_memory_word || kind == com_screen;
    if (takes_link && links.empty()) links.push_back({});
    return links;
}

Component build_component(const NewComponent& request, const Prototype& prototype, const Schematic& schematic) {
    Component component{};
    component.kind = request.kind;
    component.custom_id = request.custom_id;
    component.position = request.position;
    component.rotation = request.rotation & QUARTER_TURNS_MASK;
    // A valid permanent id is kept, so a component added again under its old id can find its
    // memory under the same BufferTable key.
    component.permanent_id = is_valid(request.permanent_id) ? request.permanent_id : new_permanent_id();
    component.settings = with_default_settings(request.kind, request.settings);
    component.global_input_start = next_global_input_start(schematic, request.kind);
    component.user_label = request.user_label;
    component.custom_string = request.custom_string;
    if (request.kind == com_static_indexer && component.custom_string.empty()) {
        component.custom_string = std::to_string(component.settings.at(0));
    }
    component.buffer_info = request.buffer_info;
    component.word_size = prototype.size_kind == sk_bit ? bits(1) : request.word_size;
    component.computed_word_size = get_clamped_word_size(request.kind, component.word_size, false);
    component.selected_programs = request.selected_programs;
    component.ui_order = request.ui_order;
    component.linked_components = with_default_link(request.kind, request.linked_components);
    // Runs parallel to linked_components, so it is sized after the default link has been added.
    component.linked_indexes = std::vector<LinkedIndex>(component.linked_components.size());
    component.inputs =
        std::vector<ValueStructure>(prototype.early_input_pins.size() + prototype.late_input_pins.size());
    component.outputs = std::vector<ValueStructure>(prototype.output_pins.size());
    component.custom_explicit_word_sizes = request.custom_explicit_word_sizes;
    component.is_immutable = request.is_immutable;
    component.cost_variant = request.cost_variant;
    component.out_of_budget_ghost_kind = request.out_of_budget_ghost_kind;
    component.memory = ValueStructure{};
    // A stand-by buffer, so the component has addresses that can be read before
    // create_buffer_for_component gives it its own memory.
    if (MEMORY_COMPONENTS.contains(request.kind)) component.buffer = DEFAULT_BUFFER;
    return component;
}

// The requested slot, else the first empty slot from 1, else a new slot at the end.
int64_t choose_component_id(Schematic& schematic, int64_t requested) {
    int64_t count = static_cast<int64_t>(schematic.components.size());
    if (requested >= 1) {
        if (requested >= count) {
            throw IndexError("component id " + std::to_string(requested) + " not in 0 .. " + std::to_string(count - 1));
        }
        return requested;
    }
    int64_t id = 1;
    while (id < count && schematic.components[static_cast<size_t>(id)].kind != com_none) ++id;
    if (id == count) schematic.components.emplace_back();
    return id;
}

void add_wire_points(PointSet& points, const Path& path) {
    add_point(points, path.start);
    Point cell = path.start;
    for (const Segment& segment : path.segments) {
        Point step = DIRECTIONS.at(segment.direction);
        for (uint16_t i = 0; i < segment.length; ++i) {
            cell += step;
            add_point(points, cell);
        }
    }
    // A path with segments reaches its end by stepping, so a single segment of length 2 gives
    // three points. Without segments only the start and finish are added, not the cells between
    // them.
    if (path.segments.empty()) add_point(points, path.finish);
}

PointSet gather_wire_points(const Schematic& schematic) {
    PointSet points{};
    for (int64_t id = 0; id < wires_len(schematic); ++id) {
        const Wire& wire = schematic.wires[static_cast<size_t>(id)];
        // Selected wires are left out so that a selection being moved is not blocked by its own
        // wires.
        if (is_tombstone(wire) || selected_wires.contains(id)) continue;
        add_wire_points(points, wire.path);
    }
    return points;
}

bool is_free(const Schematic& schematic, Point cell, const PointSet& taken, const PointSet& wire_points) {
    return !board_point_outside_map(schematic, cell) && !has_point(taken, cell) && !has_point(wire_points, cell);
}

bool all_free(const Schematic& schematic, const std::vector<Point>& cells, const PointSet& taken,
              const PointSet& wire_points) {
    for (Point cell : cells) {
        if (!is_free(schematic, cell, taken, wire_points)) return false;
    }
    return true;
}

Point turned_position(const Component& component, uint8_t new_rotation) {
    if (component.kind != com_custom) return component.position;
    // A custom component turns about the point position - rotate(design_offset, rotation).
    Point offset = share_prototype(component)->design_offset;
    // Swapping the turned offset keeps that point fixed. At position (10, 10), an offset that
    // turns from (2, 0) to (0, 2) gives (8, 12), and the pivot is (8, 10) both times.
    return component.position - rotate(offset, component.rotation) + rotate(offset, new_rotation);
}

}  // namespace

bool is_placeable_kind(ComponentKind kind) {
    return kind != com_none && kind < COMPONENT_KIND_COUNT && !is_retired_kind(kind);
}

bool is_retired_kind(ComponentKind kind) {
    return std::find(RETIRED_KINDS.begin(), RETIRED_KINDS.end(), kind) != RETIRED_KINDS.end();
}

// component_id 0 lets choose_component_id pick the slot. The permanent id is copied too, so to
// anything keyed by it, such as BufferTable, the result is the same component. Fields that
// build_component works out, such as global_input_start and linked_indexes, are not carried over.
NewComponent new_component_like(const Component& c) {
    return {
        .kind = c.kind,
        .buffer_info = c.buffer_info,
        .position = c.position,
        .rotation = c.rotation,
        .permanent_id = c.permanent_id,
        .user_label = c.user_label,
        .custom_string = c.custom_string,
        .custom_id = c.custom_id,
        .word_size = c.word_size,
        .is_immutable = c.is_immutable,
        .cost_variant = c.cost_variant,
        .custom_explicit_word_sizes = c.custom_explicit_word_sizes,
        .component_id = 0,
        .selected_programs = c.selected_programs,
        .settings = c.settings,
        .ui_order = c.ui_order,
        .linked_components = c.linked_components,
        .out_of_budget_ghost_kind = c.out_of_budget_ghost_kind,
    };
}

// Returns the slot index, or -1 with the schematic unchanged when the kind, custom id or position
// is refused. A requested slot outside the list throws instead.
int64_t board_add_component(Schematic& schematic, const NewComponent& request) {
    if (!is_placeable(request)) return -1;
    std::shared_ptr<const Prototype> prototype = share_prototype(request.kind, request.custom_id);
    Component component = build_component(request, *prototype, schematic);
    KV_CHECK(schematic.components.size() != 0, "the component list always holds the reserved slot 0");
    int64_t id = choose_component_id(schematic, request.component_id);
    KV_CHECK(id != 0, "ID 0 reserved as an invalid component ID");
    schematic.components[static_cast<size_t>(id)] = std::move(component);
    note_component(schematic.journal, id);
    uint16_t count = get_builtin_prototype(request.kind).global_input_count;
    schematic.next_global_input = static_cast<uint16_t>(schematic.next_global_input + count);
    return id;
}

// The slot is emptied rather than removed, so the ids of other components stay valid. The id
// leaves both selections as well, because a later component may be given the same slot and would
// otherwise appear selected.
void board_delete_component(Schematic& schematic, int64_t component_id) {
    selected_components.erase(component_id);
    prev_selected_components.erase(component_id);
    component_slot(schematic, component_id) = Component{};
}

PointSet gather_occupied_points(const Schematic& schematic) {
    PointSet points{};
    for (size_t id = 0; id < schematic.components.size(); ++id) {
        if (selected_components.contains(static_cast<int64_t>(id))) continue;
        add_shape_cells(points, schematic.components[id]);
        add_pin_cells(points, schematic.components[id]);
    }
    return points;
}

// A ghost passes before any other test. An empty occupied set counts as not given, and the points
// are then gathered from the board; a caller testing many positions can gather once and pass the
// set. Without check_wires, wires do not block.
bool board_can_place_component(const Schematic& schematic, ComponentKind kind, int64_t custom_id, bool is_ghost,
                               Point position, uint8_t rotation, bool check_wires, const PointSet& occupied) {
    if (is_ghost) return true;
    if (kind >= COMPONENT_KIND_COUNT) return false;
    std::shared_ptr<const Prototype> prototype = share_prototype(kind, custom_id);
    PointSet gathered = is_empty(occupied) ? gather_occupied_points(schematic) : PointSet{};
    const PointSet& taken = is_empty(occupied) ? gathered : occupied;
    PointSet wire_points = check_wires ? gather_wire_points(schematic) : PointSet{};
    return all_free(schematic, shape_cells(*prototype, position, rotation), taken, wire_points) &&
           all_free(schematic, pin_cells(*prototype, kind, position, rotation), taken, wire_points);
}

bool board_try_rotate_component(Schematic& schematic, int64_t component_id) {
    Component& component = component_slot(schematic, component_id);
    uint8_t new_rotation = static_cast<uint8_t>((component.rotation + 1) % 4);
    Point new_position = turned_position(component, new_rotation);
    // The empty set makes the test gather occupied points itself, and that skips selected
    // components only. The component should therefore be selected, or its own old cells count as
    // taken. On failure nothing has been changed yet.
    if (!board_can_place_component(schematic, component.kind, component.custom_id, is_ghost(component), new_position,
                                   new_rotation, true, {})) {
        return false;
    }
    component.rotation = new_rotation;
    component.position = new_position;
    return true;
}

bool try_rotate_component(ModelContext& state) {
    if (selected_components.size() != 1 || !selected_wires.empty()) return false;
    int64_t id = selected_components.begin()->first;
    // A copy, because the rotation changes the component in place and the undo step needs the
    // state before it. The step is added only after the rotation succeeds.
    Component before = get_component(state.schematic, id);
    if (!board_try_rotate_component(state.schematic, id)) return false;
    std::vector<Change> changes{make_component_change(id, before, id, get_component(state.schematic, id))};
    add_undo_changes(changes);
    return true;
}

}  // namespace korvella
