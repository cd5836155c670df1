// The router runs for every selected wire on every mouse step of a drag. Its worst
// case is a target it cannot reach: the search runs to its limits before it gives up.
#include <benchmark/benchmark.h>

#include "model/board/board_state.hpp"
#include "model/board/cache_opps.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/placing.hpp"
#include "model/board/routing.hpp"

namespace korvella {
namespace {

constexpr int64_t RING_ID = 0xBE7C0001;  // body cells around a free centre cell
constexpr int16_t LARGEST_MAP = 32767;

// The largest map, scattered with gates, and a start walled in by a ring.
Schematic unreachable_board() {
    Prototype ring{};
    ring.shape = {{-1, -1, 3, 1}, {-1, 1, 3, 1}, {-1, 0, 1, 1}, {1, 0, 1, 1}};
    ring.max_radius = 3;
    custom_prototypes_set(RING_ID, ring);
    Schematic schematic{};
    schematic.components.emplace_back();
    schematic.level_size = LARGEST_MAP;
    for (int16_t x = -200; x <= 200; x += 8) {
        for (int16_t y = -200; y <= 200; y += 8) {
            board_add_component(schematic, {.kind = com_and_bit, .position = {x, y}});
        }
    }
    board_add_component(schematic, {.kind = com_custom, .position = {1000, 1000}, .custom_id = RING_ID});
    return schematic;
}

void BM_RouteUnreachableWarmCache(benchmark::State& state) {
    Schematic schematic = unreachable_board();
    clear_selections();
    int64_t movement_id = get_movement_id();
    for (auto _ : state) {
        Path route = path_find(movement_id, schematic, {1000, 1000}, {-3, 4}, {});
        benchmark::DoNotOptimize(route);
        if (route != INVALID_PATH) state.SkipWithError("the walled-in start was reached");
    }
}
BENCHMARK(BM_RouteUnreachableWarmCache)->Unit(benchmark::kMillisecond);

// A new movement each time: the occupancy caches are rebuilt from the whole board first.
void BM_RouteUnreachableColdCache(benchmark::State& state) {
    Schematic schematic = unreachable_board();
    clear_selections();
    for (auto _ : state) {
        benchmark::DoNotOptimize(path_find(get_movement_id(), schematic, {1000, 1000}, {-3, 4}, {}));
    }
    state.counters["components"] = static_cast<double>(schematic.components.size() - 1);
}
BENCHMARK(BM_RouteUnreachableColdCache)->Unit(benchmark::kMillisecond);

// A one-cell-wide serpentine corridor of 4,000 cells: each expansion opens one or two cells, so the search
// runs its full 3,000 expansions before it gives up.
constexpr Point CORRIDOR_ORIGIN{2000, 2000};

PointSet serpentine_walls() {
    PointSet walls{};
    auto wall = [&walls](int x, int y) {
        add_point(walls, CORRIDOR_ORIGIN + Point{static_cast<int16_t>(x), static_cast<int16_t>(y)});
    };
    for (int y = -1; y <= 80; ++y) {
        wall(-1, y);
        wall(100, y);
    }
    for (int x = -1; x <= 100; ++x) wall(x, -1);
    for (int y = 1; y < 80; y += 2) {
        int gap = y % 4 == 1 ? 99 : 0;
        for (int x = 0; x < 100; ++x) {
            if (x != gap) wall(x, y);
        }
    }
    return walls;
}

void BM_RouteUnreachableThroughACorridor(benchmark::State& state) {
    Schematic schematic = unreachable_board();
    clear_selections();
    PointSet walls = serpentine_walls();
    int64_t movement_id = get_movement_id();
    for (auto _ : state) {
        Path route = path_find(movement_id, schematic, {1000, 1000}, CORRIDOR_ORIGIN, walls);
        benchmark::DoNotOptimize(route);
        if (route != INVALID_PATH) state.SkipWithError("the walled-in start was reached");
    }
}
BENCHMARK(BM_RouteUnreachableThroughACorridor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvella
