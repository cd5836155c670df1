// component_cells: where a placed component sits on the grid: the cells of its
// body and the cells of its visible pins. Placing, the wire update, fusion,
// routing and dragging all use these two definitions. Holds no state.
#pragma once

#include <cstdint>
#include <vector>

#include "model/board/point_set.hpp"
#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

// The component in a slot; IndexError for an id outside the component list. The writable slot is named in the
// board's journal.
const Component& get_component(const Schematic& schematic, int64_t component_id);
Component& component_slot(Schematic& schematic, int64_t component_id);

// A pin's board cell: its offset turned by the rotation (checked), plus the position (wrapping).
Point get_position(Point position, const Pin& pin, uint8_t rotation);

// Body cells, rectangle by rectangle, each row by row; OverflowError when a cell leaves the 16-bit grid.
std::vector<Point> shape_cells(const Prototype& prototype, Point position, uint8_t rotation);
// Cells of the pins not marked hidden: inputs, then outputs. A custom prototype's late inputs are not read.
std::vector<Point> pin_cells(const Prototype& prototype, ComponentKind kind, Point position, uint8_t rotation);

// Both in one list, body cells first, sized for them at once: a board's whole pass makes one for each component.
struct PlacedCells {
    std::vector<Point> cells{};
    size_t body_cells = 0;
};
PlacedCells body_and_pin_cells(const Prototype& prototype, ComponentKind kind, Point position, uint8_t rotation);

std::vector<Point> component_shape_cells(const Component& component);
std::vector<Point> component_pin_cells(const Component& component);
void add_shape_cells(PointSet& cells, const Component& component);
void add_pin_cells(PointSet& cells, const Component& component);

// False when some body cell would lie outside the 16-bit grid.
bool shape_fits_grid(const Prototype& prototype, Point position, uint8_t rotation);

}  // namespace korvella
