// The wire and memory-view meshes of the renderer's collection under an X server (scripts/test starts Xvfb) with
// Mesa's llvmpipe: their shaders draw what the named buffers hold, packed as the update passes pack them
// (texture_buffer_packing.hpp), and follow the buffers from frame to frame without any mesh call. Screenshots
// are left in the build folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/meshes/texture_buffer_packing.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const Rgb VIEWPORT_RGB = {51, 76, 102};
const Rgb ZERO_RGB = {120, 51, 61};
const Rgb ONE_RGB = {92, 224, 110};

bool near(const Rgb& a, const Rgb& b, int tolerance = 2) {
    for (size_t k = 0; k < 3; ++k) {
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    }
    return true;
}

// The pixels of a w x h box from (x, y), to compare two parts of pictures.
std::vector<unsigned char> box(const Pixels& pixels, int x, int y, int w, int h) {
    std::vector<unsigned char> out;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column)
            out.insert(out.end(), pixels.at(column, row), pixels.at(column, row) + 3);
    }
    return out;
}

// Channels that differ by more than `tolerance` (rounding moves an edge pixel of a glyph a little).
int differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int tolerance = 24) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (size_t k = 0; k < a.size(); ++k) count += std::abs(int(a[k]) - int(b[k])) > tolerance ? 1 : 0;
    return count;
}

// Pixels of the box brighter than `level` in every channel: the light digits of the memory view.
int light_pixels(const Pixels& pixels, int x, int y, int w, int h, int level = 200) {
    int count = 0;
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) {
            Rgb c = rgb(pixels, column, row);
            count += c[0] > level && c[1] > level && c[2] > level ? 1 : 0;
        }
    }
    return count;
}

// Board units to window pixels: `scale` pixels a unit from the window's top left (x moved by half a pixel, so
// that cells of an odd pixel width still start on whole pixels).
void set_camera(float scale, float x_shift = 0.0f) {
    ViewModel& view_model = ubo_view_model();
    current_context(view_model) = {{-1.0f + x_shift / 400.0f, 1.0f}, {scale / 400.0f, -scale / 300.0f}};
    upload_context(view_model, "test");
}

void upload(const Tbo& tbo, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(tbo_clear_and_set_data(tbo, bytes.data(), static_cast<uint32_t>(bytes.size())), SUCCESS);
}

struct WireMemoryWindowTest : testing::Test {
    static void SetUpTestSuite() { open_window_session({false, 40, 30, 800, 600}, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        MeshCollection& meshes = window_session().renderer.meshes;
        clear_all_instance(meshes.wire_segment_mesh);
        clear_all_instance(meshes.wire_head_mesh);
        clear_all_instance(meshes.wire_head_bg_mesh);
        clear_all_instance(meshes.wire_drone_mesh);
        clear_all_instance(meshes.byte_buffer_mesh);
        clear_all_instance(meshes.byte_address_mesh);
        clear_all_instance(meshes.byte_scroll_bar_mesh);
        clear_all_instance(meshes.byte_scroll_grab_mesh);
        clear_all_instance(meshes.byte_cursor_mesh);
        set_time(0.0);
        set_drone_animation_speed(0.0f);
        set_value_format(2, false, false);  // hexadecimal
        set_camera(32.0f);
    }

    static const TboCollection& tbos() { return window_session().renderer.tbos; }

    // What the wire update pass does: the buffers first, then the counts.
    static void show_wires(const WireBuffers& buffers, bool drones) {
        MeshCollection& meshes = window_session().renderer.meshes;
        upload(tbos().wire_flows, word_bytes(buffers.flows));
        upload(tbos().wire_segments, buffers.segments.bytes);
        upload(tbos().wire_heads, buffers.heads.bytes);
        increment_instance_count(meshes.wire_head_mesh, buffers.wires);
        increment_instance_count(meshes.wire_head_bg_mesh, buffers.wires);
        increment_instance_count(meshes.wire_segment_mesh, buffers.segment_count);
        if (drones) increment_instance_count(meshes.wire_drone_mesh, buffers.segment_count);
        upload(tbos().wire_short_circuits, buffers.short_circuits.bytes);
    }

    // The state area's first bytes; the rest reads as 0.
    static void set_state(const std::vector<std::pair<uint32_t, uint8_t>>& bytes) {
        std::vector<uint8_t> state(4096, 0);
        for (auto [index, value] : bytes) state[index] = value;
        upload(tbos().sim_state, state);
    }

    static Pixels screenshot(const std::string& name) { return window_screenshot(KORVELLA_SCREENSHOT_FOLDER, name); }
};

TEST_F(WireMemoryWindowTest, AWireTakesItsColourFromOneStateByteWithoutAnyMeshCall) {
    WireBuffers buffers;
    push_wire(buffers, {3, 3, {{0, 6}}, 300});
    show_wires(buffers, true);
    const WireSegmentMesh before = window_session().renderer.meshes.wire_segment_mesh;
    set_state({});
    Pixels off = screenshot("wire_value_zero");
    ASSERT_EQ(off.width, 800);
    set_state({{300, 1}});
    Pixels on = screenshot("wire_value_one");
    // The middle of the wire, and its end marks over it.
    EXPECT_TRUE(near(rgb(off, 6 * 32, 3 * 32), ZERO_RGB)) << rgb(off, 6 * 32, 3 * 32)[0];
    EXPECT_TRUE(near(rgb(on, 6 * 32, 3 * 32), ONE_RGB)) << rgb(on, 6 * 32, 3 * 32)[0];
    EXPECT_NE(rgb(off, 9 * 32, 3 * 32), rgb(on, 9 * 32, 3 * 32));
    EXPECT_GT(rgb(on, 9 * 32, 3 * 32)[1], 150);
    EXPECT_EQ(rgb(on, 6 * 32, 3 * 32 + 6), VIEWPORT_RGB);  // a 1-bit wire is 0.2 cells wide
    EXPECT_TRUE(near(rgb(on, 6 * 32, 3 * 32 + 2), ONE_RGB));
    EXPECT_EQ(window_session().renderer.meshes.wire_segment_mesh, before);
}

TEST_F(WireMemoryWindowTest, AShortCircuitedSegmentFlashesRedWithAGlow) {
    WireBuffers buffers;
    push_wire(buffers, {3, 6, {{0, 6}}, 300});
    push_wire(buffers, {3, 9, {{0, 6}}, 300, 1, 0, 0, 1, 0, true});
    show_wires(buffers, false);
    set_state({});
    Pixels picture = screenshot("wire_short_circuit");
    EXPECT_TRUE(near(rgb(picture, 6 * 32, 6 * 32), ZERO_RGB));
    EXPECT_EQ(rgb(picture, 6 * 32, 6 * 32 + 5), VIEWPORT_RGB);
    for (Rgb shorted : {rgb(picture, 6 * 32, 9 * 32), rgb(picture, 3 * 32, 9 * 32)}) {  // the core and its head
        EXPECT_GT(shorted[0], 200);
        EXPECT_LT(shorted[1], 120);
        EXPECT_LT(shorted[2], 80);
    }
    Rgb glow = rgb(picture, 6 * 32, 9 * 32 + 5);
    EXPECT_GT(glow[0], VIEWPORT_RGB[0] + 60);
    EXPECT_LT(glow[2], VIEWPORT_RGB[2]);
}

TEST_F(WireMemoryWindowTest, ABusShowsItsRailAndDashesWhileUndrivenAndADiagonalTurnIsMitred) {
    const Rgb RAIL_RGB = {50, 123, 60};  // the lit colour darkened inside a bus
    const Rgb Z_RGB = {135, 135, 120};
    WireBuffers buffers;
    push_wire(buffers, {3, 3, {{0, 8}}, 310, 8, 0, WIRE_BUS});
    push_wire(buffers, {3, 10, {{0, 3}, {1, 3}, {0, 2}}, 300});
    show_wires(buffers, false);
    set_state({{300, 1}, {309, 1}, {310, 0x5A}});
    Pixels driven = screenshot("wire_bus_and_turn");
    EXPECT_TRUE(near(rgb(driven, 5 * 32, 3 * 32), RAIL_RGB, 3));
    EXPECT_TRUE(near(rgb(driven, 5 * 32, 3 * 32 + 3), ONE_RGB, 3));
    // Along the diagonal, at the joint and at the joint's outer corner, which square ends would leave open.
    EXPECT_TRUE(near(rgb(driven, 240, 368), ONE_RGB, 3));
    EXPECT_TRUE(near(rgb(driven, 192, 320), ONE_RGB, 8));
    EXPECT_TRUE(near(rgb(driven, 192, 317), ONE_RGB, 12)) << rgb(driven, 192, 317)[0];
    EXPECT_EQ(rgb(driven, 240, 336), VIEWPORT_RGB);
    EXPECT_TRUE(near(rgb(driven, 9 * 32 + 16, 13 * 32), ONE_RGB, 3));

    set_state({{300, 1}, {309, 0}, {310, 0x5A}});  // nothing drives the bus
    Pixels undriven = screenshot("wire_bus_undriven");
    EXPECT_TRUE(near(rgb(undriven, 5 * 32, 3 * 32 + 3), Z_RGB, 3));
    EXPECT_LT(rgb(undriven, 5 * 32 + 16, 3 * 32 + 3)[0], 120);  // a gap between dashes
}

TEST_F(WireMemoryWindowTest, PlayerColoursPastePreviewsCriticalPathsAndCircularDependenciesShow) {
    const Rgb PALETTE_LIT_RGB = {69, 227, 150};  // the player's colour 3
    const Rgb PALETTE_DARK_RGB = {29, 95, 63};   // the same at 0
    const Rgb PREVIEW_RGB = {76, 165, 107};      // the lit colour at 0.6 over the viewport
    const Rgb CIRCULAR_RGB = {242, 77, 217};
    WireBuffers buffers;
    push_wire(buffers, {3, 3, {{0, 6}}, 300, 1, 3});
    push_wire(buffers, {3, 6, {{0, 6}}, 301, 1, 3});
    push_wire(buffers, {3, 9, {{0, 6}}, 300, 1, 0, 0, -1, -1});
    push_wire(buffers, {3, 12, {{0, 6}}, 301, 1, 0, WIRE_CRITICAL});
    push_wire(buffers, {3, 15, {{0, 6}}, 300, 1, 0, WIRE_CIRCULAR});
    show_wires(buffers, false);
    set_state({{300, 1}});
    Pixels picture = screenshot("wire_colors_and_marks");
    EXPECT_TRUE(near(rgb(picture, 6 * 32, 3 * 32), PALETTE_LIT_RGB, 3));
    EXPECT_TRUE(near(rgb(picture, 6 * 32, 6 * 32), PALETTE_DARK_RGB, 3));
    EXPECT_TRUE(near(rgb(picture, 6 * 32, 9 * 32), PREVIEW_RGB, 3));
    EXPECT_TRUE(near(rgb(picture, 6 * 32, 12 * 32), ZERO_RGB));
    Rgb glow = rgb(picture, 6 * 32, 12 * 32 + 5);  // golden, beside the core
    EXPECT_GT(glow[0], 130);
    EXPECT_LT(glow[2], 90);
    // Stripes along the wire: 0.4 cells of the dependency's colour, then 0.4 of the value's.
    EXPECT_TRUE(near(rgb(picture, 3 * 32 + 32, 15 * 32), CIRCULAR_RGB, 3));
    EXPECT_TRUE(near(rgb(picture, 3 * 32 + 48, 15 * 32), ONE_RGB, 3));
}

// The x of the middle of each run of drone pixels along row y.
std::vector<int> drone_centres(const Pixels& pixels, int y, int from, int to) {
    std::vector<int> centres;
    int start = -1;
    for (int x = from; x <= to; ++x) {
        bool drone = x < to && rgb(pixels, x, y)[0] > 140;
        if (drone && start < 0) start = x;
        if (!drone && start >= 0) {
            centres.push_back((start + x - 1) / 2);
            start = -1;
        }
    }
    return centres;
}

TEST_F(WireMemoryWindowTest, DronesMoveWithTheFrameTimeAndABusDroneShowsItsFlowValue) {
    WireBuffers buffers;
    push_wire(buffers, {2, 15, {{0, 20}}, 300});
    auto [forward, backward] = push_flows(buffers, {{400, 8}}, {});
    push_wire(buffers, {2, 5, {{0, 20}}, 410, 8, 0, WIRE_BUS, forward, backward});
    show_wires(buffers, true);
    set_drone_animation_speed(1.0f);
    set_state({{300, 1}, {400, 0x5A}, {409, 1}, {410, 7}});
    Pixels first = screenshot("wire_drones_first");
    set_time(0.25);  // half a cell on
    Pixels later = screenshot("wire_drones_later");
    std::vector<int> before = drone_centres(first, 15 * 32, 3 * 32, 21 * 32);
    std::vector<int> after = drone_centres(later, 15 * 32, 3 * 32, 21 * 32);
    ASSERT_GE(before.size(), 3u);
    ASSERT_GE(after.size(), 3u);  // the rightmost may have left the scanned stretch
    for (size_t k = 0; k < after.size(); ++k) EXPECT_NEAR(after[k] - before[k], 16, 2) << k;

    set_state({{300, 1}, {400, 0xC3}, {409, 1}, {410, 7}});
    Pixels other_value = screenshot("wire_drones_other_value");
    EXPECT_GT(differences(box(later, 64, 5 * 32 - 12, 640, 24), box(other_value, 64, 5 * 32 - 12, 640, 24)), 50);
    EXPECT_EQ(box(later, 64, 15 * 32 - 12, 640, 24), box(other_value, 64, 15 * 32 - 12, 640, 24));
}

// A segment that no drone reaches draws no drone quad: a wire cut into one-cell segments must show the drones
// of the same wire drawn as one segment, wherever the drones stand against the joints. Each pair's end points have
// the same |x| + |y|, so that their drones start alike; the cut one lies two cells right of the whole one.
TEST_F(WireMemoryWindowTest, AWireCutIntoOneCellSegmentsShowsTheDronesOfTheWholeWire) {
    WireBuffers buffers;
    const std::vector<TestSegment> cut(20, TestSegment{0, 1});
    push_wire(buffers, {2, 4, {{0, 20}}, 300});
    push_wire(buffers, {4, 2, cut, 300});
    auto [forward, backward] = push_flows(buffers, {{400, 8}, {402, 8}}, {{404, 8}});
    push_wire(buffers, {2, 10, {{0, 20}}, 410, 8, 0, WIRE_BUS, forward, backward});
    push_wire(buffers, {4, 8, cut, 410, 8, 0, WIRE_BUS, forward, backward});
    show_wires(buffers, true);
    set_drone_animation_speed(1.0f);
    set_state({{300, 1}, {400, 0x5A}, {402, 0x07}, {404, 0xE1}, {409, 1}, {410, 7}});
    for (int step = 0; step <= 10; ++step) {
        set_time(0.05 * step);  // a tenth of a cell a step, through a whole cell
        Pixels picture = screenshot("wire_drones_cut_" + std::to_string(step));
        for (int row : {4, 10}) {
            SCOPED_TRACE("time step " + std::to_string(step) + ", row " + std::to_string(row));
            std::vector<unsigned char> whole = box(picture, 4 * 32, row * 32 - 12, 16 * 32, 24);
            std::vector<unsigned char> pieces = box(picture, 6 * 32, (row - 2) * 32 - 12, 16 * 32, 24);
            EXPECT_GT(differences(whole, box(picture, 4 * 32, row * 32 + 20, 16 * 32, 24)), 100);  // drones shown
            EXPECT_EQ(differences(whole, pieces), 0);
        }
    }
}

// A 512-byte memory at (16, 12) seen from 24 pixels a cell: byte cells of 33 x 24 pixels from (156, 108),
// the row addresses from x 41 to 151, the scroll bar at x 720.
struct MemoryViewShot {
    int64_t offset = 0;
    bool little_endian = true;
    uint32_t highlight = 0;
};

TEST_F(WireMemoryWindowTest, AMemoryViewShowsItsBytesAddressesCursorsAndScrollBar) {
    constexpr int CELL_W = 33;
    constexpr int CELL_H = 24;
    auto cell_x = [](int k) { return 156 + CELL_W * (k % 16); };
    auto cell_y = [](int k) { return 108 + CELL_H * (k / 16); };
    MeshCollection& meshes = window_session().renderer.meshes;
    set_camera(24.0f);
    auto show = [&](const MemoryViewShot& shot, const std::string& name) {
        PackedBytes record;
        push_view(record, {16, 12, 0, 16, 512, shot.little_endian});
        std::vector<uint8_t> values(256);
        for (int k = 0; k < 256; ++k) {
            auto value = static_cast<uint8_t>(shot.offset + k);
            if (shot.offset + k == 0x21 || shot.offset + k == 0x73) value = 0xAB;
            values[shot.little_endian ? k : 255 - k] = value;
        }
        PackedBytes addresses;
        addresses.put(static_cast<uint32_t>(shot.offset));
        addresses.put(uint32_t{0});
        addresses.put(shot.highlight);
        PackedBytes cursors;
        push_cursor(cursors, 0, static_cast<uint8_t>(0x25 - shot.offset), 0, true);
        push_cursor(cursors, 0, static_cast<uint8_t>(0x30 - shot.offset), 1, false);
        // What the static pass and the stream pass do: the counts and the record, then the frame's values.
        clear_all_instance(meshes.byte_buffer_mesh);
        clear_all_instance(meshes.byte_address_mesh);
        clear_all_instance(meshes.byte_scroll_bar_mesh);
        clear_all_instance(meshes.byte_scroll_grab_mesh);
        clear_all_instance(meshes.byte_cursor_mesh);
        increment_instance_count(meshes.byte_buffer_mesh, 1);
        increment_instance_count(meshes.byte_address_mesh, 1);
        increment_instance_count(meshes.byte_scroll_bar_mesh, 1);
        increment_instance_count(meshes.byte_scroll_grab_mesh, 1);
        increment_instance_count(meshes.byte_cursor_mesh, 2);
        upload(tbos().byte_buffers, record.bytes);
        upload(tbos().byte_buffer_values, values);
        upload(tbos().byte_address_values, addresses.bytes);
        upload(tbos().byte_cursors, cursors.bytes);
        return screenshot(name);
    };
    Pixels top = show({}, "memory_view_top");
    // Zero is dimmed, other bytes are light; equal bytes look alike wherever they are, different ones differ.
    EXPECT_EQ(light_pixels(top, cell_x(0), cell_y(0), CELL_W, CELL_H), 0);
    EXPECT_GT(light_pixels(top, cell_x(0x88), cell_y(0x88), CELL_W, CELL_H), 20);
    EXPECT_EQ(box(top, cell_x(0x21), cell_y(0x21), CELL_W, CELL_H),
              box(top, cell_x(0x73), cell_y(0x73), CELL_W, CELL_H));
    EXPECT_GT(differences(box(top, cell_x(0x21), cell_y(0x21), CELL_W, CELL_H),
                          box(top, cell_x(0x22), cell_y(0x22), CELL_W, CELL_H)),
              10);
    // Every row has its address, each a different one.
    for (int row = 0; row < 16; ++row)
        EXPECT_GT(light_pixels(top, 41, 108 + CELL_H * row, 110, CELL_H, 120), 20) << row;
    EXPECT_GT(differences(box(top, 41, 108, 110, CELL_H), box(top, 41, 108 + CELL_H, 110, CELL_H)), 10);
    // The cursor fills its cell in port 0's orange; the hidden one draws nothing.
    Rgb cursor = rgb(top, cell_x(0x25) + 2, cell_y(0x25) + 2);
    EXPECT_GT(cursor[0], 180);
    EXPECT_GT(cursor[0], cursor[1] + 40);
    EXPECT_EQ(rgb(top, cell_x(0x30) + 2, cell_y(0x30) + 2), VIEWPORT_RGB);
    // The handle takes the upper half of the track: the view shows half the memory.
    Rgb handle = rgb(top, 720, 9 * CELL_H);
    Rgb track = rgb(top, 720, 19 * CELL_H);
    EXPECT_GT(handle[2], 130);
    EXPECT_LT(track[2], 40);

    // Scrolled by a row, the first row shows what the second showed, address included.
    Pixels scrolled = show({16, true, 1}, "memory_view_scrolled");
    EXPECT_EQ(differences(box(scrolled, 41, 108, 660, CELL_H), box(top, 41, 108 + CELL_H, 660, CELL_H)), 0);
    EXPECT_GT(rgb(scrolled, 720, 9 * CELL_H)[2], handle[2]);  // hovered
    // A big-endian memory keeps its bytes back to front: the same memory shows alike.
    Pixels big_endian = show({16, false, 1}, "memory_view_big_endian");
    EXPECT_EQ(differences(box(big_endian, 41, 108, 660, 16 * CELL_H), box(scrolled, 41, 108, 660, 16 * CELL_H)), 0);
}

}  // namespace
}  // namespace korvella
