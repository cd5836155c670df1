/*
 * Recomputes what a custom component looks like from the parts of its schematic. Parts leave marks
 * in the low nibbles of the design grid, the body is collected from marked and painted cells, and
 * its bounds then give the label place, offsets, scale and shape. The marks must be complete
 * before the body is collected, and the bounds known before the label is searched. A nested custom
 * component is marked through its own stored draw offset, so its design has to be computed before
 * that of the component holding it.
 */
#include "model/board/custom_design.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/checked_math.hpp"

namespace korvella {

namespace {

constexpr int CELL_BLOCK = 8;
// 127 is 15 * 8 + 7, which makes custom cell 0 cover positions -7 to 0. Position 0 gives 127 / 8 =
// 15, less the offset 15 is cell 0; position 1 gives 128 / 8 = 16, so cell 1.
constexpr int16_t GRID_SHIFT = 127;
// Start values at the ends of int8_t, so the first body cell replaces all four bounds. Body cells
// lie between -15 and 16, so a min_x still at 127 means that there is no body.
constexpr int8_t NO_MIN = 127;
constexpr int8_t NO_MAX = -128;
constexpr int64_t RIGHT_EDGE = DESIGN_CELLS - CUSTOM_OFFSET.x;  // the column past the last one
constexpr size_t MAX_LABEL_CELLS = 255;

uint8_t low_nibble(uint8_t cell) { return cell & 0x0F; }

bool is_pin_cell(uint8_t cell) { return low_nibble(cell) == DESIGN_ID_INPUT || low_nibble(cell) == DESIGN_ID_OUTPUT; }

// Paint alone is enough: 0x50 has no mark and is body, while 0x51 is an input pin and is not.
bool is_body_cell(uint8_t cell) { return cell != 0 && !is_pin_cell(cell); }

// Cells a label may cover: 0x50 and 0x03 qualify, but 0x54 holds a probe and ends a run.
bool is_free_cell(uint8_t cell) { return cell != 0 && (low_nibble(cell) == 0 || low_nibble(cell) == DESIGN_ID_BODY); }

// Stored column by column, so (2, 5) is byte 69. There is no range check here; callers pass 0 to
// 31.
uint8_t& design_cell(Prototype& prototype, int x, int y) {
    return prototype.design[static_cast<size_t>(x * DESIGN_CELLS + y)];
}

// The design id of a design kind; -1 for every other kind.
int design_id_of(ComponentKind kind) {
    // The table holds com_none at indexes 0 and 3, so the search would otherwise report it as
    // design id 0.
    if (kind == com_none) return -1;
    auto found = std::find(DESIGN_IDS.begin(), DESIGN_IDS.end(), kind);
    return found == DESIGN_IDS.end() ? -1 : static_cast<int>(found - DESIGN_IDS.begin());
}

Point design_cell_of(Point position) { return get_custom_position(position) + CUSTOM_OFFSET; }

// A nested custom component marks one cell only, the one under its turned centre, however large
// its body is.
void mark_custom(const Component& component, Prototype& prototype) {
    Point centre = share_prototype(com_custom, component.custom_id)->draw_offsets[1];
    Point at = component.position + rotate(centre, component.rotation & QUARTER_TURNS_MASK);
    add_position(com_custom, design_cell_of(at), prototype);
}

// Small shapes hit the same design cell many times; after the first hit add_position leaves the
// body mark as it is.
void mark_shape(const Component& component, Prototype& prototype) {
    for (const Rect& rect : get_builtin_prototype(component.kind).shape) {
        for (int16_t dy = 0; dy < rect.h; ++dy) {
            for (int16_t dx = 0; dx < rect.w; ++dx) {
                Point cell{checked_add<int16_t>(rect.x, dx), checked_add<int16_t>(rect.y, dy)};
                Point at = component.position + rotate(cell, component.rotation & QUARTER_TURNS_MASK);
                add_position(component.kind, design_cell_of(at), prototype);
            }
        }
    }
}

void mark_components(const std::vector<Component>& components, Prototype& prototype) {
    for (const Component& component : components) {
        if (component.kind == com_none) continue;
        if (component.kind == com_custom)
            mark_custom(component, prototype);
        else if (design_id_of(component.kind) >= 0)
            add_position(component.kind, design_cell_of(component.position), prototype);
        else
            mark_shape(component, prototype);
    }
}

struct Body {
    std::vector<Point> cells{};
    DesignBounds bounds{NO_MIN, NO_MIN, NO_MAX, NO_MAX};
};

Body collect_body(Prototype& prototype) {
    Body body{};
    for (int x = 0; x < DESIGN_CELLS; ++x) {
        for (int y = 0; y < DESIGN_CELLS; ++y) {
            if (!is_body_cell(design_cell(prototype, x, y))) continue;
            // Subtracting the offset gives -15 to 16, which fits int8_t.
            auto bx = static_cast<int8_t>(x - CUSTOM_OFFSET.x);
            auto by = static_cast<int8_t>(y - CUSTOM_OFFSET.y);
            body.cells.push_back({bx, by});
            body.bounds.min_x = std::min(body.bounds.min_x, bx);
            body.bounds.min_y = std::min(body.bounds.min_y, by);
            body.bounds.max_x = std::max(body.bounds.max_x, bx);
            body.bounds.max_y = std::max(body.bounds.max_y, by);
        }
    }
    return body;
}

// Label cells: two bytes of the name's last part per cell.
int64_t label_cells(const std::string& name) {
    // Only the part after the last slash is shown: "alu/adder" counts 5 bytes, (5 + 1) / 2 = 3
    // cells. Rounding up gives an odd last byte its own cell.
    size_t slash = name.rfind('/');
    size_t length = slash == std::string::npos ? name.size() : name.size() - slash - 1;
    return static_cast<int64_t>(std::min((length + 1) / 2, MAX_LABEL_CELLS));
}

struct LabelRun {
    int64_t length = 0;
    int64_t end = NO_MIN;  // the column past its last cell
    int64_t row = NO_MIN;
};

struct LabelSearch {
    double cx = 0.0;
    double cy = 0.0;
    int64_t wanted = 0;
    LabelRun longest{};
    LabelRun fitting{};
};

// Distance between the body's centre and the middle of the run, columns plus rows. A run of length
// 4 ending at 5 covers columns 1 to 4, and 5 - (1 + 4) / 2 = 2.5 is its middle. The default run at
// 127 lies so far out that real runs beat it.
double run_distance(const LabelSearch& search, const LabelRun& run) {
    return std::abs(search.cx - static_cast<double>(run.end) + (1.0 + static_cast<double>(run.length)) / 2.0) +
           std::abs(search.cy - static_cast<double>(run.row));
}

// Only a strictly nearer run replaces a candidate, so the first of equals stays.
void offer_fitting(LabelSearch& search, const LabelRun& run) {
    if (run.length >= search.wanted && run_distance(search, search.fitting) > run_distance(search, run)) {
        search.fitting = run;
    }
}

// Length decides first and distance only breaks ties, whereas offer_fitting ignores extra length
// once the label fits.
void offer_longest(LabelSearch& search, const LabelRun& run) {
    if (run.length > search.longest.length ||
        (run.length == search.longest.length && run_distance(search, search.longest) > run_distance(search, run))) {
        search.longest = run;
    }
}

// Scans row by row, because a label runs along x. Each cell that is not free closes the current
// run, possibly one of length 0, and x is then already the column past its end.
DesignAnchor find_label_anchor(Prototype& prototype, const DesignBounds& bounds) {
    LabelSearch search{};
    search.cx = (static_cast<double>(bounds.max_x) + bounds.min_x) / 2.0;
    search.cy = (static_cast<double>(bounds.max_y) + bounds.min_y) / 2.0;
    search.wanted = label_cells(prototype.name.default_text);
    for (int y = 0; y < DESIGN_CELLS; ++y) {
        int64_t row = y - CUSTOM_OFFSET.y;
        int64_t length = 0;
        for (int x = 0; x < DESIGN_CELLS; ++x) {
            if (is_free_cell(design_cell(prototype, x, y))) {
                length += 1;
                continue;
            }
            LabelRun run{length, x - CUSTOM_OFFSET.x, row};
            offer_longest(search, run);
            offer_fitting(search, run);
            length = 0;
        }
        // A run reaching the right edge may hold the label but never counts as the longest.
        offer_fitting(search, {length, RIGHT_EDGE, row});
    }
    // A run that holds the whole label wins even over a longer one; the longest is the fallback
    // when none was wide enough.
    const LabelRun& chosen = search.fitting.length != 0 ? search.fitting : search.longest;
    return {static_cast<uint8_t>(chosen.length), static_cast<int8_t>(chosen.end), static_cast<int8_t>(chosen.row)};
}

// Offsets and size from the body's bounds; without a body they keep what the prototype held.
void place_body(Prototype& prototype, const Body& body) {
    const DesignBounds& b = body.bounds;
    int64_t dx = 0;
    int64_t dy = 0;
    if (b.min_x != NO_MIN) {
        // These are differences between the outer cells, one less than the cell count: columns -2
        // to 4 give size 6, design offset -1 and draw offset 1.
        dx = b.max_x - b.min_x;
        dy = b.max_y - b.min_y;
        prototype.design_offset = {static_cast<int16_t>(-((b.max_x + b.min_x) / 2)),
                                   static_cast<int16_t>(-((b.max_y + b.min_y) / 2))};
        prototype.design_size = {static_cast<int16_t>(dx), static_cast<int16_t>(dy)};
        prototype.draw_offsets[1] = {static_cast<int16_t>(b.min_x + dx / 2), static_cast<int16_t>(b.min_y + dy / 2)};
    }
    const double near = 0.8;
    // The smaller extent weighs 0.8 and the larger 0.2, so a long thin body is not scaled by its
    // length. Extents 6 and 1 give 1.5 + 0.8 * (0.8 + 1.2) = 3.1; without a body the scale is 1.5.
    prototype.design_scale = 1.5 + 0.8 * (near * static_cast<double>(std::min(dx, dy)) +
                                          (1.0 - near) * static_cast<double>(std::max(dx, dy)));
    prototype.design_bounds = b;
    prototype.shape = as_rects(body.cells);
    // Computed from the shape, so the line above has to run first.
    prototype.max_radius = max_radius(prototype.shape);
    prototype.custom_flags[CUSTOM_FLAG_NO_BODY] = body.cells.empty();
}

}  // namespace

Point get_custom_position(Point position) {
    // Checked, so a coordinate above 32640 throws instead of wrapping to the far side of the grid.
    int16_t sx = checked_add(position.x, GRID_SHIFT);
    int16_t sy = checked_add(position.y, GRID_SHIFT);
    return Point{static_cast<int16_t>(sx / CELL_BLOCK), static_cast<int16_t>(sy / CELL_BLOCK)} - CUSTOM_OFFSET;
}

void add_position(ComponentKind kind, Point cell, Prototype& prototype) {
    // Parts outside the design grid leave no mark. Position 128 is the last that counts, 255 / 8 =
    // 31; position 129 gives 32 and is dropped.
    if (cell.x < 0 || cell.x >= DESIGN_CELLS || cell.y < 0 || cell.y >= DESIGN_CELLS) return;
    uint8_t& byte = design_cell(prototype, cell.x, cell.y);
    int id = design_id_of(kind);
    if (id < 0) {
        // The body mark only fills a cell without one, so a pin or probe keeps its cell whichever
        // part comes first. Paint in the high nibble does not stand in the way.
        if (low_nibble(byte) == 0) byte = static_cast<uint8_t>(byte | DESIGN_ID_BODY);
        return;
    }
    if (is_pin_cell(byte)) prototype.custom_flags[CUSTOM_FLAG_DESIGN_ON_PIN] = true;
    auto fresh = static_cast<uint8_t>((byte & 0xF0) | id);
    // Pins always take the cell; a probe or static value never replaces a larger design id.
    bool is_pin = id == DESIGN_ID_INPUT || id == DESIGN_ID_OUTPUT;
    // Both bytes share the high nibble, so comparing them compares the ids: a static value turns
    // 0x53 into 0x58, and a later probe with id 4 leaves it at 0x58.
    byte = is_pin ? fresh : std::max(byte, fresh);
}

void update_custom_design(const std::vector<Component>& components, Prototype& prototype) {
    prototype.custom_flags[CUSTOM_FLAG_DESIGN_ON_PIN] = false;
    // Clears the marks of an earlier run and keeps the paint, so repeated updates do not pile up
    // marks of parts that have moved or gone.
    for (uint8_t& cell : prototype.design) cell = static_cast<uint8_t>(cell & 0xF0);
    mark_components(components, prototype);
    Body body = collect_body(prototype);
    prototype.design_anchor = find_label_anchor(prototype, body.bounds);
    place_body(prototype, body);
}

// Works on a copy; the stored prototype changes only when the finished copy is set.
void update_custom_design(const std::vector<Component>& components, int64_t custom_id) {
    Prototype prototype = get_custom_prototype(custom_id);
    update_custom_design(components, prototype);
    custom_prototypes_set(custom_id, prototype);
}

}  // namespace korvella
