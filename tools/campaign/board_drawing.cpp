/*
 * Places parts and wires on a schematic and checks that wires of different nets only cross. Wires
 * arrive as lists of corners, and both the drawing and the check expand them through the same
 * helper, so they judge the same cells. Every refusal is a thrown runtime_error. The check does
 * not look at the schematic, so it can run before anything is drawn.
 */
#include "board_drawing.hpp"

#include <map>
#include <stdexcept>
#include <utility>

#include "model/board/wire_editing.hpp"
#include "model/core/path.hpp"

namespace campaign_builder {

using namespace korvella;

Point at(int x, int y) { return {int16_t(x), int16_t(y)}; }

int64_t place(Schematic& schematic, const NewComponent& component) {
    const int64_t index = board_add_component(schematic, component);
    if (index < 0) {
        throw std::runtime_error("cannot place a part at " + std::to_string(component.position.x) + ", " +
                                 std::to_string(component.position.y));
    }
    return index;
}

namespace {

// Corners (0,0), (2,0), (2,1) become (0,0), (1,0), (2,0), (2,1). The list must not be empty; a
// repeated corner adds no cell.
std::vector<Point> wire_cells(const std::vector<Point>& corners) {
    std::vector<Point> cells{corners.front()};
    for (const Point& corner : corners) {
        if (corner.x != cells.back().x && corner.y != cells.back().y) {
            throw std::runtime_error("wires run along the grid");
        }
        while (cells.back() != corner) {
            Point step = cells.back();
            // Each comparison counts as 1 or 0, so a coordinate moves by one towards the corner or
            // stays: from 5 to 2 the first step gives 4.
            step.x = int16_t(step.x + (corner.x > step.x) - (corner.x < step.x));
            step.y = int16_t(step.y + (corner.y > step.y) - (corner.y < step.y));
            cells.push_back(step);
        }
    }
    return cells;
}

// How a wire passes a cell: along x, along y, or ending or turning there.
enum class Passing { along_x, along_y, end_or_turn };

}  // namespace

// The corners are expanded before the board is called, so a slanted leg throws with the schematic
// unchanged.
void add_wire(Schematic& schematic, const std::vector<Point>& corners, int64_t width) {
    board_start_wire(schematic, point_list_to_path(wire_cells(corners)), 0, "", INVALID_WIRE_ID, bits(width));
}

void check_wires_only_cross(const std::vector<NetWire>& wires) {
    std::map<std::pair<int16_t, int16_t>, std::pair<std::string, Passing>> taken{};
    for (const NetWire& wire : wires) {
        const std::vector<Point> cells = wire_cells(wire.corners);
        for (size_t i = 0; i < cells.size(); ++i) {
            Passing passing = Passing::end_or_turn;
            // The first and last cell have only one neighbour and stay end_or_turn, as does a
            // corner, whose neighbours differ in both x and y.
            if (i > 0 && i + 1 < cells.size() && cells[i - 1].y == cells[i + 1].y) passing = Passing::along_x;
            if (i > 0 && i + 1 < cells.size() && cells[i - 1].x == cells[i + 1].x) passing = Passing::along_y;
            const auto [found, added] = taken.emplace(std::pair{cells[i].x, cells[i].y}, std::pair{wire.net, passing});
            if (added || found->second.first == wire.net) continue;
            const Passing other = found->second.second;
            const bool crossing = passing != Passing::end_or_turn && other != Passing::end_or_turn && passing != other;
            if (!crossing) {
                throw std::runtime_error("two wires meet at " + std::to_string(cells[i].x) + ", " +
                                         std::to_string(cells[i].y));
            }
        }
    }
}

}  // namespace campaign_builder
