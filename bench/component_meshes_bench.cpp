// The component plane's meshes on a board of 10,000 and of 100,000 components of 20 kinds, each with its
// prototype's pins: what a static fill of the board factory costs (clear, then per component its sprite
// instance and its pin records, written as one block), what a frame that draws them costs, and both together.
// The view fits the board's width, the worst case for the GPU (at 100,000 components a cell is about a pixel,
// farther out than the camera goes; in the 16:9 window about 56 % of the rows are in view); the FarthestZoom
// runs show the board at the camera's farthest zoom about its centre, the most a player sees of it; the
// CloseUp runs a view of 24 pixels a cell about the centre, as a player builds (most components and pins then
// lie outside the view). llvmpipe finishes a frame before its swap returns. Needs an X server (DISPLAY) and the
// build's asset folder; on Xvfb the GPU is Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "frame_clocks.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/drawing/meshes/component_mesh_factory.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SPACING = 4;  // board units between component origins

constexpr ComponentKind KINDS[20] = {
    com_not_bit,   com_and_bit,  com_nand_bit, com_or_bit,   com_nor_bit, com_xor_bit,      com_xnor_bit,
    com_and_3_bit, com_or_3_bit, com_not_word, com_and_word, com_or_word, com_xor_word,     com_add,
    com_mul,       com_neg,      com_equal,    com_less_u,   com_mux,     com_register_bit,
};

struct Placed {
    ComponentKind kind = com_none;
    PackedVector2 translation{};
    int8_t rotation = 0;
};

struct Board {
    std::vector<Placed> components{};
    std::vector<uint8_t> pin_records{};
};

void append_pin(std::vector<uint8_t>& records, uint32_t state_index, Point cell, const Pin& pin) {
    uint8_t record[13] = {};
    const uint16_t width = 1;
    std::memcpy(record, &state_index, 4);
    std::memcpy(record + 4, &width, 2);
    std::memcpy(record + 6, &cell.x, 2);
    std::memcpy(record + 8, &cell.y, 2);
    record[10] = 1;
    record[11] = static_cast<uint8_t>(pin.kind);
    records.insert(records.end(), record, record + 13);
}

// Components on a square grid, kinds and quarter turns in turn, every pin reading its own state byte.
Board make_board(int count) {
    Board board;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    uint32_t state_index = 8;
    for (int k = 0; k < count; ++k) {
        const ComponentKind kind = KINDS[k % 20];
        const uint8_t turns = static_cast<uint8_t>((k / 20) % 4);
        const Point origin{static_cast<int16_t>((k % columns) * SPACING),
                           static_cast<int16_t>((k / columns) * SPACING)};
        board.components.push_back({kind, toPackedVector2({static_cast<float>(origin.x), static_cast<float>(origin.y)}),
                                    static_cast<int8_t>(turns * 4)});
        const Prototype& prototype = PROTOTYPES[kind];
        for (const std::vector<Pin>* pins :
             {&prototype.early_input_pins, &prototype.late_input_pins, &prototype.output_pins}) {
            for (const Pin& pin : *pins)
                append_pin(board.pin_records, state_index++ % 65536, origin + rotate(pin.position, turns), pin);
        }
    }
    return board;
}

enum View : uint8_t { whole_board, farthest_zoom, close_up };

// Close up, as a player builds: 24 pixels a cell.
constexpr float CLOSE_UP_PIXELS = 24.0f;

ComponentMeshFactory* open_window(int count, View view = whole_board) {
    if (std::getenv("DISPLAY") == nullptr) return nullptr;
    static Renderer* renderer = nullptr;
    if (renderer == nullptr) {
        std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);
        platform_initialize();
        renderer = new Renderer(renderer_initialize({false, 0, 0, WIDTH, HEIGHT}, "English", false, ""));
        std::vector<uint8_t> state(65536 + 8);
        for (size_t k = 0; k < state.size(); k += 3) state[k] = 1;
        tbo_clear_and_set_data(renderer->tbos.sim_state, state.data(), static_cast<uint32_t>(state.size()));
    }
    const float extent = static_cast<float>(std::ceil(std::sqrt(static_cast<double>(count))) * SPACING);
    if (view == whole_board) {
        const float scale = 2.0f / (extent + 4.0f);
        current_context(ubo_view_model()) = {{-1.0f + 2.0f * scale, 1.0f - 2.0f * scale},
                                             {scale, -scale * WIDTH / HEIGHT}};
    } else {
        const float scale =
            view == farthest_zoom ? get_min_camera_scale(static_cast<float>(WIDTH)) : CLOSE_UP_PIXELS / (WIDTH / 2);
        const Vector2 centre{extent / 2.0f, extent / 2.0f};
        const Vector2 view_scale{scale, -scale * WIDTH / HEIGHT};
        current_context(ubo_view_model()) = {{-centre.x * view_scale.x, -centre.y * view_scale.y}, view_scale};
    }
    upload_context(ubo_view_model(), "bench");
    return &renderer->meshes.component_mesh_factories[MeshFactoryBoard];
}

// As the static pass fills the board's factory.
void fill(ComponentMeshFactory& factory, const Board& board) {
    clear_all_instance(factory);
    for (const Placed& component : board.components) {
        ComponentMesh& mesh = get_mesh(factory, component.kind);
        const uint32_t index = get_instance_count(mesh);
        increment_instance_count(mesh, 1);
        set_instance(mesh, {component.translation, component.rotation,
                            static_cast<uint8_t>(component.kind <= com_register_bit ? 1 : 0), 0}, index);
    }
    for (auto& [kind, mesh] : factory.meshes) set_color_shared(mesh, 0);
    PinMesh& pins = get_mesh_pin(factory);
    clear_all_instance(pins);
    increment_instance_count(pins, static_cast<uint32_t>(board.pin_records.size() / PIN_RECORD_BYTES));
    set_pin_data(pins, board.pin_records);
}

void draw_frame() {
    pre_render();
    post_render(VIEWPORT_COLOR, true);
    clear_key_coordinates_recorded();
}

void BM_Fill(benchmark::State& state) {
    ComponentMeshFactory* factory = open_window(static_cast<int>(state.range(0)));
    if (factory == nullptr) return state.SkipWithError("no X server");
    Board board = make_board(static_cast<int>(state.range(0)));
    fill(*factory, board);
    for (auto _ : state) fill(*factory, board);
    state.counters["pins"] = static_cast<double>(board.pin_records.size() / PIN_RECORD_BYTES);
}

void draw(benchmark::State& state, View view) {
    ComponentMeshFactory* factory = open_window(static_cast<int>(state.range(0)), view);
    if (factory == nullptr) return state.SkipWithError("no X server");
    Board board = make_board(static_cast<int>(state.range(0)));
    fill(*factory, board);
    draw_frame();
    FrameClocks clocks;
    for (auto _ : state) draw_frame();
    clocks.report(state);
}

void BM_Draw(benchmark::State& state) { draw(state, whole_board); }
void BM_DrawFarthestZoom(benchmark::State& state) { draw(state, farthest_zoom); }

// A static fill every frame, as after an edit in each frame: one component turns a quarter (and the one of the
// frame before turns back), and the whole board is written again.
void fill_and_draw(benchmark::State& state, View view) {
    ComponentMeshFactory* factory = open_window(static_cast<int>(state.range(0)), view);
    if (factory == nullptr) return state.SkipWithError("no X server");
    Board board = make_board(static_cast<int>(state.range(0)));
    fill(*factory, board);
    draw_frame();
    FrameClocks clocks;
    size_t frame = 0;
    for (auto _ : state) {
        Placed& edited = board.components[(frame * 7919) % board.components.size()];
        const int8_t rotation = edited.rotation;
        edited.rotation = static_cast<int8_t>((rotation + 4) % 16);
        fill(*factory, board);
        draw_frame();
        edited.rotation = rotation;
        ++frame;
    }
    clocks.report(state);
}

void BM_FillAndDraw(benchmark::State& state) { fill_and_draw(state, whole_board); }
void BM_FillAndDrawFarthestZoom(benchmark::State& state) { fill_and_draw(state, farthest_zoom); }
void BM_DrawCloseUp(benchmark::State& state) { draw(state, close_up); }
void BM_FillAndDrawCloseUp(benchmark::State& state) { fill_and_draw(state, close_up); }

// Parts of the frame: without the pins, and with no component at all.
void BM_DrawSpritesOnly(benchmark::State& state) {
    ComponentMeshFactory* factory = open_window(static_cast<int>(state.range(0)));
    if (factory == nullptr) return state.SkipWithError("no X server");
    Board board = make_board(static_cast<int>(state.range(0)));
    fill(*factory, board);
    clear_all_instance(get_mesh_pin(*factory));
    if (state.range(0) == 0) clear_all_instance(*factory);
    draw_frame();
    FrameClocks clocks;
    for (auto _ : state) draw_frame();
    clocks.report(state);
}

BENCHMARK(BM_DrawSpritesOnly)->Arg(0)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fill)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawFarthestZoom)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillAndDraw)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillAndDrawFarthestZoom)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawCloseUp)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillAndDrawCloseUp)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvella
