// One mouse step of a drag re-routes every selected wire from scratch; a step must fit in a frame.
#include <benchmark/benchmark.h>

#include "model/board/board_state.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/editing_commands.hpp"
#include "model/board/game_state.hpp"
#include "model/board/placing.hpp"
#include "model/board/wire_editing.hpp"

namespace korvella {
namespace {

// A column of selected NOT gates, each with a wire from its output pin to an unselected gate to the right,
// beside a field of unselected gates. Dragging the column drags every wire's start along.
ModelContext wired_board(int16_t columns_of_wires) {
    ModelContext state{};
    state.schematic.components.emplace_back();
    state.schematic.level_size = 400;
    for (int16_t x = -300; x <= 300; x += 12) {
        for (int16_t y = -300; y <= 300; y += 6) {
            if (x >= -100 && x <= 100) continue;  // room for the dragged part
            board_add_component(state.schematic, {.kind = com_and_bit, .position = {x, y}});
        }
    }
    clear_selections();
    for (int16_t column = 0; column < columns_of_wires; ++column) {
        int16_t x = static_cast<int16_t>(-90 + 30 * column);
        for (int16_t y = -90; y <= 90; y += 2) {
            int64_t gate = board_add_component(state.schematic, {.kind = com_not_bit, .position = {x, y}});
            board_add_component(state.schematic, {.kind = com_not_bit, .position = {static_cast<int16_t>(x + 16), y}});
            Path path = new_path({static_cast<int16_t>(x + 2), y}, {new_segment(13, 0)});
            int64_t wire = board_start_wire(state.schematic, path, 0, "", INVALID_WIRE_ID, bits(1));
            select_component(gate, state.schematic.components[static_cast<size_t>(gate)]);
            selected_wires[wire] = {true, false, get_start(path), get_finish(path)};
        }
    }
    stash_move(state);
    return state;
}

void BM_DragStepManySelectedWires(benchmark::State& state) {
    ModelContext board = wired_board(static_cast<int16_t>(state.range(0)));
    int64_t movement_id = get_movement_id();
    // Up and down again, so that the board stays the same over the iterations.
    Point offsets[] = {{0, 1}, {0, -1}};
    size_t step = 0;
    for (auto _ : state) {
        bool moved = board_can_multi_drag(movement_id, board.schematic, offsets[step++ % 2], selected_components,
                                          selected_wires);
        if (!moved) state.SkipWithError("the drag step was refused");
    }
    state.counters["selected_wires"] = static_cast<double>(selected_wires.size());
    state.counters["components"] = static_cast<double>(board.schematic.components.size() - 1);
}
BENCHMARK(BM_DragStepManySelectedWires)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvella
