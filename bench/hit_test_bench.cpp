// The board asks its index of clickable widgets for the widget under the mouse every frame, loads the index
// whole with a board and patches it after every other static change. A point query on a board of 5,000
// widgets must take well under 50 microseconds; the index after an edit on a board of 100,000 components is a
// part of the edit's 10 milliseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/flows/board/widgets/short_circuit_pins.hpp"

namespace korvella {
namespace {

constexpr int WIDGETS = 5000;
constexpr int COLUMNS = 71;
constexpr int16_t SPACING = 6;

// One widget each: word labels, push buttons, probe-link buttons, register labels, turned every way, on a
// grid as a built board would hold them. Slot 0 is the empty component.
std::vector<Component> widget_board(int widgets = WIDGETS) {
    const ComponentKind kinds[] = {com_add, com_push_button, com_probe_memory_bit, com_register_word};
    const int columns = widgets == WIDGETS ? COLUMNS : static_cast<int>(std::ceil(std::sqrt(widgets)));
    std::vector<Component> components(1);
    for (int i = 0; i < widgets; ++i) {
        Component component;
        component.kind = kinds[i % 4];
        component.position = {static_cast<int16_t>((i % columns) * SPACING),
                              static_cast<int16_t>((i / columns) * SPACING)};
        component.rotation = static_cast<uint8_t>(i / 4 % 4);
        components.push_back(component);
    }
    return components;
}

// Points over the whole board, and the centres of widget boxes.
std::vector<Vector2> board_points(int count) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-2.0f, COLUMNS * SPACING + 2.0f);
    std::vector<Vector2> points;
    for (int k = 0; k < count; ++k) points.push_back({coordinate(random), coordinate(random)});
    return points;
}

std::vector<Vector2> widget_centres(const std::vector<Component>& components) {
    std::vector<Vector2> points;
    for (size_t i = 0; i < components.size(); i += 7) {
        for (const InteractableEntry& entry : component_interactables(components[i], static_cast<int64_t>(i))) {
            const TreePoint c = center(entry.box);
            points.push_back({c[0], c[1]});
        }
    }
    return points;
}

void run_queries(benchmark::State& state, const std::vector<Vector2>& points, const InteractableIndex& index) {
    size_t k = 0;
    size_t hits = 0;
    for (auto _ : state) {
        std::vector<InteractableEntry> found = get_interactables(index, points[k++ % points.size()]);
        hits += found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits_per_query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_PointQueryOnAWidget(benchmark::State& state) {
    const std::vector<Component> components = widget_board();
    InteractableIndex index;
    init_interactables(index, components);
    run_queries(state, widget_centres(components), index);
}
BENCHMARK(BM_PointQueryOnAWidget)->Unit(benchmark::kMicrosecond);

void BM_PointQueryAnywhere(benchmark::State& state) {
    InteractableIndex index;
    init_interactables(index, widget_board());
    run_queries(state, board_points(4096), index);
}
BENCHMARK(BM_PointQueryAnywhere)->Unit(benchmark::kMicrosecond);

void BM_RebuildIndex(benchmark::State& state) {
    const std::vector<Component> components = widget_board(static_cast<int>(state.range(0)));
    InteractableIndex index;
    for (auto _ : state) init_interactables(index, components);
    state.counters["widgets"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RebuildIndex)->Arg(WIDGETS)->Arg(100'000)->Unit(benchmark::kMillisecond);

// After an edit: one component moved a cell and back in turn, or one deleted and placed again in its slot.
void BM_UpdateIndexAfterAnEdit(benchmark::State& state) {
    std::vector<Component> components = widget_board(static_cast<int>(state.range(0)));
    const bool replace = state.range(1) != 0;
    InteractableIndex index;
    init_interactables(index, components);
    const size_t edited = components.size() / 2;
    const Component original = components[edited];
    for (auto _ : state) {
        if (replace) {
            components[edited] = components[edited].kind == com_none ? original : Component{};
        } else {
            components[edited].position.x = static_cast<int16_t>(components[edited].position.x ^ 1);
        }
        update_interactables(index, components);
    }
}
BENCHMARK(BM_UpdateIndexAfterAnEdit)
    ->ArgNames({"widgets", "delete_or_place"})
    ->ArgsProduct({{WIDGETS, 100'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One frame of the game scene with 32 short circuits: the old markers out, the new ones in.
void BM_ReplaceShortCircuitMarkers(benchmark::State& state) {
    const std::vector<Component> components = widget_board();
    InteractableIndex index;
    init_interactables(index, components);
    std::vector<ShortCircuitLocation> locations;
    for (int64_t id = 1; id <= 32 * 97; id += 97) locations.push_back({id, -1, "short circuit"});
    for (auto _ : state) update_short_circuit_locations(index, components, locations);
}
BENCHMARK(BM_ReplaceShortCircuitMarkers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvella
