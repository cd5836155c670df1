// Frames of the game scene on boards of 10,000 and 100,000 components of 20 kinds, the whole board in view:
// an idle frame (the stream pass with its 10 MB state upload, then the draw), a running frame (the same while
// the state area changes every frame, as a running simulation writes it) and an editing frame (the static
// redraw of the whole board first, as after every edit). Needs an X server (DISPLAY) and the build's asset
// folder; on Xvfb the GPU is Mesa's llvmpipe. Targets: 10,000 components at 60 frames/s or better, 100,000 at
// 30 frames/s while editing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/simulation/host/shared_areas.hpp"
#include "presenter/renderer/camera.hpp"
#include "presenter/renderer/renderer/frame.hpp"
#include "presenter/renderer/renderer/renderer.hpp"
#include "presenter/renderer/shader/ubo_view_model.hpp"
#include "model/board/board_state.hpp"
#include "presenter/update/update_state_static.hpp"
#include "presenter/update/update_targets.hpp"
#include "presenter/update/stream_pass.hpp"

namespace korvella {
namespace {

void redraw_board(ModelContext& model_ctx, const PresenterContext& presenter_ctx, Renderer& renderer) {
    UpdateError error;
    UpdateTargets targets = board_update_targets(renderer.tbos, renderer.meshes);
    update_state_static(error, model_ctx, presenter_ctx, selected_components, selected_wires, targets);
}

constexpr int SPACING = 4;  // board units between component origins

constexpr ComponentKind KINDS[20] = {
    com_not_bit,   com_and_bit,  com_nand_bit, com_or_bit,   com_nor_bit,  com_xor_bit,  com_xnor_bit,
    com_and_3_bit, com_or_3_bit, com_not_word, com_and_word, com_or_word,  com_xor_word, com_add,
    com_mul,       com_neg,      com_equal,    com_less_u,   com_mux,      com_register_bit,
};

enum FrameKind { fk_idle, fk_running, fk_editing };

struct Session {
    Renderer renderer{};
    bool open = false;
};

Session& session() {
    static Session s;
    if (!s.open && std::getenv("DISPLAY") != nullptr) {
        std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);
        platform_initialize();
        s.renderer = renderer_initialize({false, 0, 0, 1280, 720}, "English", false, "");
        init_shared_areas();
        s.open = true;
    }
    return s;
}

ModelContext board_of(int count) {
    ModelContext model_ctx;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    model_ctx.schematic.components.resize(1);  // index 0 is reserved
    for (int i = 0; i < count; ++i) {
        Component component;
        component.kind = KINDS[i % 20];
        component.position = {static_cast<int16_t>((i % columns) * SPACING), static_cast<int16_t>((i / columns) * SPACING)};
        component.rotation = static_cast<uint8_t>(i % 4);
        model_ctx.schematic.components.push_back(component);
    }
    const float side = static_cast<float>(columns * SPACING);
    center_focus(ubo_view_model(), {side - SPACING, side - SPACING}, {side, side});
    return model_ctx;
}

// The board of the benchmark's size, drawn once; false (the benchmark skipped) without an X server.
bool open_board(benchmark::State& state, ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    Session& s = session();
    if (!s.open) {
        state.SkipWithError("no X server");
        return false;
    }
    model_ctx = board_of(static_cast<int>(state.range(0)));
    presenter_ctx.scene = Scene::SceneBoard;
    redraw_board(model_ctx, presenter_ctx, s.renderer);
    return true;
}

void BM_GameSceneFrame(benchmark::State& state, FrameKind kind) {
    ModelContext model_ctx;
    PresenterContext presenter_ctx;
    if (!open_board(state, model_ctx, presenter_ctx)) return;
    Session& s = session();
    uint8_t tick = 0;
    for (auto _ : state) {
        pre_render();
        if (kind == fk_running) std::memset(shared_areas().simulation_state, ++tick, 1 << 20);
        if (kind == fk_editing) redraw_board(model_ctx, presenter_ctx, s.renderer);
        update_state_stream(model_ctx, presenter_ctx, 0.0, s.renderer.tbos, s.renderer.meshes, {});
        post_render(VIEWPORT_COLOR, true);
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The passes alone, without the frame's draw: what the main thread spends before the GPU's share.
void BM_PassesAlone(benchmark::State& state, FrameKind kind) {
    ModelContext model_ctx;
    PresenterContext presenter_ctx;
    if (!open_board(state, model_ctx, presenter_ctx)) return;
    Session& s = session();
    for (auto _ : state) {
        if (kind == fk_editing) redraw_board(model_ctx, presenter_ctx, s.renderer);
        update_state_stream(model_ctx, presenter_ctx, 0.0, s.renderer.tbos, s.renderer.meshes, {});
    }
}

BENCHMARK_CAPTURE(BM_PassesAlone, Stream, fk_idle)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PassesAlone, StaticAndStream, fk_editing)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GameSceneFrame, Idle, fk_idle)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GameSceneFrame, Running, fk_running)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GameSceneFrame, Editing, fk_editing)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvella
