// Frames of the game scene on boards of 10,000 and 100,000 components of 20 kinds over the level's
// background: an idle frame (the stream pass with its 10 MB state upload, then the draw), a running frame (the
// same while the state area changes every frame, as a running simulation writes it) and an editing frame (the
// static redraw of the whole board first, as after every edit). Each in two views: the whole board stretched
// over the window (the worst case: at 100,000 components a cell is under a pixel, farther out than the camera
// goes) and the camera's farthest zoom about the board's centre, the most a player sees of it; main_ms and
// raster_ms split the frame's CPU (frame_clocks.hpp). Needs an X server (DISPLAY) and the build's asset
// folder; on Xvfb the GPU is Mesa's llvmpipe. Targets: 10,000 components at 60 frames/s or better, 100,000 at
// 30 frames/s while editing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "frame_clocks.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/renderer/camera.hpp"
#include "presenter/renderer/renderer/frame.hpp"
#include "presenter/renderer/renderer/renderer.hpp"
#include "presenter/renderer/shader/ubo_view_model.hpp"
#include "model/board/board_state.hpp"
#include "presenter/update/frame_loop.hpp"
#include "presenter/update/update_state_static.hpp"
#include "presenter/update/update_targets.hpp"
#include "presenter/update/stream_pass.hpp"

namespace korvella {
namespace {

constexpr float WIDTH = 1280.0f;
constexpr float HEIGHT = 720.0f;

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
enum View { view_whole_board, view_farthest_zoom };

struct Session {
    Renderer renderer{};
    bool open = false;
};

Session& session() {
    static Session s;
    if (!s.open && std::getenv("DISPLAY") != nullptr) {
        std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);
        platform_initialize();
        s.renderer = renderer_initialize({false, 0, 0, static_cast<int32_t>(WIDTH), static_cast<int32_t>(HEIGHT)},
                                         "English", false, "");
        init_shared_areas();
        s.open = true;
    }
    return s;
}

void show_board(float side, View view) {
    if (view == view_whole_board) {
        center_focus(ubo_view_model(), {side - SPACING, side - SPACING}, {side, side});
        return;
    }
    const float scale = get_min_camera_scale(WIDTH);
    const Vector2 view_scale{scale, -scale * WIDTH / HEIGHT};
    current_context(ubo_view_model()) = {{-side / 2.0f * view_scale.x, -side / 2.0f * view_scale.y}, view_scale};
    upload_context(ubo_view_model(), "bench");
}

ModelContext board_of(int count, View view) {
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
    // The level's background under the board, as every level has one.
    const int side = columns * SPACING;
    Level& level = campaign.levels["bench"];
    level.background = 0;
    level.size = static_cast<int16_t>(side);
    loaded_level = "bench";
    model_ctx.schematic.level_size = level.size;
    show_board(static_cast<float>(side), view);
    return model_ctx;
}

// The board of the benchmark's size, drawn once; false (the benchmark skipped) without an X server.
bool open_board(benchmark::State& state, ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    Session& s = session();
    if (!s.open) {
        state.SkipWithError("no X server");
        return false;
    }
    model_ctx = board_of(static_cast<int>(state.range(0)), static_cast<View>(state.range(1)));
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
    const FrameClocks clocks;
    for (auto _ : state) {
        pre_render();
        if (kind == fk_running) std::memset(shared_areas().simulation_state, ++tick, 1 << 20);
        // What the frame loop runs after an edit: the static and clipboard passes, the menu budget, the static
        // errors and the hit-test index.
        if (kind == fk_editing) run_update(model_ctx, presenter_ctx, s.renderer, {}, UpdateState{UpdateStateKind::Static});
        update_state_stream(model_ctx, presenter_ctx, 0.0, s.renderer.tbos, s.renderer.meshes, {});
        post_render(VIEWPORT_COLOR, true);
    }
    clocks.report(state);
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

// Arguments: the component count and the view.
void board_sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"components", "farthest_zoom"})->Unit(benchmark::kMillisecond)->UseRealTime();
}
void board_sizes_and_views(benchmark::internal::Benchmark* b) {
    board_sizes(b);
    b->ArgsProduct({{10'000, 100'000}, {view_whole_board, view_farthest_zoom}});
}
void board_sizes_whole(benchmark::internal::Benchmark* b) {
    board_sizes(b);
    b->ArgsProduct({{10'000, 100'000}, {view_whole_board}});
}

BENCHMARK_CAPTURE(BM_PassesAlone, Stream, fk_idle)->Apply(board_sizes_whole);
BENCHMARK_CAPTURE(BM_PassesAlone, StaticAndStream, fk_editing)->Apply(board_sizes_whole);
BENCHMARK_CAPTURE(BM_GameSceneFrame, Idle, fk_idle)->Apply(board_sizes_and_views);
BENCHMARK_CAPTURE(BM_GameSceneFrame, Running, fk_running)->Apply(board_sizes_and_views);
BENCHMARK_CAPTURE(BM_GameSceneFrame, Editing, fk_editing)->Apply(board_sizes_and_views);

}  // namespace
}  // namespace korvella
