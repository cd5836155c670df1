// The view update passes on generated boards of 10,000 and 100,000 components, each with a wire of three
// segments (one in ten a bus, one in twenty commented) and a few memories: the static pass after an edit, the
// dynamic pass moving 100 selected components, and the clipboard pass with a paste preview of 100 components
// and their wires. Each is timed twice: with the platform's uploads (Xvfb, Mesa's llvmpipe) and "cpu": the
// same pass with the buffer uploads and writes answered at once, which is what the passes themselves cost.
// Needs an X server (DISPLAY) and the build's asset folder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "model/board/board_state.hpp"
#include "model/core/model_state.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/frame/update_state_clipboard.hpp"
#include "presenter/frame/update_state_dynamic.hpp"
#include "presenter/frame/update_state_static.hpp"

namespace korvella {
namespace {

constexpr int SPACING = 4;  // board units between component origins
constexpr int MOVED = 100;
constexpr ComponentKind KINDS[10] = {com_not_bit, com_and_bit, com_or_bit,   com_xor_bit, com_nand_bit,
                                     com_add,     com_mux,     com_not_word, com_equal,   com_register_bit};

struct Bench {
    ModelContext model{};
    PresenterContext presenter{};
    UpdateTargets targets{};
    UpdateError error{};
    GameEngine cpu_only{};  // the real engine with uploads and buffer writes answered at once
};

Wire bench_wire(Point start, int k) {
    Wire wire;
    wire.path = new_path(start, {{0, 1}, {2, 2}, {0, 1}});
    wire.value_index = Allocation{256 + 8 * static_cast<int64_t>(k % 60'000), Bytes{8}, true};
    wire.word_size = Bits{k % 10 == 0 ? 8 : 1};
    wire.comp_kind = k % 10 == 0 ? wck_bus : wck_normal;
    if (k % 20 == 0) wire.comment = "w" + std::to_string(k % 100);
    return wire;
}

void make_board(Bench& bench, int count) {
    Schematic& schematic = bench.model.schematic;
    schematic = {};
    schematic.level_size = 16'000;
    schematic.components = {Component{}};
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int k = 0; k < count; ++k) {
        Component component;
        component.kind = k % 2500 == 1249 ? com_ram : KINDS[k % 10];
        component.position = {static_cast<int16_t>((k % columns) * SPACING - 15'000),
                              static_cast<int16_t>((k / columns) * SPACING - 15'000)};
        schematic.components.push_back(component);
        schematic.wires.push_back(bench_wire(component.position + Point{1, 1}, k));
    }
    for (int k = 0; k < count; k += 10) {
        bench.model.bus_flows[{Allocation{256 + 8 * static_cast<int64_t>(k), Bytes{8}, true}, Bits{8}}] = {{false, k},
                                                                                                           {true, k}};
    }
}

// The first 100 components and their wires, copied as the player copies them.
void make_clipboard(Bench& bench) {
    ClipboardCache& clipboard = bench.presenter.clipboard;
    clipboard = {};
    const Point centre = bench.model.schematic.components[MOVED / 2].position;
    for (int k = 1; k <= MOVED; ++k) {
        Component component = bench.model.schematic.components[static_cast<size_t>(k)];
        component.position = component.position - centre;
        clipboard.components.push_back(component);
        Wire wire = bench.model.schematic.wires[static_cast<size_t>(k - 1)];
        wire.path = rotate_then_translate(wire.path, 0, Point{0, 0} - centre);
        clipboard.wires.push_back(wire);
    }
    update_clipboard_cache(clipboard, bench.model.schematic);
    clipboard.offset = {0, 0};
    show_clipboard(clipboard);
}

Bench* open_bench(int count) {
    if (std::getenv("DISPLAY") == nullptr) return nullptr;
    static Renderer* renderer = nullptr;
    static std::map<int, std::unique_ptr<Bench>> benches;
    if (renderer == nullptr) {
        std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);
        platform_initialize();
        renderer = new Renderer(renderer_initialize({false, 0, 0, 1280, 720}, "English", false, ""));
    }
    std::unique_ptr<Bench>& bench = benches[count];
    if (!bench) {
        bench = std::make_unique<Bench>();
        bench->targets = board_update_targets(renderer->tbos, renderer->meshes);
        bench->cpu_only = game_engine();
        bench->cpu_only.tbo_clear_and_set_data = [](uint32_t, const void*, uint32_t, int32_t) { return SUCCESS; };
        bench->cpu_only.multi_mesh_2d_set_buffer = [](uint32_t, uint32_t, const void*, uint32_t) { return SUCCESS; };
        bench->cpu_only.multi_mesh_2d_fill_buffer = [](uint32_t, uint32_t, const void*, uint32_t, uint32_t) {
            return SUCCESS;
        };
        make_board(*bench, count);
    }
    campaign = {};
    loaded_level = "bench";
    campaign.levels["bench"] = Level{};
    selected_components = {};
    selected_wires = {};
    bench->error = {};
    bench->presenter.clipboard = {};
    return bench.get();
}

void run_static(Bench& bench) {
    update_state_static(bench.error, bench.model, bench.presenter, selected_components, selected_wires, bench.targets);
    update_state_clipboard(bench.error, bench.presenter.clipboard, bench.model, bench.presenter.board.placing_component,
                           bench.targets);
}

// The selected components move one cell right and back, as a drag does frame by frame.
void move_selection(Bench& bench, int16_t dx) {
    for (const auto& [index, selection] : selected_components) {
        bench.model.schematic.components[static_cast<size_t>(index)].position += Point{dx, 0};
    }
    update_state_dynamic(bench.error, {.to_move_selection = true}, bench.model, bench.presenter, selected_components,
                         selected_wires, bench.targets);
}

void select_first(Bench& bench) {
    for (int k = 1; k <= MOVED; ++k) select_component(k, bench.model.schematic.components[static_cast<size_t>(k)]);
}

void report(benchmark::State& state, const Bench& bench) {
    if (bench.error.raised) state.SkipWithError(bench.error.message.c_str());
    state.counters["segments"] = bench.targets.wires.segment->instance_count;
}

// Arguments: components, 1 for the cpu side.
void with_engine(const benchmark::State& state, const Bench& bench) {
    set_game_engine(state.range(1) == 1 ? &bench.cpu_only : nullptr);
}

void BM_StaticPass(benchmark::State& state) {
    Bench* bench = open_bench(static_cast<int>(state.range(0)));
    if (bench == nullptr) return state.SkipWithError("no X server");
    run_static(*bench);
    with_engine(state, *bench);
    for (auto _ : state)
        update_state_static(bench->error, bench->model, bench->presenter, selected_components, selected_wires,
                            bench->targets);
    set_game_engine(nullptr);
    report(state, *bench);
}

// An edit and the passes the frame loop runs after it (static, then clipboard), the edit turning the component in
// the board's middle or moving the wire there by a cell and back. With the passes' records kept (cpu 0 and 1),
// or drawing the whole board and packing every wire each time, as the passes did before they kept them (2).
void BM_StaticPassAfterAnEdit(benchmark::State& state) {
    Bench* bench = open_bench(static_cast<int>(state.range(0)));
    if (bench == nullptr) return state.SkipWithError("no X server");
    const bool whole = state.range(1) == 2;
    set_game_engine(state.range(1) == 1 ? &bench->cpu_only : nullptr);
    run_static(*bench);
    std::vector<Component>& components = bench->model.schematic.components;
    std::vector<Wire>& wires = bench->model.schematic.wires;
    const size_t middle = components.size() / 2;
    int16_t step = 1;
    for (auto _ : state) {
        if (state.range(2) == 0) {
            components[middle].rotation = static_cast<uint8_t>((components[middle].rotation + 1) % 4);
        } else {
            wires[middle].path.start.y = static_cast<int16_t>(wires[middle].path.start.y + step);
            step = static_cast<int16_t>(-step);
        }
        if (whole) {
            bench->targets.drawn.valid = false;
            bench->targets.packed_wires.valid = false;
        }
        run_static(*bench);
    }
    set_game_engine(nullptr);
    report(state, *bench);
}

void BM_DynamicMove100(benchmark::State& state) {
    Bench* bench = open_bench(static_cast<int>(state.range(0)));
    if (bench == nullptr) return state.SkipWithError("no X server");
    run_static(*bench);
    select_first(*bench);
    with_engine(state, *bench);
    int16_t dx = 1;
    for (auto _ : state) {
        move_selection(*bench, dx);
        dx = static_cast<int16_t>(-dx);
    }
    set_game_engine(nullptr);
    report(state, *bench);
}

void BM_ClipboardPass100(benchmark::State& state) {
    Bench* bench = open_bench(static_cast<int>(state.range(0)));
    if (bench == nullptr) return state.SkipWithError("no X server");
    run_static(*bench);
    make_clipboard(*bench);
    with_engine(state, *bench);
    int16_t step = 0;
    for (auto _ : state) {
        bench->presenter.clipboard.offset = {static_cast<int16_t>(step++ % 7), 0};
        update_state_clipboard(bench->error, bench->presenter.clipboard, bench->model,
                               bench->presenter.board.placing_component, bench->targets);
    }
    set_game_engine(nullptr);
    report(state, *bench);
}

// An editing frame while a pasted selection is dragged: the moved selection, then the preview follows.
void BM_EditingFrame(benchmark::State& state) {
    Bench* bench = open_bench(static_cast<int>(state.range(0)));
    if (bench == nullptr) return state.SkipWithError("no X server");
    run_static(*bench);
    select_first(*bench);
    make_clipboard(*bench);
    with_engine(state, *bench);
    int16_t dx = 1;
    for (auto _ : state) {
        for (const auto& [index, selection] : selected_components) {
            bench->model.schematic.components[static_cast<size_t>(index)].position += Point{dx, 0};
        }
        update_state_dynamic(bench->error, {.to_move_selection = true, .to_move_clipboard = true}, bench->model,
                             bench->presenter, selected_components, selected_wires, bench->targets);
        dx = static_cast<int16_t>(-dx);
    }
    set_game_engine(nullptr);
    report(state, *bench);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t count : {10'000, 100'000}) {
        for (int64_t cpu : {1, 0}) b->Args({count, cpu});
    }
    b->ArgNames({"components", "cpu"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StaticPass)->Apply(sizes);
BENCHMARK(BM_StaticPassAfterAnEdit)
    ->ArgNames({"components", "cpu", "wire"})
    ->ArgsProduct({{10'000, 100'000}, {0, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicMove100)->Apply(sizes);
BENCHMARK(BM_ClipboardPass100)->Apply(sizes);
BENCHMARK(BM_EditingFrame)->Apply(sizes);

}  // namespace
}  // namespace korvella
