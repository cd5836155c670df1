/*
 * Turns a prototype, a position and a rotation into the grid cells a placed component covers. Two
 * visitor templates, one for the body and one for the visible pins, hold the geometry; the
 * functions that return lists and those that fill a point set hand them a lambda, so they agree on
 * the same cells. The functions taking a component look up its prototype first. Beside these stand
 * two accessors that check an id against the component list, and a range test for a body.
 */
#include "model/board/component_cells.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

template <typename Visit>
void visit_pins(const std::vector<Pin>& pins, Point position, uint8_t rotation, Visit& visit) {
    for (const Pin& pin : pins) {
        if (!pin.hidden) visit(get_position(position, pin, rotation));
    }
}

template <typename Visit>
void visit_shape_cells(const Prototype& prototype, Point position, uint8_t rotation, Visit visit) {
    for (const Rect& rect : prototype.shape) {
        Rect placed = rotate(rect, rotation) + position;
        // A width or height of zero or less yields no cells. With y 32766 and height 3 the add
        // throws at j = 2, after two rows were visited, so a set being filled keeps those cells.
        for (int16_t j = 0; j < placed.h; ++j) {
            int16_t y = checked_add<int16_t>(placed.y, j);
            for (int16_t i = 0; i < placed.w; ++i) visit(Point{checked_add<int16_t>(placed.x, i), y});
        }
    }
}

// Hidden pins are dropped without leaving a gap, so an index into the resulting cells is not a pin
// index.
template <typename Visit>
void visit_pin_cells(const Prototype& prototype, ComponentKind kind, Point position, uint8_t rotation, Visit visit) {
    visit_pins(prototype.early_input_pins, position, rotation, visit);
    if (kind != com_custom) visit_pins(prototype.late_input_pins, position, rotation, visit);
    visit_pins(prototype.output_pins, position, rotation, visit);
}

bool fits_int16(int64_t value) {
    return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

}  // namespace

const Component& get_component(const Schematic& schematic, int64_t component_id) {
    // With three components ids 0 to 2 pass; with an empty list every id throws and the message
    // reads "0 .. -1".
    if (component_id < 0 || component_id >= static_cast<int64_t>(schematic.components.size())) {
        throw IndexError("component id " + std::to_string(component_id) + " not in 0 .. " +
                         std::to_string(static_cast<int64_t>(schematic.components.size()) - 1));
    }
    return schematic.components[static_cast<size_t>(component_id)];
}

Component& component_slot(Schematic& schematic, int64_t component_id) {
    // The lookup comes first so that a bad id throws before the journal names it. The schematic
    // was passed in writable, so the const may be cast away. The reference can dangle once the
    // component list grows.
    Component& component = const_cast<Component&>(get_component(schematic, component_id));
    note_component(schematic.journal, component_id);  // the slot is handed out to be written
    return component;
}

Point get_position(Point position, const Pin& pin, uint8_t rotation) {
    return rotate(pin.position, rotation) + position;
}

std::vector<Point> shape_cells(const Prototype& prototype, Point position, uint8_t rotation) {
    std::vector<Point> cells{};
    visit_shape_cells(prototype, position, rotation, [&cells](Point cell) { cells.push_back(cell); });
    return cells;
}

std::vector<Point> pin_cells(const Prototype& prototype, ComponentKind kind, Point position, uint8_t rotation) {
    std::vector<Point> cells{};
    visit_pin_cells(prototype, kind, position, rotation, [&cells](Point cell) { cells.push_back(cell); });
    return cells;
}

PlacedCells body_and_pin_cells(const Prototype& prototype, ComponentKind kind, Point position, uint8_t rotation) {
    // An upper bound: hidden pins and a custom prototype's late inputs are counted although they
    // yield no cell.
    size_t room = prototype.early_input_pins.size() + prototype.late_input_pins.size() + prototype.output_pins.size();
    for (const Rect& rect : prototype.shape) {
        // A negative side would become a huge size_t, hence the clamp to 0.
        room += size_t(std::max(0, int{rect.w})) * size_t(std::max(0, int{rect.h}));
    }
    PlacedCells placed{};
    placed.cells.reserve(room);
    visit_shape_cells(prototype, position, rotation, [&placed](Point cell) { placed.cells.push_back(cell); });
    // Taken between the two passes, this is the split: a 2 by 3 body with two visible pins gives
    // 6, and the pins are cells 6 and 7.
    placed.body_cells = placed.cells.size();
    visit_pin_cells(prototype, kind, position, rotation, [&placed](Point cell) { placed.cells.push_back(cell); });
    return placed;
}

std::vector<Point> component_shape_cells(const Component& component) {
    return shape_cells(*share_prototype(component), component.position, component.rotation);
}

std::vector<Point> component_pin_cells(const Component& component) {
    return pin_cells(*share_prototype(component), component.kind, component.position, component.rotation);
}

void add_shape_cells(PointSet& cells, const Component& component) {
    visit_shape_cells(*share_prototype(component), component.position, component.rotation,
                      [&cells](Point cell) { add_point(cells, cell); });
}

void add_pin_cells(PointSet& cells, const Component& component) {
    visit_pin_cells(*share_prototype(component), component.kind, component.position, component.rotation,
                    [&cells](Point cell) { add_point(cells, cell); });
}

bool shape_fits_grid(const Prototype& prototype, Point position, uint8_t rotation) {
    for (const Rect& rect : prototype.shape) {
        Rect turned = rotate(rect, rotation);
        // Summed in 64 bits so that a position past the edge is seen instead of wrapping back into
        // range.
        int64_t x = int64_t{turned.x} + position.x;
        int64_t y = int64_t{turned.y} + position.y;
        if (!fits_int16(x) || !fits_int16(y)) return false;
        // The last column counts, not the one after it: x 32766 with width 2 ends at 32767 and
        // fits, width 3 does not. An empty rectangle still needs its corner in range.
        if (turned.w > 0 && !fits_int16(x + turned.w - 1)) return false;
        if (turned.h > 0 && !fits_int16(y + turned.h - 1)) return false;
    }
    return true;
}

}  // namespace korvella
