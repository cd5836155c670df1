// The wire and memory-view meshes of the renderer's collection under an X server (scripts/test starts Xvfb) with
// Mesa's llvmpipe: their shaders draw what the named buffers hold, packed as the update passes pack them
// (texture_buffer_packing.hpp), and follow the buffers from frame to frame without any mesh call. Screenshots
// are left in the build folder.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/game_engine.hpp"
#include "presenter/renderer/renderer/frame.hpp"
#include "presenter/renderer/renderer/renderer.hpp"
#include "presenter/renderer/multi_mesh/texture_buffer_packing.hpp"
#include "presenter/renderer/shader/ubo_misc.hpp"
#include "presenter/renderer/shader/ubo_view_model.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

using Rgb = std::array<int, 3>;

const Rgb VIEWPORT_RGB = {51, 76, 102};
const Rgb ZERO_RGB = {120, 51, 61};
const Rgb ONE_RGB = {92, 224, 110};

Rgb rgb(const Pixels& pixels, int x, int y) {
    const unsigned char* p = pixels.at(x, y);
    return {p[0], p[1], p[2]};
}

bool near(const Rgb& a, const Rgb& b, int tolerance = 2) {
    for (size_t k = 0; k < 3; ++k) {
        if (std::abs(a[k] - b[k]) > tolerance) return false;
    }
    return true;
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
    static void show_wires(const WireBuffers& buffers) {
        MeshCollection& meshes = window_session().renderer.meshes;
        upload(tbos().wire_flows, word_bytes(buffers.flows));
        upload(tbos().wire_segments, buffers.segments.bytes);
        upload(tbos().wire_heads, buffers.heads.bytes);
        increment_instance_count(meshes.wire_head_mesh, buffers.wires);
        increment_instance_count(meshes.wire_head_bg_mesh, buffers.wires);
        increment_instance_count(meshes.wire_segment_mesh, buffers.segment_count);
        increment_instance_count(meshes.wire_drone_mesh, buffers.segment_count);
        upload(tbos().wire_short_circuits, buffers.short_circuits.bytes);
    }

    // The state area's first bytes; the rest reads as 0.
    static void set_state(const std::vector<std::pair<uint32_t, uint8_t>>& bytes) {
        std::vector<uint8_t> state(4096, 0);
        for (auto [index, value] : bytes) state[index] = value;
        upload(tbos().sim_state, state);
    }

    static Pixels screenshot(const std::string& name) {
        std::string path = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name + ".png";
        std::filesystem::remove(path);
        request_window_screenshot(path);
        EXPECT_EQ(pre_render(), SUCCESS);
        EXPECT_EQ(post_render(VIEWPORT_COLOR, true), SUCCESS);
        clear_key_coordinates_recorded();
        return read_png(path);
    }
};

TEST_F(WireMemoryWindowTest, AWireTakesItsColourFromOneStateByteWithoutAnyMeshCall) {
    WireBuffers buffers;
    push_wire(buffers, {3, 3, {{0, 6}}, 300});
    show_wires(buffers);
    const WireSegmentMesh before = window_session().renderer.meshes.wire_segment_mesh;
    set_state({});
    Pixels off = screenshot("wire_value_zero");
    ASSERT_EQ(off.width, 800);
    set_state({{300, 1}});
    Pixels on = screenshot("wire_value_one");
    // The middle of the wire, and its end marks over it.
    EXPECT_TRUE(near(rgb(off, 6 * 32, 3 * 32), ZERO_RGB)) << rgb(off, 6 * 32, 3 * 32)[0];
    EXPECT_TRUE(near(rgb(on, 6 * 32, 3 * 32), ONE_RGB)) << rgb(on, 6 * 32, 3 * 32)[0];
    EXPECT_TRUE(near(rgb(on, 9 * 32, 3 * 32), ONE_RGB));
    EXPECT_EQ(rgb(on, 6 * 32, 3 * 32 + 6), VIEWPORT_RGB);  // a 1-bit wire is 0.2 cells wide
    EXPECT_TRUE(near(rgb(on, 6 * 32, 3 * 32 + 2), ONE_RGB));
    EXPECT_EQ(window_session().renderer.meshes.wire_segment_mesh, before);
}

}  // namespace
}  // namespace korvella
