/*
 * Tests path_find on hand-made boards with known routes and on random boards, where scanned_route
 * serves as a slow but simple reference. Both searches grow from the finish towards the start and
 * share global caches of occupied cells that are tied to a movement id. A test that changes the
 * board or the selection therefore has to pass a new id to see the change. Routes are compared
 * whole, so ties between equally cheap paths must also fall the same way.
 */
#include "model/board/routing.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "model/board/board_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::BoardTest;
using board_test::empty_schematic;
using board_test::path_through;
using board_test::place;

constexpr int64_t WALL_ID = 0x80070001;  // a vertical wall of body cells, 9 high

// The plain form of the search, to compare against: a scanned open list and a scanned list of discovered points.
Path scanned_route(int64_t movement_id, const Schematic& schematic, Point start, Point finish,
                   const PointSet& blocked) {
    // Answered before refresh_cache, so equal ends leave the caches alone and succeed even on a
    // body.
    if (start == finish) return new_path(start, {});
    refresh_cache(movement_id, schematic);
    // Just body cells rule out an end; a pin or a wire end is a valid place to start or finish.
    if (has_point(cache_shape, finish) || has_point(cache_shape, start)) return INVALID_PATH;
    PathNode current{finish, 0, 0, -1, 0};
    // points, parents and best run in parallel, indexed by a point's slot. Slot 0 is the finish,
    // whose parent -1 ends the walk back.
    std::vector<Point> points{finish};
    std::vector<int64_t> parents{-1};
    std::vector<int64_t> best{0};
    std::vector<PathNode> open{};
    PointSet selection = gather_selection_cells(schematic);
    for (int expansions = 0; expansions <= 2999; ++expansions) {
        for (size_t d = 0; d < 8; ++d) {
            Point n = current.node_point + NEIGBORS[d];
            // Tested before the map and obstacle checks, so a start that lies off the map or on a
            // pin can still be reached.
            if (n == start) {
                std::vector<Point> route{start, current.node_point};
                // Because the search began at the finish, following the parents leads from the
                // start to the finish and the list needs no reversing.
                for (int64_t at = current.parent_slot; at != -1; at = parents[static_cast<size_t>(at)]) {
                    route.push_back(points[static_cast<size_t>(at)]);
                }
                return point_list_to_path(route);
            }
            if (board_point_outside_map(schematic, n)) continue;
            if (n != finish &&
                (has_point(cache_pin_and_shape, n) || has_point(blocked, n) || has_point(selection, n))) {
                continue;
            }
            int64_t cost = current.path_cost + COSTS[d];
            int64_t found = -1;
            for (size_t i = 0; i < points.size(); ++i) {
                if (points[i] == n) {
                    found = static_cast<int64_t>(i);
                    break;
                }
            }
            // An equal cost does not replace the earlier find, so the first way to reach a point
            // wins a tie.
            if (found != -1 && cost >= best[static_cast<size_t>(found)]) continue;
            int64_t estimate = 10 * (std::abs(n.x - start.x) + std::abs(n.y - start.y));
            int64_t own = found != -1 ? found : static_cast<int64_t>(points.size());
            // When a cheaper way is found, the older entry for the point stays in the open list
            // and shares its slot. It still counts towards the limit of 5000.
            open.push_back({n, cost, estimate, current.own_slot, own});
            if (found == -1) {
                points.push_back(n);
                parents.push_back(current.own_slot);
                best.push_back(cost);
            } else {
                parents[static_cast<size_t>(found)] = current.own_slot;
                best[static_cast<size_t>(found)] = cost;
            }
        }
        if (open.size() > 5000 || open.empty()) return INVALID_PATH;
        size_t chosen = 0;
        for (size_t i = 1; i < open.size(); ++i) {
            // The strict comparison picks the earliest entry among equal totals, and filling the
            // gap with the last entry changes which one is earliest later on. Both decide which of
            // several equally cheap routes comes out, so changing either would alter the expected
            // paths.
            if (open[i].path_cost + open[i].estimate < open[chosen].path_cost + open[chosen].estimate) chosen = i;
        }
        current = open[chosen];
        open[chosen] = open.back();
        open.pop_back();
    }
    return INVALID_PATH;
}

class RoutingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Prototype wall{};
        // One column wide, covering the rows from 4 above to 4 below the position it is placed at.
        wall.shape = {{0, -4, 1, 9}};
        wall.max_radius = 5;
        ASSERT_EQ(custom_prototypes_set(WALL_ID, wall), "");
    }
    Schematic schematic = empty_schematic(10);
};

TEST_F(RoutingTest, SamePointNeedsNoSearch) {
    EXPECT_EQ(path_find(7, schematic, {3, 3}, {3, 3}, {}), new_path({3, 3}, {}));
    // The id 7 was never taken over, which shows that the caches were not built.
    EXPECT_EQ(current_cache_id, 0);
}

TEST_F(RoutingTest, NeighbourIsOneStepInEveryDirection) {
    for (size_t d = 0; d < NEIGBORS.size(); ++d) {
        SCOPED_TRACE(d);
        Point finish{2, 2};
        Point start = finish - NEIGBORS[d];
        Path route = path_find(1, schematic, start, finish, {});
        ASSERT_EQ(route.segments.size(), 1u);
        EXPECT_EQ(route.segments[0].length, 1);
        EXPECT_EQ(get_start(route), start);
        EXPECT_EQ(get_finish(route), finish);
    }
}

TEST_F(RoutingTest, PathsOfAnEmptyBoard) {
    // A straight run comes back as one segment of length and direction: three steps in direction
    // 0, or two in direction 1 for the diagonal.
    EXPECT_EQ(path_find(1, schematic, {0, 0}, {3, 0}, {}), new_path({0, 0}, {new_segment(3, 0)}));
    EXPECT_EQ(path_find(1, schematic, {0, 0}, {2, 2}, {}), new_path({0, 0}, {new_segment(2, 1)}));
}

TEST_F(RoutingTest, DetourAroundABody) {
    board_test::place_custom(schematic, WALL_ID, {2, 0});  // cells (2, -4) to (2, 4)
    Path route = path_find(1, schematic, {0, 0}, {4, 0}, {});
    // The second id makes the reference build its own caches instead of reusing those left by
    // path_find.
    EXPECT_EQ(route, scanned_route(2, schematic, {0, 0}, {4, 0}, {}));
    // Over the top: the search grows from the finish and tries (0, -1) first.
    EXPECT_EQ(route, path_through({{0, 0}, {0, -3}, {2, -5}, {3, -4}, {3, -1}, {4, 0}}));
}

TEST_F(RoutingTest, EndsMayLieOnPinsAndWireEndsButNotOnBodies) {
    place(schematic, com_not_bit, {0, 0});  // body (0, 0), (1, 0); pins (-1, 0), (2, 0)
    add_plain_wire(schematic, path_through({{5, 5}, {7, 5}}));
    // Runs from the gate's output pin to the start of the wire. The next two calls put the start
    // and then the finish on the gate's body, and either is enough to refuse.
    EXPECT_NE(path_find(1, schematic, {2, 0}, {5, 5}, {}), INVALID_PATH);
    EXPECT_EQ(path_find(1, schematic, {1, 0}, {5, 5}, {}), INVALID_PATH);
    EXPECT_EQ(path_find(1, schematic, {4, 4}, {0, 0}, {}), INVALID_PATH);
}

// A level size of 5 leaves the rows -4 to 4, exactly what the wall covers, so there is no way
// round it within the map.
TEST_F(RoutingTest, RouteStaysStrictlyInsideTheMap) {
    schematic.level_size = 5;
    board_test::place_custom(schematic, WALL_ID, {0, 0});  // spans every row of the map
    EXPECT_EQ(path_find(1, schematic, {-2, 0}, {2, 0}, {}), INVALID_PATH);
    // The start itself is accepted wherever it lies.
    EXPECT_EQ(path_find(1, schematic, {5, 0}, {3, 0}, {}), new_path({5, 0}, {new_segment(2, 4)}));
}

// The route steps through (1, 1) between the blocked (1, 0) and (0, 1). A diagonal step depends on
// the cell it enters, not on the two cells beside it.
TEST_F(RoutingTest, DiagonalPassesBetweenCornerTouchingCells) {
    PointSet blocked = make_point_set({{0, 1}, {1, 0}, {1, 2}, {2, 1}, {0, 2}, {2, 0}});
    EXPECT_EQ(path_find(1, schematic, {0, 0}, {2, 2}, blocked), new_path({0, 0}, {new_segment(2, 1)}));
}

// The finish lies on the gate's body. Selecting the gate would free it, but id 1 keeps the caches
// built before the selection; id 2 rebuilds them and finds the route.
TEST_F(RoutingTest, CachesBelongToTheirMovementId) {
    int64_t gate = place(schematic, com_off, {3, 0});
    EXPECT_EQ(path_find(1, schematic, {2, 0}, {3, 0}, {}), INVALID_PATH);
    select_component(gate, schematic.components[static_cast<size_t>(gate)]);
    EXPECT_EQ(path_find(1, schematic, {2, 0}, {3, 0}, {}), INVALID_PATH);  // still the caches of id 1
    EXPECT_NE(path_find(2, schematic, {2, 0}, {3, 0}, {}), INVALID_PATH);
}

// Wire 0 has just its start selected, so its finish (3, 0) stays in the cache. Wire 1 has both
// ends selected and adds nothing, and wire 2 adds both. Wires have no body cells, so cache_shape
// stays empty.
TEST_F(RoutingTest, SelectedWireEndsStayOutOfTheCache) {
    add_plain_wire(schematic, path_through({{0, 0}, {3, 0}}));
    add_plain_wire(schematic, path_through({{0, 5}, {3, 5}}));
    add_plain_wire(schematic, path_through({{0, 7}, {3, 7}}));
    selected_wires[0] = {true, false, {0, 0}, {3, 0}};
    selected_wires[1] = {true, true, {0, 5}, {3, 5}};
    refresh_cache(1, schematic);
    EXPECT_THAT(list_points(cache_pin_and_shape), testing::UnorderedElementsAre(Point{3, 0}, Point{0, 7}, Point{3, 7}));
    EXPECT_TRUE(is_empty(cache_shape));
}

// The ring closes off the start, while the search spreads from the finish outside it. On a map
// this large it cannot run out of cells within 3000 expansions, so it is the limits that end it.
TEST_F(RoutingTest, EnclosedStartIsNotFound) {
    schematic.level_size = 800;
    PointSet ring{};
    for (int16_t i = -3; i <= 3; ++i) {
        add_point(ring, {i, -3});
        add_point(ring, {i, 3});
        add_point(ring, {-3, i});
        add_point(ring, {3, i});
    }
    EXPECT_EQ(path_find(1, schematic, {0, 0}, {400, 300}, ring), INVALID_PATH);
}

TEST_F(RoutingTest, LargeMapEstimateDoesNotOverflow) {
    // Ten times this distance leaves 16 bits; such a route is beyond the search's limits, not an error.
    schematic.level_size = 2100;
    Path route{};
    // The estimate is 10 * (2000 + 1400) = 34000, above the 32767 that a 16-bit value can hold.
    EXPECT_NO_THROW(route = path_find(1, schematic, {0, 0}, {2000, 1400}, {}));
    EXPECT_EQ(route, INVALID_PATH);
    // A short route on the same map is still found, so it was the distance and not the size of the
    // map that ruled out the first one.
    EXPECT_EQ(path_find(2, schematic, {1000, 1000}, {1040, 1030}, {}).finish, (Point{1040, 1030}));
}

TEST_F(RoutingTest, HeapChoosesTheNodesOfTheScannedSearch) {
    std::mt19937 random(20240611);
    // The draws are made inside braces, which evaluate from left to right. As plain function
    // arguments their order would be unspecified, and the same seed could give different boards.
    auto coordinate = [&random](int low, int high) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    int routes_found = 0;
    for (int round = 0; round < 120; ++round) {
        board_test::reset_board_globals();
        Schematic board = empty_schematic(9);
        for (int i = 0; i < 8; ++i) {
            ComponentKind kind = i % 3 == 0 ? com_and_bit : (i % 3 == 1 ? com_not_bit : com_off);
            Point at{coordinate(-7, 7), coordinate(-7, 7)};
            // Skips a part that would overlap or leave the map, so a board may end up with fewer
            // than eight.
            if (board_can_place_component(board, kind, 0, false, at, 0, true, {})) place(board, kind, at);
        }
        if (round % 2 == 0) board_test::place_custom(board, WALL_ID, {coordinate(-3, 3), coordinate(-3, 3)});
        for (int i = 0; i < 3; ++i) {
            Point from{coordinate(-8, 8), coordinate(-8, 8)};
            add_plain_wire(board, path_through({from, {from.x, coordinate(-8, 8)}}));
        }
        PointSet blocked =
            make_point_set({{coordinate(-8, 8), coordinate(-8, 8)}, {coordinate(-8, 8), coordinate(-8, 8)}});
        Point start{coordinate(-8, 8), coordinate(-8, 8)};
        Point finish{coordinate(-8, 8), coordinate(-8, 8)};
        SCOPED_TRACE(round);
        // The ids run 1 and 2, then 3 and 4, up to 239 and 240. None repeats, so no search is
        // answered from the caches of another board.
        Path fast = path_find(2 * round + 1, board, start, finish, blocked);
        EXPECT_EQ(fast, scanned_route(2 * round + 2, board, start, finish, blocked));
        // Counts real routes, since two searches that both fail also compare equal.
        routes_found += fast != INVALID_PATH;
    }
    EXPECT_GT(routes_found, 60);  // the boards are not so full that nothing routes
}

}  // namespace
}  // namespace korvella
