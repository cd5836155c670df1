// A board of 10,000 components (stand-in sprites of the component sprite layout), 15,000 wires of three
// segments each (45,000 segment and drone instances, 30,000 head instances) and four 512-byte memory views,
// drawn by the renderer's wire and memory-view meshes from buffers packed as the view update passes pack
// them: a whole frame at the overview zoom (3 pixels a cell, most of the board in the window), close up
// (24 pixels a cell, a memory view filling half the window) and at the camera's farthest zoom (1.68 pixels a
// cell, the whole board in the window), and the same frame with the stream pass's per-frame uploads (the
// 10 MB state area and the views' values). Needs an X server (DISPLAY); on Xvfb the GPU is Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "presenter/drawing/meshes/texture_buffer_packing.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/values/transform_2d.hpp"
#include "sprite_test_mesh.hpp"

namespace korvella {
namespace {

constexpr uint32_t GRID = 100;  // components in a row and in a column, 4 cells apart
constexpr uint32_t WIRES = 15'000;
constexpr uint32_t VIEWS = 4;
constexpr uint32_t STATE_BYTES = 10'240'000;

struct Board {
    Renderer renderer{};
    SpriteTestMesh components{};
    std::vector<uint8_t> state{};
    std::vector<uint8_t> view_values{};
    std::vector<uint8_t> address_values{};
    std::vector<uint8_t> cursors{};
};

void upload(const Tbo& tbo, const std::vector<uint8_t>& bytes) {
    tbo_clear_and_set_data(tbo, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Every component wired to its right neighbour; half of them to the one below too, until 15,000 wires. One
// wire in ten is an 8-bit bus whose drones carry two values.
WireBuffers board_wires() {
    WireBuffers buffers;
    uint32_t wires = 0;
    for (uint32_t k = 0; wires < WIRES; k = (k + 1) % (GRID * GRID)) {
        auto x = static_cast<int16_t>(4 * (k % GRID));
        auto y = static_cast<int16_t>(4 * (k / GRID));
        bool down = wires >= GRID * (GRID - 1);
        if (!down && k % GRID == GRID - 1) continue;
        TestWire wire = down ? TestWire{x, static_cast<int16_t>(y + 1), {{2, 1}, {3, 1}, {2, 1}}}
                             : TestWire{static_cast<int16_t>(x + 1), y, {{0, 1}, {1, 1}, {0, 1}}};
        wire.state_index = 16 + 9 * (wires % 1'000'000);
        if (wires % 10 == 0) {
            wire.word_size = 8;
            wire.flags = WIRE_BUS;
            auto [forward, backward] = push_flows(buffers, {{wire.state_index + 9, 8}}, {{wire.state_index + 18, 8}});
            wire.forward = forward;
            wire.backward = backward;
        }
        push_wire(buffers, wire);
        ++wires;
    }
    return buffers;
}

Board* open_board() {
    if (std::getenv("DISPLAY") == nullptr) return nullptr;
    static Board* board = nullptr;
    if (board != nullptr) return board;
    std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);
    platform_initialize();
    board = new Board{renderer_initialize({false, 0, 0, 1280, 720}, "English", false, ""), bench_sprite_mesh(1)};
    increment_instance_count(board->components, GRID * GRID);
    for (uint32_t k = 0; k < GRID * GRID; ++k) {
        Vector2 at{4.0f * static_cast<float>(k % GRID), 4.0f * static_cast<float>(k / GRID)};
        set_translation(board->components, toPackedVector2(at), k);
    }
    // The rebuild: the wire buffers, then the counts.
    const TboCollection& tbos = board->renderer.tbos;
    MeshCollection& meshes = board->renderer.meshes;
    WireBuffers wires = board_wires();
    upload(tbos.wire_flows, word_bytes(wires.flows));
    upload(tbos.wire_segments, wires.segments.bytes);
    upload(tbos.wire_heads, wires.heads.bytes);
    increment_instance_count(meshes.wire_head_mesh, wires.wires);
    increment_instance_count(meshes.wire_head_bg_mesh, wires.wires);
    increment_instance_count(meshes.wire_segment_mesh, wires.segment_count);
    increment_instance_count(meshes.wire_drone_mesh, wires.segment_count);
    const std::vector<float> segment_runs = wire_segment_run_boxes(wires.segments.bytes);
    const std::vector<float> head_runs = wire_head_run_boxes(wires.heads.bytes);
    set_cull_boxes(meshes.wire_segment_mesh.mesh, segment_runs);
    set_cull_boxes(meshes.wire_drone_mesh.mesh, segment_runs);
    set_cull_boxes(meshes.wire_head_mesh.mesh, head_runs);
    set_cull_boxes(meshes.wire_head_bg_mesh.mesh, head_runs);
    upload(tbos.wire_short_circuits, wires.short_circuits.bytes);
    // The memory views, each with a 32-bit load port and an 8-bit store port.
    PackedBytes records;
    PackedBytes addresses;
    PackedBytes cursors;
    for (uint32_t v = 0; v < VIEWS; ++v) {
        push_view(records,
                  {static_cast<int16_t>(20 + 30 * (v % 2)), static_cast<int16_t>(12 + 20 * (v / 2)), 0, 16, 512, true});
        for (uint32_t word : {0u, 0u, v == 0 ? 1u : 0u}) addresses.put(word);
        for (uint32_t k = 0; k < 5; ++k) push_cursor(cursors, v, static_cast<uint8_t>(16 * v + k), k / 4, true);
    }
    increment_instance_count(meshes.byte_buffer_mesh, VIEWS);
    increment_instance_count(meshes.byte_address_mesh, VIEWS);
    increment_instance_count(meshes.byte_scroll_bar_mesh, VIEWS);
    increment_instance_count(meshes.byte_scroll_grab_mesh, VIEWS);
    increment_instance_count(meshes.byte_cursor_mesh, 5 * VIEWS);
    upload(tbos.byte_buffers, records.bytes);
    board->address_values = addresses.bytes;
    board->cursors = cursors.bytes;
    board->view_values.resize(256 * VIEWS);
    for (size_t k = 0; k < board->view_values.size(); ++k) board->view_values[k] = static_cast<uint8_t>(k * 7);
    board->state.resize(STATE_BYTES);
    for (size_t k = 0; k < board->state.size(); ++k) board->state[k] = static_cast<uint8_t>((k * 2654435761u) >> 13);
    upload(tbos.sim_state, board->state);
    upload(tbos.byte_buffer_values, board->view_values);
    upload(tbos.byte_address_values, board->address_values);
    upload(tbos.byte_cursors, board->cursors);
    set_drone_animation_speed(1.0f);
    set_value_format(2, false, false);
    return board;
}

double cpu_seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Board units to pixels: `scale` pixels a cell from the window's top left.
void set_zoom(float scale) {
    ViewModel& view_model = ubo_view_model();
    current_context(view_model) = {{-1.0f, 1.0f}, {scale / 640.0f, -scale / 360.0f}};
    upload_context(view_model, "bench");
}

// The board's mesh groups, for drawing one alone.
enum BoardPart : uint32_t {
    PART_SEGMENTS = 1,
    PART_HEADS = 2,
    PART_HEAD_BACKINGS = 4,
    PART_DRONES = 8,
    PART_MEMORY_VIEWS = 16,
    PART_COMPONENTS = 32,
    PART_WIRES = PART_SEGMENTS | PART_HEADS | PART_HEAD_BACKINGS | PART_DRONES,
    PART_ALL = 63,
};

template <typename Mesh>
void show(Mesh& mesh, bool shown) {
    set_count(mesh.mesh, shown ? mesh.instance_count : 0);
}

void show_parts(Board& board, uint32_t parts) {
    MeshCollection& meshes = board.renderer.meshes;
    show(meshes.wire_segment_mesh, (parts & PART_SEGMENTS) != 0);
    show(meshes.wire_head_mesh, (parts & PART_HEADS) != 0);
    show(meshes.wire_head_bg_mesh, (parts & PART_HEAD_BACKINGS) != 0);
    show(meshes.wire_drone_mesh, (parts & PART_DRONES) != 0);
    bool views = (parts & PART_MEMORY_VIEWS) != 0;
    show(meshes.byte_buffer_mesh, views);
    show(meshes.byte_address_mesh, views);
    show(meshes.byte_scroll_bar_mesh, views);
    show(meshes.byte_scroll_grab_mesh, views);
    show(meshes.byte_cursor_mesh, views);
    show(board.components, (parts & PART_COMPONENTS) != 0);
}

constexpr float FARTHEST_ZOOM = 1.68f;

void frames(benchmark::State& state, float zoom, bool stream_uploads, uint32_t parts = PART_ALL) {
    Board* board = open_board();
    if (board == nullptr) return state.SkipWithError("no X server");
    set_zoom(zoom);
    show_parts(*board, parts);
    double time = 0.0;
    double process_start = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID);
    double thread_start = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        time += 1.0 / 60.0;
        set_time(time);
        if (stream_uploads) {
            const TboCollection& tbos = board->renderer.tbos;
            upload(tbos.sim_state, board->state);
            upload(tbos.byte_buffer_values, board->view_values);
            upload(tbos.byte_address_values, board->address_values);
            upload(tbos.byte_cursors, board->cursors);
        }
        pre_render();
        post_render(VIEWPORT_COLOR, true);
        clear_key_coordinates_recorded();
    }
    // The main thread runs our code, the GL calls and llvmpipe's vertex stage and triangle set-up; the other
    // threads (llvmpipe's raster threads) shade the fragments.
    double main_thread = cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - thread_start;
    double raster_threads = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - process_start - main_thread;
    auto per_frame_ms = [&](double seconds) { return 1000.0 * seconds / static_cast<double>(state.iterations()); };
    state.counters["main_ms"] = per_frame_ms(main_thread);
    state.counters["raster_ms"] = per_frame_ms(raster_threads);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["segments"] = get_instance_count(board->renderer.meshes.wire_segment_mesh);
}

// The first argument is the zoom in pixels a cell.
float zoom_of(const benchmark::State& state) { return static_cast<float>(state.range(0)); }

void BM_BoardFrame(benchmark::State& state) { frames(state, zoom_of(state), false); }
void BM_BoardFrameAtFarthestZoom(benchmark::State& state) { frames(state, FARTHEST_ZOOM, false); }
void BM_BoardFrameWithStreamUploads(benchmark::State& state) { frames(state, zoom_of(state), true); }
// The same board without its wires, for comparison.
void BM_BoardFrameWithoutWires(benchmark::State& state) {
    frames(state, zoom_of(state), false, PART_ALL & ~PART_WIRES);
}
// One mesh group alone (the second argument, a BoardPart), and none, for the frame's cost by mesh.
void BM_BoardFramePart(benchmark::State& state) {
    frames(state, zoom_of(state), false, static_cast<uint32_t>(state.range(1)));
}

BENCHMARK(BM_BoardFrame)->Arg(3)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoardFrameAtFarthestZoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoardFrameWithStreamUploads)->Arg(3)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoardFrameWithoutWires)->Arg(3)->Arg(24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoardFramePart)
    ->ArgsProduct({{3, 24},
                   {0, PART_SEGMENTS, PART_HEADS, PART_HEAD_BACKINGS, PART_DRONES, PART_MEMORY_VIEWS, PART_COMPONENTS}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace korvella
