// Frames of the game scene on boards of 10,000, 100,000 and 1,000,000 components of 20 kinds over the level's
// background, each component with its ports as a build leaves them: an idle frame (the stream pass with its
// 10 MB state upload, then the draw), a running frame (the same while the state area changes every frame, as a
// running simulation writes it) and editing frames (an edit in every frame, then what the frame loop runs after
// one: the static and clipboard passes, the menu budget, the static errors and the hit-test index). The edit
// either turns a component in the board's middle (it keeps its instances) or deletes it and places it back in
// turn (the instances after it move). Each in three views: the whole board's width in the window (at 100,000
// components a cell is under a pixel, farther out than the camera goes, and the frame shows the board's density,
// far_board.hpp), the camera's farthest zoom about the board's centre, the most a player sees of it, and close
// up (24 pixels a cell); main_ms and raster_ms split the frame's CPU (frame_clocks.hpp). BM_EditAlone times an
// edit's main-thread work without drawing, step by step. Needs an X server (DISPLAY) and the build's asset
// folder; on Xvfb the GPU is Mesa's llvmpipe. Targets: 10,000 components at 60 frames/s or better (50 with an
// edit in every frame), 100,000 at 30 frames/s while editing with the edit's static update and index within
// 10 ms, 1,000,000 idle at 20. At 1,000,000 a run needs --benchmark_min_time of a second or two, or the first
// frame is all it times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "frame_clocks.hpp"
#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/flows/board/errors/static_errors.hpp"
#include "presenter/flows/component_menu/menu_budget.hpp"
#include "presenter/frame/far_board.hpp"
#include "presenter/frame/frame_loop.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/frame/stream_pass.hpp"
#include "presenter/frame/update_state_clipboard.hpp"
#include "presenter/frame/update_state_static.hpp"
#include "presenter/frame/update_targets.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {
namespace {

constexpr float WIDTH = 1280.0f;
constexpr float HEIGHT = 720.0f;

void redraw_board(ModelContext& model_ctx, const PresenterContext& presenter_ctx, Renderer& renderer) {
    UpdateError error;
    UpdateTargets& targets = frame_update_targets(renderer.tbos, renderer.meshes);
    update_state_static(error, model_ctx, presenter_ctx, selected_components, selected_wires, targets);
}

constexpr int SPACING = 4;  // board units between component origins

constexpr ComponentKind KINDS[20] = {
    com_not_bit,   com_and_bit,  com_nand_bit, com_or_bit,   com_nor_bit, com_xor_bit,      com_xnor_bit,
    com_and_3_bit, com_or_3_bit, com_not_word, com_and_word, com_or_word, com_xor_word,     com_add,
    com_mul,       com_neg,      com_equal,    com_less_u,   com_mux,     com_register_bit,
};

enum FrameKind { fk_idle, fk_running, fk_editing, fk_placing };
enum View { view_whole_board, view_farthest_zoom, view_close_up };

constexpr float CLOSE_UP_PIXELS_PER_CELL = 24.0f;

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
    const float scale =
        view == view_farthest_zoom ? get_min_camera_scale(WIDTH) : 2.0f * CLOSE_UP_PIXELS_PER_CELL / WIDTH;
    const Vector2 view_scale{scale, -scale * WIDTH / HEIGHT};
    current_context(ubo_view_model()) = {{-side / 2.0f * view_scale.x, -side / 2.0f * view_scale.y}, view_scale};
    upload_context(ubo_view_model(), "bench");
}

ModelContext board_of(int count, View view) {
    ModelContext model_ctx;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    model_ctx.schematic.components.resize(1);  // index 0 is reserved
    int64_t state = 16;
    auto ports = [&](size_t count) {
        std::vector<ValueStructure> list(count);
        for (ValueStructure& port : list) {
            port.replay_index = Allocation{state, Bytes{1}, false};
            port.word_size = Bits{1};
            state += 2;
        }
        return list;
    };
    for (int i = 0; i < count; ++i) {
        Component component;
        component.kind = KINDS[i % 20];
        component.position = {static_cast<int16_t>((i % columns) * SPACING),
                              static_cast<int16_t>((i / columns) * SPACING)};
        component.rotation = static_cast<uint8_t>(i % 4);
        const Prototype& prototype = get_builtin_prototype(component.kind);
        component.inputs = ports(prototype.early_input_pins.size() + prototype.late_input_pins.size());
        component.outputs = ports(prototype.output_pins.size());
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

// The frame's edit: the component in the board's middle turned a quarter, or deleted and placed back in turn.
struct BoardEdit {
    size_t index = 0;
    Component original{};
    uint64_t count = 0;
};

void edit_board(ModelContext& model_ctx, BoardEdit& edit, FrameKind kind) {
    std::vector<Component>& components = model_ctx.schematic.components;
    if (edit.index == 0) {
        edit.index = components.size() / 2;
        edit.original = components[edit.index];
    }
    // Written through its slot, as the editing commands write, which names it in the board's journal.
    Component& component = component_slot(model_ctx.schematic, static_cast<int64_t>(edit.index));
    if (kind == fk_editing) {
        component.rotation = static_cast<uint8_t>((component.rotation + 1) % 4);
    } else if (kind == fk_placing) {
        component = edit.count % 2 == 0 ? Component{} : edit.original;
    }
    ++edit.count;
}

// What the frame loop runs after an edit: the static and clipboard passes, the menu budget, the static errors and
// the hit-test index.
void run_static_update(ModelContext& model_ctx, PresenterContext& presenter_ctx, Renderer& renderer) {
    run_update(model_ctx, presenter_ctx, renderer, {}, UpdateState{UpdateStateKind::Static});
}

void BM_GameSceneFrame(benchmark::State& state, FrameKind kind) {
    ModelContext model_ctx;
    PresenterContext presenter_ctx;
    if (!open_board(state, model_ctx, presenter_ctx)) return;
    Session& s = session();
    uint8_t tick = 0;
    BoardEdit edit;
    const FrameClocks clocks;
    for (auto _ : state) {
        pre_render();
        if (kind == fk_running) std::memset(shared_areas().simulation_state, ++tick, 1 << 20);
        if (kind == fk_editing || kind == fk_placing) {
            edit_board(model_ctx, edit, kind);
            run_static_update(model_ctx, presenter_ctx, s.renderer);
        }
        update_state_stream(model_ctx, presenter_ctx, 0.0, s.renderer.tbos, s.renderer.meshes, {});
        show_far_board(frame_update_targets(s.renderer.tbos, s.renderer.meshes), {WIDTH, HEIGHT});
        post_render(VIEWPORT_COLOR, true);
    }
    clocks.report(state);
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// An edit's main-thread work without the frame's draw, by step: the static pass with the clipboard pass, the
// hit-test index, then the menu budget and the static errors. `whole` draws the whole board and loads the index
// anew after every edit, as the passes did before they kept what they drew.
void BM_EditAlone(benchmark::State& state, FrameKind kind, bool whole) {
    ModelContext model_ctx;
    PresenterContext presenter_ctx;
    if (!open_board(state, model_ctx, presenter_ctx)) return;
    Session& s = session();
    run_static_update(model_ctx, presenter_ctx, s.renderer);  // the index loaded with the board
    BoardEdit edit;
    double static_ms = 0.0;
    double index_ms = 0.0;
    double budget_ms = 0.0;
    double errors_ms = 0.0;
    for (auto _ : state) {
        edit_board(model_ctx, edit, kind);
        auto start = std::chrono::steady_clock::now();
        if (whole) forget_frame_drawing();
        UpdateError error;
        UpdateTargets& targets = frame_update_targets(s.renderer.tbos, s.renderer.meshes);
        update_state_static(error, model_ctx, presenter_ctx, selected_components, selected_wires, targets);
        update_state_clipboard(error, presenter_ctx.clipboard, model_ctx, presenter_ctx.board.placing_component,
                               targets);
        static_ms += milliseconds_since(start);
        start = std::chrono::steady_clock::now();
        const std::optional<std::vector<size_t>> redrawn = take_redrawn(targets.drawn);
        if (whole) {
            init_interactables(board_interactables, model_ctx.schematic.components);
        } else {
            reload_interactables(board_interactables, model_ctx, redrawn ? &*redrawn : nullptr);
        }
        index_ms += milliseconds_since(start);
        start = std::chrono::steady_clock::now();
        reload_component_menu_budget(model_ctx, presenter_ctx);
        budget_ms += milliseconds_since(start);
        start = std::chrono::steady_clock::now();
        reload_static_errors(model_ctx, presenter_ctx, model_ctx.messages.static_error);
        errors_ms += milliseconds_since(start);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["static_ms"] = static_ms / frames;
    state.counters["index_ms"] = index_ms / frames;
    state.counters["budget_ms"] = budget_ms / frames;
    state.counters["errors_ms"] = errors_ms / frames;
}

// The passes alone, without the frame's draw: what the main thread spends before the GPU's share; with a static
// pass over the whole board in every frame.
void BM_PassesAlone(benchmark::State& state, FrameKind kind) {
    ModelContext model_ctx;
    PresenterContext presenter_ctx;
    if (!open_board(state, model_ctx, presenter_ctx)) return;
    Session& s = session();
    for (auto _ : state) {
        if (kind == fk_editing) {
            forget_frame_drawing();  // the whole board, as every static pass drew it before
            redraw_board(model_ctx, presenter_ctx, s.renderer);
        }
        update_state_stream(model_ctx, presenter_ctx, 0.0, s.renderer.tbos, s.renderer.meshes, {});
    }
}

// Arguments: the component count and the view.
void board_sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"components", "view"})->Unit(benchmark::kMillisecond)->UseRealTime();
}
void board_sizes_and_views(benchmark::internal::Benchmark* b) {
    board_sizes(b);
    b->ArgsProduct({{10'000, 100'000, 1'000'000}, {view_whole_board, view_farthest_zoom, view_close_up}});
}
void board_sizes_whole(benchmark::internal::Benchmark* b) {
    board_sizes(b);
    b->ArgsProduct({{10'000, 100'000, 1'000'000}, {view_whole_board}});
}

BENCHMARK_CAPTURE(BM_PassesAlone, Stream, fk_idle)->Apply(board_sizes_whole);
BENCHMARK_CAPTURE(BM_PassesAlone, StaticAndStream, fk_editing)->Apply(board_sizes_whole);
BENCHMARK_CAPTURE(BM_EditAlone, TurnWholeBoard, fk_editing, true)->Apply(board_sizes_whole);
BENCHMARK_CAPTURE(BM_EditAlone, Turn, fk_editing, false)->Apply(board_sizes_whole);
BENCHMARK_CAPTURE(BM_EditAlone, DeleteOrPlaceWholeBoard, fk_placing, true)->Apply(board_sizes_whole);
BENCHMARK_CAPTURE(BM_EditAlone, DeleteOrPlace, fk_placing, false)->Apply(board_sizes_whole);
BENCHMARK_CAPTURE(BM_GameSceneFrame, Idle, fk_idle)->Apply(board_sizes_and_views);
BENCHMARK_CAPTURE(BM_GameSceneFrame, Running, fk_running)->Apply(board_sizes_and_views);
BENCHMARK_CAPTURE(BM_GameSceneFrame, Editing, fk_editing)->Apply(board_sizes_and_views);
BENCHMARK_CAPTURE(BM_GameSceneFrame, EditingPlacing, fk_placing)->Apply(board_sizes_and_views);

}  // namespace
}  // namespace korvella
