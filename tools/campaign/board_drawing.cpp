#include "board_drawing.hpp"

#include <stdexcept>

#include "model/board/wire_editing.hpp"
#include "model/core/path.hpp"

namespace campaign_builder {

using namespace korvella;

Point at(int x, int y) { return {int16_t(x), int16_t(y)}; }

void place(Schematic& schematic, const NewComponent& component) {
    if (board_add_component(schematic, component) < 0) {
        throw std::runtime_error("cannot place a part at " + std::to_string(component.position.x) + ", " +
                                 std::to_string(component.position.y));
    }
}

void add_wire(Schematic& schematic, const std::vector<Point>& corners) {
    std::vector<Point> cells{corners.front()};
    for (const Point& corner : corners) {
        if (corner.x != cells.back().x && corner.y != cells.back().y) {
            throw std::runtime_error("wires run along the grid");
        }
        while (cells.back() != corner) {
            Point step = cells.back();
            step.x = int16_t(step.x + (corner.x > step.x) - (corner.x < step.x));
            step.y = int16_t(step.y + (corner.y > step.y) - (corner.y < step.y));
            cells.push_back(step);
        }
    }
    board_start_wire(schematic, point_list_to_path(cells), 0, "", INVALID_WIRE_ID, bits(1));
}

}  // namespace campaign_builder
