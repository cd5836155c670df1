// The far views under an X server with Mesa's llvmpipe: a board drawn where a cell is under a pixel shows its
// density, a picture of about the colours its sprites give at that zoom, and its sprites again where a cell is a
// pixel or more. The screenshots are left in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "model/core/model_state.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/frame/far_board.hpp"
#include "presenter/frame/update_state_static.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const Rgb EMPTY_BOARD_RGB = {51, 76, 102};
constexpr int DENSITY_BOARD_SIDE = 60;     // components a side
constexpr int DENSITY_BOARD_SPACING = 4;   // cells between them
constexpr int DENSITY_WINDOW_WIDTH = 800;  // the window
constexpr int DENSITY_WINDOW_HEIGHT = 600;

// One-bit gates on the left half, word adders on the right, fixed parts in the bottom rows.
ModelContext density_test_board() {
    ModelContext model;
    model.schematic.level_size = 512;
    model.schematic.components = {Component{}};
    for (int y = 0; y < DENSITY_BOARD_SIDE; ++y) {
        for (int x = 0; x < DENSITY_BOARD_SIDE; ++x) {
            Component component;
            component.kind = x < DENSITY_BOARD_SIDE / 2 ? com_and_bit : com_add;
            component.position = {static_cast<int16_t>(x * DENSITY_BOARD_SPACING),
                                  static_cast<int16_t>(y * DENSITY_BOARD_SPACING)};
            component.rotation = static_cast<uint8_t>((x + y) % 4);
            component.is_immutable = y >= DENSITY_BOARD_SIDE - 10;
            model.schematic.components.push_back(component);
        }
    }
    return model;
}

// The board's centre at the window's centre, `pixels` a cell on both axes.
void look_at_density_board(float pixels) {
    const float middle = static_cast<float>(DENSITY_BOARD_SIDE * DENSITY_BOARD_SPACING) / 2.0f;
    const Vector2 scale{2.0f * pixels / DENSITY_WINDOW_WIDTH, -2.0f * pixels / DENSITY_WINDOW_HEIGHT};
    current_context(ubo_view_model()) = {{-middle * scale.x, -middle * scale.y}, scale};
    upload_context(ubo_view_model(), "test");
}

// The mean colour of a square of pixels.
std::array<double, 3> block_mean(const Pixels& pixels, int x0, int y0, int side) {
    std::array<double, 3> sum{};
    for (int y = y0; y < y0 + side; ++y) {
        for (int x = x0; x < x0 + side; ++x) {
            const Rgb colour = rgb(pixels, x, y);
            for (size_t c = 0; c < 3; ++c) sum[c] += colour[c];
        }
    }
    for (double& value : sum) value /= side * side;
    return sum;
}

struct BoardDensityWindowTest : testing::Test {
    static void SetUpTestSuite() {
        open_window_session({false, 40, 30, DENSITY_WINDOW_WIDTH, DENSITY_WINDOW_HEIGHT}, "English");
    }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        campaign = {};
        loaded_level = "no_level";  // no background tile: the viewport colour shows where nothing is drawn
        selected_components = {};
        selected_wires = {};
    }
};

TEST_F(BoardDensityWindowTest, ABoardUnderAPixelACellShowsItsDensityAndItsSpritesCloser) {
    Renderer& renderer = window_session().renderer;
    UpdateTargets targets = board_update_targets(renderer.tbos, renderer.meshes);
    ModelContext model = density_test_board();
    PresenterContext presenter;
    UpdateError error;
    update_state_static(error, model, presenter, selected_components, selected_wires, targets);
    ASSERT_FALSE(error.raised) << error.message;
    const Vector2 display{DENSITY_WINDOW_WIDTH, DENSITY_WINDOW_HEIGHT};

    // 0.9 pixels a cell: the density; the same view with the sprites for comparison.
    constexpr float FAR = 0.9f;
    look_at_density_board(FAR);
    show_far_board(targets, display);
    ASSERT_TRUE(renderer.meshes.board_density_mesh.has_value());
    EXPECT_EQ(renderer.meshes.board_density_mesh->instance_count, 1u);
    const Pixels density = window_screenshot(KORVELLA_SCREENSHOT_FOLDER, "board_density_far");
    show_far_board(targets, {});  // no window size: the sprites
    EXPECT_EQ(renderer.meshes.board_density_mesh->instance_count, 0u);
    const Pixels sprites = window_screenshot(KORVELLA_SCREENSHOT_FOLDER, "board_density_sprites_far");
    ASSERT_EQ(density.width, DENSITY_WINDOW_WIDTH);
    ASSERT_EQ(sprites.width, DENSITY_WINDOW_WIDTH);

    // Block by block over the board the two pictures agree in colour; outside it both are empty.
    const int board_pixels = static_cast<int>(DENSITY_BOARD_SIDE * DENSITY_BOARD_SPACING * FAR);
    const int left = DENSITY_WINDOW_WIDTH / 2 - board_pixels / 2;
    const int top = DENSITY_WINDOW_HEIGHT / 2 - board_pixels / 2;
    constexpr int BLOCK = 24;
    double worst = 0.0;
    for (int y = top + 4; y + BLOCK < top + board_pixels - 4; y += BLOCK) {
        for (int x = left + 4; x + BLOCK < left + board_pixels - 4; x += BLOCK) {
            const std::array<double, 3> a = block_mean(density, x, y, BLOCK);
            const std::array<double, 3> b = block_mean(sprites, x, y, BLOCK);
            for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
        }
    }
    EXPECT_LT(worst, 14.0);
    EXPECT_NE(block_mean(density, left + 10, top + 10, BLOCK),
              block_mean(density, left + board_pixels - 40, top + 10, BLOCK));
    EXPECT_EQ(rgb(density, 5, 5), EMPTY_BOARD_RGB);
    EXPECT_EQ(rgb(density, left + board_pixels + 20, DENSITY_WINDOW_HEIGHT / 2), EMPTY_BOARD_RGB);

    // An edit: a hole of 10 x 10 components in the middle shows the viewport after the next static pass.
    for (int y = 25; y < 35; ++y) {
        for (int x = 25; x < 35; ++x)
            model.schematic.components[1 + static_cast<size_t>(y * DENSITY_BOARD_SIDE + x)] = Component{};
    }
    update_state_static(error, model, presenter, selected_components, selected_wires, targets);
    ASSERT_FALSE(error.raised) << error.message;
    show_far_board(targets, display);
    const Pixels holed = window_screenshot(KORVELLA_SCREENSHOT_FOLDER, "board_density_far_hole");
    EXPECT_EQ(rgb(holed, DENSITY_WINDOW_WIDTH / 2 + 2, DENSITY_WINDOW_HEIGHT / 2 + 2), EMPTY_BOARD_RGB);
    EXPECT_NE(rgb(density, DENSITY_WINDOW_WIDTH / 2 + 2, DENSITY_WINDOW_HEIGHT / 2 + 2), EMPTY_BOARD_RGB);

    // 1.5 pixels a cell: the sprites, as before.
    look_at_density_board(1.5f);
    show_far_board(targets, display);
    EXPECT_EQ(renderer.meshes.board_density_mesh->instance_count, 0u);
    const Pixels close = window_screenshot(KORVELLA_SCREENSHOT_FOLDER, "board_density_sprites_close");
    EXPECT_EQ(close.width, DENSITY_WINDOW_WIDTH);
}

}  // namespace
}  // namespace korvella
