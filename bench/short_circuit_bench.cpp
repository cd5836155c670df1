// The game scene asks for the short-circuit message every frame. Without a reported short circuit the call
// must cost next to nothing; with one, it traces the shorted network through every wire of the board. Here
// a board of 20,000 wires: the shorted chain of 5,000 wires between two drivers, 5,000 dead ends off it and
// a second network of 10,000 wires.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/flows/board/errors/short_circuit.hpp"

namespace korvella {
namespace {

constexpr int16_t CHAIN = 5000;

Wire straight(Point from, Point to) {
    Wire wire{};
    wire.path = {from, to, {Segment{uint8_t(from.y == to.y ? 0 : 2), uint16_t(to.x - from.x + to.y - from.y)}}};
    return wire;
}

// An ON driving (0, 0) and an ON turned twice driving (2 * CHAIN, 0), joined by the chain.
Schematic shorted_board() {
    Schematic schematic{};
    schematic.components.resize(1);
    const ValueStructure output{.replay_index = Allocation{256, Bytes{8}}, .word_size = Bits{1}};
    schematic.components.push_back(Component{.kind = com_on, .position = {-1, 0}, .outputs = {output}});
    schematic.components.push_back(
        Component{.kind = com_on, .position = {int16_t(2 * CHAIN + 1), 0}, .rotation = 2, .outputs = {output}});
    for (int16_t i = 0; i < CHAIN; ++i) {
        schematic.wires.push_back(straight({int16_t(2 * i), 0}, {int16_t(2 * i + 2), 0}));
        schematic.wires.push_back(straight({int16_t(2 * i), 0}, {int16_t(2 * i), 3}));
        schematic.wires.push_back(straight({int16_t(2 * i), 10}, {int16_t(2 * i + 1), 10}));
        schematic.wires.push_back(straight({int16_t(2 * i + 1), 10}, {int16_t(2 * i + 2), 10}));
    }
    return schematic;
}

void prepare(int64_t first_component) {
    init_shared_areas();
    restart_shared_areas();
    Level level{};
    level.level_id = "bench";
    level.max_gate = 1'000'000;
    level.max_delay = 1'000'000;
    campaign.levels["bench"] = level;
    loaded_level = "bench";
    set_simulation_setting(sim_short_circuit_component_id_1, first_component);
    set_simulation_setting(sim_short_circuit_component_id_2, 2);
    set_simulation_setting(sim_short_circuit_any_top_level_wire_id, 0);
}

void BM_NoShortCircuit(benchmark::State& state) {
    prepare(0);
    Schematic schematic = shorted_board();
    ModelMessage message{};
    for (auto _ : state) benchmark::DoNotOptimize(update_short_circuit_error(message, schematic, 0, 0));
}
BENCHMARK(BM_NoShortCircuit)->Unit(benchmark::kMicrosecond);

void BM_TraceShortCircuit(benchmark::State& state) {
    prepare(1);
    Schematic schematic = shorted_board();
    ModelMessage message{};
    size_t locations = 0;
    for (auto _ : state) locations = update_short_circuit_error(message, schematic, 0, 0).size();
    state.counters["wires"] = double(schematic.wires.size());
    state.counters["locations"] = double(locations);
}
BENCHMARK(BM_TraceShortCircuit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvella
