// The component plane's meshes with the game's shaders, sprites and fonts, in a real window under the X server
// that scripts/test starts (Mesa's llvmpipe): sprites, pins over a simulation state, a custom component, a
// screen and a label, drawn through the board factory that start-up made. The camera puts the board's origin
// at the window's centre. Screenshots are left in the build folder.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/meshes/component_mesh_factory.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

// Within a few steps of the expected colour, channel by channel.
bool near(Rgb seen, Rgb expected, int tolerance = 12) {
    for (size_t k = 0; k < 3; ++k) {
        if (std::abs(seen[k] - expected[k]) > tolerance) return false;
    }
    return true;
}

Rgb byte_colour(float r, float g, float b) {
    return {static_cast<int>(r * 255.0f + 0.5f), static_cast<int>(g * 255.0f + 0.5f), static_cast<int>(b * 255.0f + 0.5f)};
}

std::vector<uint8_t> pin_record(uint32_t state_index, uint16_t word_size, int16_t x, int16_t y, uint8_t kind) {
    std::vector<uint8_t> record(13);
    std::memcpy(record.data(), &state_index, 4);
    std::memcpy(record.data() + 4, &word_size, 2);
    std::memcpy(record.data() + 6, &x, 2);
    std::memcpy(record.data() + 8, &y, 2);
    record[10] = static_cast<uint8_t>(std::clamp<int>(word_size, 1, 16));
    record[11] = kind;
    return record;
}

struct ComponentMeshWindowTest : testing::Test {
    float pixels_per_unit = 40.0f;

    static void SetUpTestSuite() { open_window_session({false, 40, 30, WIDTH, HEIGHT}, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        set_camera(40.0f);
        set_time(0.0);
    }
    void TearDown() override {
        if (has_display()) clear_all_instance(board());
    }

    void set_camera(float pixels) {
        pixels_per_unit = pixels;
        current_context(ubo_view_model()) = {{0.0f, 0.0f}, {pixels / (WIDTH / 2), -pixels / (HEIGHT / 2)}};
        upload_context(ubo_view_model(), "test");
    }

    static ComponentMeshFactory& board() {
        return window_session().renderer.meshes.component_mesh_factories[MeshFactoryBoard];
    }

    // The pixel of a board point.
    std::pair<int, int> pixel_of(Vector2 point) const {
        return {static_cast<int>(WIDTH / 2 + point.x * pixels_per_unit),
                static_cast<int>(HEIGHT / 2 + point.y * pixels_per_unit)};
    }

    Rgb at(const Pixels& picture, Vector2 point) const {
        auto [x, y] = pixel_of(point);
        return rgb(picture, x, y);
    }

    static Pixels screenshot(const std::string& name) {
        return window_screenshot(KORVELLA_SCREENSHOT_FOLDER, name);
    }
};

TEST_F(ComponentMeshWindowTest, SpritesSitOnTheirCellsAtTheirSize) {
    ComponentMesh& ands = get_mesh(board(), com_and_bit);
    ComponentOnOffMesh& on = get_mesh_com_on_off(board(), true);
    increment_instance_count(ands, 2);
    set_translation(ands, toPackedVector2({-5.0f, 0.0f}), 0);
    set_translation(ands, toPackedVector2({0.0f, 0.0f}), 1);
    set_rotation(ands, 4, 1);  // a quarter turn
    set_color_override(ands, 4, 1);
    increment_instance_count(on, 1);
    set_translation(on, toPackedVector2({5.0f, 0.0f}), 0);
    Pixels picture = screenshot("components_sprites");
    ASSERT_EQ(picture.width, WIDTH);

    // An AND gate covers the cells (0, -1) to (1, 1) about its position; its sprite is centred on the
    // position, so the body lies where those cells are and nowhere else.
    const Rgb background = rgb(picture, 2, 2);
    EXPECT_EQ(ands.texture.size, (Vector2{3.0f, 3.0f}));
    for (Vector2 cell : {Vector2{0.0f, -1.0f}, Vector2{1.0f, 0.0f}, Vector2{1.0f, 1.0f}}) {
        EXPECT_NE(at(picture, {-5.0f + cell.x, cell.y}), background);
    }
    for (Vector2 cell : {Vector2{-1.0f, 0.0f}, Vector2{2.0f, 0.0f}, Vector2{0.0f, 2.0f}}) {
        EXPECT_EQ(at(picture, {-5.0f + cell.x, cell.y}), background);
    }
    // A quarter turn carries cell (x, y) to (-y, x).
    EXPECT_NE(at(picture, {1.0f, 1.0f}), background);
    EXPECT_NE(at(picture, {-1.0f, 0.0f}), background);
    EXPECT_EQ(at(picture, {0.0f, -1.0f}), background);
    EXPECT_EQ(at(picture, {2.0f, 0.0f}), background);
    const Rgb overlapping = at(picture, {0.0f, 0.0f});
    EXPECT_GT(overlapping[0], overlapping[2]);
    // com_on keeps its own colours: its lamp is green.
    const Rgb lamp = at(picture, {5.0f, 0.0f});
    EXPECT_GT(lamp[1], 150);
    EXPECT_GT(lamp[1], lamp[0] + 60);
}

// The engine draws only the runs of sprites that may reach the view: a grid of gates larger than the view, the
// rows out of view culled, gives the very picture of the same grid drawn whole.
TEST_F(ComponentMeshWindowTest, CulledSpritesLeaveThePictureAsDrawnWhole) {
    set_camera(8.0f);  // the view spans ±50 by ±37.5 units
    ComponentMesh& ands = get_mesh(board(), com_and_bit);
    constexpr int COLUMNS = 40;
    constexpr int ROWS = 40;
    increment_instance_count(ands, COLUMNS * ROWS);
    for (int k = 0; k < COLUMNS * ROWS; ++k) {
        const Vector2 place{static_cast<float>(3 * (k % COLUMNS) - 60), static_cast<float>(3 * (k / COLUMNS) - 60)};
        set_instance(ands, {toPackedVector2(place), static_cast<int8_t>(4 * (k % 4)), 1, 0}, static_cast<uint32_t>(k));
    }
    Pixels culled = screenshot("components_culled");
    ASSERT_EQ(culled.width, WIDTH);
    // Locations that the mesh lacks leave nothing to cull by: every sprite is drawn.
    ASSERT_EQ(game_engine().multi_mesh_2d_set_culling(ands.mesh.id, 99, 99), SUCCESS);
    Pixels whole = screenshot("components_not_culled");
    ASSERT_EQ(game_engine().multi_mesh_2d_set_culling(ands.mesh.id, 2, 0), SUCCESS);
    EXPECT_TRUE(culled.rgba == whole.rgba);
    // The top and bottom rows in view are drawn.
    const Rgb background = rgb(whole, 2, 2);
    EXPECT_NE(at(culled, {0.0f, -36.0f}), background);
    EXPECT_NE(at(culled, {0.0f, 36.0f}), background);
}

// The same for pins, whose boxes the pin records give.
TEST_F(ComponentMeshWindowTest, CulledPinsLeaveThePictureAsDrawnWhole) {
    set_camera(8.0f);
    std::vector<uint8_t> records;
    for (int k = 0; k < 40 * 40; ++k) {
        const std::vector<uint8_t> record = pin_record(static_cast<uint32_t>(8 * (k % 3)), 1,
                                                       static_cast<int16_t>(3 * (k % 40) - 60),
                                                       static_cast<int16_t>(3 * (k / 40) - 60), static_cast<uint8_t>(k % 5));
        records.insert(records.end(), record.begin(), record.end());
    }
    PinMesh& pins = get_mesh_pin(board());
    clear_all_instance(pins);
    increment_instance_count(pins, 40 * 40);
    set_pin_data(pins, records);
    Pixels culled = screenshot("components_pins_culled");
    ASSERT_EQ(culled.width, WIDTH);
    ASSERT_EQ(game_engine().multi_mesh_2d_set_cull_boxes(pins.mesh.id, nullptr, 0), SUCCESS);  // no runs: all drawn
    Pixels whole = screenshot("components_pins_not_culled");
    EXPECT_TRUE(culled.rgba == whole.rgba);
    const Rgb background = rgb(whole, 2, 2);
    EXPECT_NE(at(culled, {0.0f, -36.0f}), background);
    EXPECT_NE(at(culled, {0.0f, 36.0f}), background);
    clear_all_instance(pins);
}

TEST_F(ComponentMeshWindowTest, PinsShowTheirValuesFromTheSimulationState) {
    std::vector<uint8_t> state(64, 0);
    state[8] = 1;      // a set bit
    state[32] = 0x80;  // a byte with its top bit set
    state[39] = 1;     // a z output's driven flag, before its value at 40
    ASSERT_EQ(tbo_clear_and_set_data(window_session().renderer.tbos.sim_state, state.data(),
                                     static_cast<uint32_t>(state.size())),
              SUCCESS);
    std::vector<uint8_t> records;
    for (const std::vector<uint8_t>& record :
         {pin_record(8, 1, -6, 0, 0), pin_record(16, 1, -3, 0, 2), pin_record(32, 8, 0, 0, 2),
          pin_record(24, 8, 3, 0, 2), pin_record(40, 1, 6, 0, 3)}) {
        records.insert(records.end(), record.begin(), record.end());
    }
    PinMesh& pins = get_mesh_pin(board());
    clear_all_instance(pins);
    increment_instance_count(pins, static_cast<uint32_t>(records.size() / PIN_RECORD_BYTES));
    set_pin_data(pins, records);
    Pixels picture = screenshot("components_pins");
    ASSERT_EQ(picture.width, WIDTH);

    EXPECT_TRUE(near(at(picture, {-6.0f, 0.0f}), byte_colour(0.22f, 0.82f, 0.35f)));  // one bit, 1
    EXPECT_TRUE(near(at(picture, {-3.0f, 0.0f}), byte_colour(0.85f, 0.33f, 0.38f)));  // one bit, 0
    EXPECT_TRUE(near(at(picture, {0.0f, 0.0f}), byte_colour(0.38f, 0.74f, 0.98f)));   // a word, not 0
    EXPECT_TRUE(near(at(picture, {3.0f, 0.0f}), byte_colour(0.55f, 0.30f, 0.34f)));   // a word, 0
    EXPECT_TRUE(near(at(picture, {6.2f, 0.0f}), byte_colour(0.85f, 0.33f, 0.38f)));   // driven z output, 0
    EXPECT_EQ(at(picture, {-4.5f, 0.0f}), rgb(picture, 2, 2));                          // between pins
}

TEST_F(ComponentMeshWindowTest, ACustomComponentDrawsItsDesignCells) {
    std::array<uint8_t, CUSTOM_DESIGN_BYTES> design{};
    for (int x = 14; x <= 16; ++x) {
        for (int y = 14; y <= 16; ++y) design[static_cast<size_t>(x * 32 + y)] = 0x03;  // plain body
    }
    design[16 * 32 + 16] = 0x23;  // painted with colour 2
    design[14 * 32 + 15] = 0x01;  // an input pin cell: left to the pin mesh
    ComponentCustomMesh& customs = get_mesh_custom(board());
    increment_instance_count(customs, 1);
    set_transform2d(customs, toPackedTransform2DNoScale(initTransform2D(0, {2.0f, 1.0f})), 0);
    set_design_values(customs, design, 0);
    Pixels picture = screenshot("components_custom");
    ASSERT_EQ(picture.width, WIDTH);

    const Rgb background = rgb(picture, 2, 2);
    EXPECT_TRUE(near(at(picture, {2.0f, 1.0f}), byte_colour(0.20f, 0.24f, 0.31f)));  // the component's cell
    EXPECT_TRUE(near(at(picture, {3.0f, 2.0f}), byte_colour(0.86f, 0.89f, 0.27f)));  // the painted cell
    EXPECT_EQ(at(picture, {1.0f, 1.0f}), background);                                 // the pin cell
    EXPECT_EQ(at(picture, {4.0f, 1.0f}), background);                                 // outside the design
}

TEST_F(ComponentMeshWindowTest, AScreenShowsConsoleTextAndTrueColourPixels) {
    set_camera(8.0f);  // the 48 x 36 display fits twice across
    ScreenMesh& screens = get_mesh_screen(board());
    increment_instance_count(screens, 2);
    set_transform2d(screens, toPackedTransform2DNoScale(initTransform2D(0, {-25.0f, 0.0f})), 0);
    set_transform2d(screens, toPackedTransform2DNoScale(initTransform2D(0, {25.0f, 0.0f})), 1);
    orphan_vbo_streams(screens);
    clear_pixels(screens);
    // Mode 0: yellow text on blue, "#" filling the top-left character.
    set_screen_setting(screens, {0, 0, 0, 0x000080, 0xFFFF00, true, true}, 0);
    std::vector<uint8_t> console(3840, ' ');
    console[0] = 152;  // the full block of the console font
    console[1] = 'A';
    set_8_bit_pixels(screens, console, 0, 0);
    // Mode 3 at resolution 0: 4 x 3 pixels, red in the top left, green in the bottom right, the rest white.
    set_screen_setting(screens, {3, 0, 0, 0, 0, true, true}, 1);
    std::vector<uint8_t> pixels;
    for (int k = 0; k < 12; ++k) {
        uint32_t colour = k == 0 ? 0xFF0000 : k == 11 ? 0x00FF00 : 0xFFFFFF;
        pixels.insert(pixels.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                     static_cast<uint8_t>(colour >> 16), 0});
    }
    set_32_bit_pixels(screens, pixels, 0, 1);
    Pixels picture = screenshot("components_screens");
    ASSERT_EQ(picture.width, WIDTH);

    // A console cell is 48 / 80 units wide and 36 / 48 high; the display's top left is (-49, -18).
    EXPECT_TRUE(near(at(picture, {-49.0f + 0.3f, -18.0f + 0.37f}), {255, 255, 0}));
    EXPECT_TRUE(near(at(picture, {-49.0f + 10.0f, -18.0f + 10.0f}), {0, 0, 128}));
    // Pixels of 12 units: (1, -18) to (49, 18).
    EXPECT_TRUE(near(at(picture, {1.0f + 6.0f, -18.0f + 6.0f}), {255, 0, 0}));
    EXPECT_TRUE(near(at(picture, {49.0f - 6.0f, 18.0f - 6.0f}), {0, 255, 0}));
    EXPECT_TRUE(near(at(picture, {25.0f, 0.0f}), {255, 255, 255}));
}

TEST_F(ComponentMeshWindowTest, ALabelDrawsItsLetters) {
    LabelMesh& comments = get_mesh_comment(board());
    TextExtent extent = set_text(comments, "AB", initTransform2D(0, {0.0f, 0.0f}, {2.0f, 2.0f}), {0.5f, 0.5f}, 0,
                                 get_instance_count(comments));
    Pixels picture = screenshot("components_label");
    ASSERT_EQ(picture.width, WIDTH);
    ASSERT_EQ(extent.glyph_count, 2);

    // Light ink somewhere inside each letter's half of the text, none beyond it.
    const Rgb background = rgb(picture, 2, 2);
    auto [x0, y0] = pixel_of(extent.start);
    auto [x1, y1] = pixel_of(extent.end);
    const int middle = (x0 + x1) / 2;
    auto inked = [&](int from, int to) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            for (int x = from; x < to; ++x) {
                if (rgb(picture, x, y)[0] > 200) return true;
            }
        }
        return false;
    };
    EXPECT_GT(x1 - x0, 10);
    EXPECT_TRUE(inked(x0, middle));
    EXPECT_TRUE(inked(middle, x1));
    EXPECT_EQ(rgb(picture, x1 + 20, (y0 + y1) / 2), background);
}

}  // namespace
}  // namespace korvella
