// The value, probe, overlay and background meshes with the game's shaders and pictures, in a real window under
// the X server that scripts/test starts (Mesa's llvmpipe). The camera shows 40 pixels per board unit with the
// board's origin at the window's centre. Screenshots are left in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/game_engine.hpp"
#include "presenter/renderer/multi_mesh/selection_mesh.hpp"
#include "presenter/renderer/renderer/frame.hpp"
#include "presenter/renderer/shader/ubo_misc.hpp"
#include "presenter/renderer/shader/ubo_view_model.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

using Rgb = std::array<int, 3>;

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr float PIXELS_PER_UNIT = 40.0f;

Rgb rgb(const Pixels& pixels, int x, int y) {
    const unsigned char* p = pixels.at(x, y);
    return {p[0], p[1], p[2]};
}

// The pixel of a board point.
std::pair<int, int> pixel_of(Vector2 board) {
    return {static_cast<int>(WIDTH / 2 + board.x * PIXELS_PER_UNIT), static_cast<int>(HEIGHT / 2 + board.y * PIXELS_PER_UNIT)};
}

template <typename Mesh>
struct DestroyAtEnd {
    const Mesh& mesh;
    ~DestroyAtEnd() { destroy(mesh.mesh); }
};

struct ValueMeshWindowTest : testing::Test {
    static void SetUpTestSuite() { open_window_session({false, 40, 30, WIDTH, HEIGHT}, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        current_context(ubo_view_model()) = {{0.0f, 0.0f}, {PIXELS_PER_UNIT / (WIDTH / 2), -PIXELS_PER_UNIT / (HEIGHT / 2)}};
        upload_context(ubo_view_model(), "test");
        set_time(0.0);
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

TEST_F(ValueMeshWindowTest, SelectionRingsCircleTheirMarks) {
    std::optional<SelectionMesh> selection = selection_mesh::create(false, 1);
    ASSERT_TRUE(selection);
    DestroyAtEnd end{*selection};
    add_component_mark(*selection, {-16, 0}, 2.0);  // (-4, 0), diameter 3
    add_wire_end_mark(*selection, {3, 2});
    Pixels picture = screenshot("values_selection");
    ASSERT_EQ(picture.width, WIDTH);
    auto [x, y] = pixel_of({-4.0f + 1.5f, 0.0f});
    EXPECT_GT(rgb(picture, x, y)[2], 200);
}

}  // namespace
}  // namespace korvella
