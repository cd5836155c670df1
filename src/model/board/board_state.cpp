/*
 * Computes the highlight of selected components and answers whether the loaded level is read-only
 * and whether a point lies off the map. For a built-in kind the highlight is worked out once from
 * its unrotated shape and cached; select_component then turns and shifts a copy to where the
 * component stands. Custom components bypass that cache and read their own prototype. Highlight
 * centres are in quarter cells, while positions are in cells.
 */
#include "model/board/board_state.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/level_types.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

namespace {

// Starts inside out, so the first cell replaces all four values. A shape without cells leaves
// min_x at the maximum, which compute_selection uses as its test for empty.
struct Bounds {
    int16_t min_x = std::numeric_limits<int16_t>::max();
    int16_t min_y = std::numeric_limits<int16_t>::max();
    int16_t max_x = std::numeric_limits<int16_t>::min();
    int16_t max_y = std::numeric_limits<int16_t>::min();
};

// Bounds of every cell of the unrotated shape.
Bounds shape_bounds(const std::vector<Rect>& shape) {
    Bounds bounds{};
    for (const Rect& rect : shape) {
        for (int16_t i = 0; i < rect.w; ++i) {
            for (int16_t j = 0; j < rect.h; ++j) {
                int16_t x = checked_add<int16_t>(rect.x, i);
                int16_t y = checked_add<int16_t>(rect.y, j);
                bounds.min_x = std::min(bounds.min_x, x);
                bounds.min_y = std::min(bounds.min_y, y);
                bounds.max_x = std::max(bounds.max_x, x);
                bounds.max_y = std::max(bounds.max_y, y);
            }
        }
    }
    return bounds;
}

// The middle of the bounding box in quarter cells, on one axis.
int16_t quarter_center(int16_t extent, int16_t low) {
    // Quarter cells let a middle between two cells stay a whole number. Cells -1 to 2 give extent
    // 3: 12 / 2 = 6, plus 4 * -1, is 2, which is half a cell.
    int16_t four_extent = checked_mul<int16_t>(4, extent < 0 ? checked_sub<int16_t>(0, extent) : extent);
    return checked_add<int16_t>(static_cast<int16_t>(four_extent / 2), checked_mul<int16_t>(4, low));
}

ComponentSelection compute_selection(const Prototype& prototype) {
    Point draw_offset = prototype.draw_offsets[1];
    Bounds bounds = shape_bounds(prototype.shape);
    // The size must not be 0 even without cells, or get_selection would take the cached entry for
    // an empty one.
    if (bounds.min_x == std::numeric_limits<int16_t>::max()) return {1.0, {0, 0}, draw_offset};
    // The distance between the outermost cells, one less than their count, so a single cell gives
    // 0 and a size of 1.5.
    int16_t w = checked_sub<int16_t>(bounds.max_x, bounds.min_x);
    int16_t h = checked_sub<int16_t>(bounds.max_y, bounds.min_y);
    // The shorter side weighs four times as much as the longer. A shape of 3 by 2 cells has large
    // 2 and small 1: 0.8 + 0.4 = 1.2, times 0.8 is 0.96, so the size is about 2.46.
    double small = std::min(w, h);
    double large = std::max(w, h);
    // (1.0 - 0.8) is 0.19999999999999996, not 0.2; the highlight sizes depend on it.
    double size = 1.5 + (0.8 * small + (1.0 - 0.8) * large) * 0.8;
    Point center{checked_add<int16_t>(quarter_center(w, bounds.min_x), draw_offset.x),
                 checked_add<int16_t>(quarter_center(h, bounds.min_y), draw_offset.y)};
    return {size, {0, 0}, center};
}

bool is_read_only_kind(LevelKind kind) {
    switch (kind) {
    case LevelKind::misc:
    case LevelKind::preview_architecture:
    case LevelKind::preview_foundry: return true;
    case LevelKind::combinational:
    case LevelKind::sequential:
    case LevelKind::architecture:
    case LevelKind::isa_test:
    case LevelKind::foundry: return false;
    }
    internal_fault("unknown level kind");
}

}  // namespace

void clear_selections() {
    selected_components.clear();
    selected_wires.clear();
}

ComponentSelection get_selection(ComponentKind kind) {
    // Must come before the lookup, since the kind indexes the cache array directly.
    if (kind >= COMPONENT_KIND_COUNT) throw KeyError("no component kind " + std::to_string(kind));
    ComponentSelection& cached = selection_kind_cache[kind];
    if (cached.size != 0.0) return cached;
    KV_CHECK(kind != com_custom, "custom components take their highlight from their own prototype");
    cached = compute_selection(get_builtin_prototype(kind));
    return cached;
}

void select_component(int64_t component_id, const Component& component) {
    // An existing entry is left as it is, so selecting a component again keeps its origin while
    // size and centre are refreshed below.
    auto [entry, inserted] = selected_components.try_emplace(component_id, ComponentSelection{0.0, component.position, {0, 0}});
    ComponentSelection& selection = entry->second;
    if (component.kind == com_custom) {
        std::shared_ptr<const Prototype> prototype = share_prototype(component);
        selection.center = (component.position + rotate(prototype->draw_offsets[1], component.rotation)) * int16_t{4};
        selection.size = prototype->design_scale;
        return;
    }
    ComponentSelection highlight = get_selection(component.kind);
    // The cached highlight has a zero origin, so the entry's own must be carried over before the
    // whole entry is overwritten.
    highlight.origin = selection.origin;
    highlight.center = component.position * int16_t{4} + rotate(highlight.center, component.rotation);
    selection = highlight;
}

bool immutable_loaded() {
    // Developer mode answers before the lookup, so it raises no KeyError for a level outside the
    // campaign.
    if (dev_mode) return false;
    auto level = campaign.levels.find(loaded_level);
    if (level == campaign.levels.end()) throw KeyError("level not in the campaign: " + loaded_level);
    return is_read_only_kind(level->second.kind);
}

bool board_point_outside_map(const Schematic& schematic, Point point) {
    int16_t size = schematic.level_size;
    int16_t negated = checked_sub<int16_t>(0, size);
    // Both edges count as outside: with size 10, coordinates -9 to 9 are on the map, and -10 and
    // 10 are off it.
    return point.x <= negated || point.x >= size || point.y <= negated || point.y >= size;
}

}  // namespace korvella
