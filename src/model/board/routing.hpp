// routing: finds a grid path for one wire between two points around the bodies,
// pins and wire ends that stay put during a drag. Reads the occupancy caches
// (refreshed per movement id) and the selection; changes nothing on the board.
#pragma once

#include <array>
#include <cstdint>

#include "model/board/cache_opps.hpp"
#include "model/core/geometry.hpp"
#include "model/core/path.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

// Neighbour order of the search: from (0, -1) clockwise on screen. The chosen paths depend on it.
inline constexpr std::array<Point, 8> NEIGBORS = {{
    {0, -1},
    {1, -1},
    {1, 0},
    {1, 1},
    {0, 1},
    {-1, 1},
    {-1, 0},
    {-1, -1},
}};
inline constexpr std::array<int64_t, 8> COSTS = {10, 19, 10, 19, 10, 19, 10, 19};
inline constexpr int64_t MAX_ROUTE_EXPANSIONS = 3000;
inline constexpr int64_t MAX_ROUTE_OPEN_SLOTS = 5000;

struct PathNode {
    Point node_point{};
    int64_t path_cost = 0;     // summed COSTS from the search's root, the finish
    int64_t estimate = 0;      // 10 times the taxicab distance to the start
    int64_t parent_slot = -1;  // index into the discovered points, -1 for the root
    int64_t own_slot = 0;      // this node's index into the discovered points
    bool operator==(const PathNode&) const = default;
};

// A path from start to finish, or INVALID_PATH. `blocked` holds further cells the path may not enter.
Path path_find(int64_t movement_id, const Schematic& schematic, Point start, Point finish, const PointSet& blocked);

// Body and visible pin cells of the selected components where they stand now.
PointSet gather_selection_cells(const Schematic& schematic);

// path_find with the selection cells gathered by the caller, for routing many wires against one selection.
Path path_find_around(int64_t movement_id, const Schematic& schematic, Point start, Point finish,
                      const PointSet& blocked, const PointSet& selection_cells);

}  // namespace korvella
