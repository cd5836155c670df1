#include "model/simulation/ordering/build_input.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/model_state.hpp"
#include "model/core/path.hpp"
#include "model/simulation/ordering/nets.hpp"
#include "model/store/localized_files.hpp"

namespace korvella {

namespace {

// The start, then one point per unit step of every segment.
void add_wire_points(BoardLookups& lookups, const Path& path, int64_t wire_index) {
    Point point = get_start(path);
    set_value(lookups.wire_at_point, point, wire_index);
    for (const Segment& segment : path.segments) {
        const Point step = direction_step(segment.direction);
        for (uint16_t k = 0; k < segment.length; ++k) {
            point += step;
            set_value(lookups.wire_at_point, point, wire_index);
        }
    }
}

// Points a live wire's path passes, counted with repeats.
int64_t wire_point_bound(const Schematic& schematic) {
    int64_t points = 0;
    for (const Wire& wire : schematic.wires) {
        if (is_tombstone(wire)) continue;
        points += 1;
        for (const Segment& segment : wire.path.segments) points += segment.length;
    }
    return points;
}

// The tables are sized once up front: growing a table of millions of points rehashes all of them.
void collect_wires(const Schematic& schematic, BoardLookups& lookups) {
    reserve_points(lookups.wire_at_point, wire_point_bound(schematic));
    reserve_points(lookups.wire_heads, 2 * static_cast<int64_t>(schematic.wires.size()));
    for (size_t index = 0; index < schematic.wires.size(); ++index) {
        const Wire& wire = schematic.wires[index];
        if (is_tombstone(wire)) continue;
        add_wire_points(lookups, wire.path, static_cast<int64_t>(index));
        add_point(lookups.wire_heads, get_start(wire.path));
        add_point(lookups.wire_heads, get_finish(wire.path));
    }
}

// A cell already taken, or under a wire, makes the component a ghost; it keeps every cell it took.
void claim_shape(Component& component, int64_t index, PointSet& occupied, BoardLookups& lookups) {
    for (Point cell : component_shape_cells(component)) {
        if (has_point(occupied, cell) || find_value(lookups.wire_at_point, cell) != nullptr) {
            component.is_overlap_ghost = true;
            continue;
        }
        add_point(occupied, cell);
        set_value(lookups.component_at_cell, cell, index);
    }
}

// Wires never make a pin overlap: a wire is meant to end on one.
void claim_pins(Component& component, int64_t index, PointSet& occupied, BoardLookups& lookups) {
    for (Point cell : component_pin_cells(component)) {
        if (has_point(occupied, cell)) {
            component.is_overlap_ghost = true;
            continue;
        }
        add_point(occupied, cell);
        set_value(lookups.component_at_pin, cell, index);
    }
}

// The simulation reads a push button's state at the byte its number names.
void number_push_button(Component& component, uint64_t& next_number) {
    if (component.kind != com_push_button) return;
    if (component.settings.empty()) component.settings.push_back(0);
    component.settings[0] = next_number;
    next_number += 1;
}

struct CellBounds {
    int64_t body = 0;
    int64_t pins = 0;
};

// At least as many cells as the components' bodies and pins take.
CellBounds cell_bounds(const Schematic& schematic) {
    CellBounds bounds{};
    for (const Component& component : schematic.components) {
        const std::shared_ptr<const Prototype> prototype = share_prototype(component);
        for (const Rect& rect : prototype->shape) {
            bounds.body += int64_t{std::max<int16_t>(rect.w, 0)} * std::max<int16_t>(rect.h, 0);
        }
        bounds.pins += static_cast<int64_t>(prototype->early_input_pins.size() + prototype->late_input_pins.size() +
                                            prototype->output_pins.size());
    }
    return bounds;
}

void collect_components(Schematic& schematic, BoardLookups& lookups) {
    const CellBounds bounds = cell_bounds(schematic);
    PointSet occupied{};
    reserve_points(occupied, bounds.body + bounds.pins);
    reserve_points(lookups.component_at_cell, bounds.body);
    reserve_points(lookups.component_at_pin, bounds.pins);
    uint64_t next_button = 0;
    for (size_t index = 0; index < schematic.components.size(); ++index) {
        Component& component = schematic.components[index];
        component.is_overlap_ghost = false;
        number_push_button(component, next_button);
        claim_shape(component, static_cast<int64_t>(index), occupied, lookups);
        claim_pins(component, static_cast<int64_t>(index), occupied, lookups);
    }
}

void append_script(std::string& source, const std::string& folder, const std::string& file_name) {
    std::optional<std::string> text = read_localized_file(folder, file_name, true);
    if (text) source += *text;
}

// The shared folder's include script, then the level's own test script or else the shared one. A level
// without a shared folder reads nothing there (its paths would point at the file-system root).
std::string read_level_source(const Level& level) {
    std::string source{};
    if (level.level_id.empty()) return source;
    const bool has_shared_folder = !level.shared_data_folder.empty();
    if (has_shared_folder) append_script(source, level.shared_data_folder, "include.si");
    const std::optional<std::string> own_test =
        read_localized_file(campaign_name + "/" + level.level_id, "test.si", true);
    if (own_test) {
        source += *own_test;
    } else if (has_shared_folder) {
        append_script(source, level.shared_data_folder, "test.si");
    }
    return source;
}

// Copied only now, so the request carries this call's ghost marks and push-button numbers.
CompileThreadInput compile_and_run_request(const Schematic& schematic, const Level& level,
                                           const std::string& save_data_path, const std::string& language,
                                           bool is_custom_component) {
    CompileThreadInput request{};
    request.kind = tm_compile_and_run;
    request.campaign_name = campaign_name;
    request.level = level;
    // Room for the late copies, so the build worker can order the list in place.
    request.components.reserve(schematic.components.size() + count_late_copies(schematic.components));
    request.components.assign(schematic.components.begin(), schematic.components.end());
    request.wires = schematic.wires;
    request.breakpoint_component_ids = schematic.breakpoint_component_ids;
    request.is_custom_component = is_custom_component;
    request.save_data_path = save_data_path;
    request.language = language;
    request.save_path = global_save_schematic_path;
    return request;
}

}  // namespace

CompileThreadInput get_preorder_input(ModelContext& model_ctx, BoardLookups& lookups, const Level& level,
                                      const std::string& save_data_path, const std::string& language,
                                      bool is_custom_component) {
    BoardLookups rebuilt{};
    collect_wires(model_ctx.schematic, rebuilt);
    collect_components(model_ctx.schematic, rebuilt);
    std::string level_source = read_level_source(level);
    lookups = std::move(rebuilt);
    CompileThreadInput request =
        compile_and_run_request(model_ctx.schematic, level, save_data_path, language, is_custom_component);
    request.level_source = std::move(level_source);
    return request;
}

}  // namespace korvella
