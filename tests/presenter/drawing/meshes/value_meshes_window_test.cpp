// The value, probe, overlay and background meshes with the game's shaders and pictures, in a real window under
// the X server that scripts/test starts (Mesa's llvmpipe). The camera shows 40 pixels per board unit with the
// board's origin at the window's centre. Screenshots are left in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/meshes/bg_tile_mesh.hpp"
#include "presenter/drawing/meshes/bit_watchee_mesh.hpp"
#include "presenter/drawing/meshes/byte_port_color_mesh.hpp"
#include "presenter/drawing/meshes/component_button_mesh.hpp"
#include "presenter/drawing/meshes/fading_label_mesh.hpp"
#include "presenter/drawing/meshes/fading_rounded_rect_mesh.hpp"
#include "presenter/drawing/meshes/link_drone_mesh.hpp"
#include "presenter/drawing/meshes/segment_display_mesh.hpp"
#include "presenter/drawing/meshes/selection_mesh.hpp"
#include "presenter/drawing/meshes/static_value_bg_mesh.hpp"
#include "presenter/drawing/meshes/static_value_mesh.hpp"
#include "presenter/drawing/meshes/word_watchee_mesh.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr float PIXELS_PER_UNIT = 40.0f;

// The pixel of a board point.
std::pair<int, int> pixel_of(Vector2 board) {
    return {static_cast<int>(WIDTH / 2 + board.x * PIXELS_PER_UNIT), static_cast<int>(HEIGHT / 2 + board.y * PIXELS_PER_UNIT)};
}

// How many pixels of the board rectangle from `min` to `max` pass the test.
template <typename Test>
int count_pixels(const Pixels& pixels, Vector2 min, Vector2 max, Test test) {
    auto [x0, y0] = pixel_of(min);
    auto [x1, y1] = pixel_of(max);
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, pixels.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, pixels.width); ++x) count += test(rgb(pixels, x, y)) ? 1 : 0;
    }
    return count;
}

bool is_white(const Rgb& c) { return c[0] > 220 && c[1] > 220 && c[2] > 220; }
bool is_red(const Rgb& c) { return c[0] > 170 && c[1] < 100 && c[2] < 100; }
bool is_green(const Rgb& c) { return c[1] > 130 && c[0] < 100 && c[2] < 100; }
bool is_near(const Rgb& c, const Rgb& expected, int tolerance) {
    for (int k = 0; k < 3; ++k) {
        if (std::abs(c[k] - expected[k]) > tolerance) return false;
    }
    return true;
}

// The engine meshes of the records, as they are at the end (growth replaces them).
struct DestroyAtEnd {
    std::vector<const MultiMesh*> meshes{};
    ~DestroyAtEnd() {
        for (const MultiMesh* mesh : meshes) destroy(*mesh);
    }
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

    static Pixels screenshot(const std::string& name) { return window_screenshot(KORVELLA_SCREENSHOT_FOLDER, name); }
};

TEST_F(ValueMeshWindowTest, SelectionRingsCircleTheirMarks) {
    std::optional<SelectionMesh> selection = selection_mesh::create(false, 1);
    ASSERT_TRUE(selection);
    DestroyAtEnd end{{&selection->mesh}};
    add_component_mark(*selection, {-16, 0}, 2.0);  // (-4, 0), diameter 3
    add_wire_end_mark(*selection, {3, 2});
    Pixels picture = screenshot("values_selection");
    ASSERT_EQ(picture.width, WIDTH);
    auto [x, y] = pixel_of({-4.0f + 1.5f, 0.0f});
    EXPECT_GT(rgb(picture, x, y)[2], 200);
}

// The widths on their plates, a few buttons with a short-circuit mark, a segment display, bit and word probes
// and the marks of three RAM ports and a program, over the tiled background; then a hint over it.
TEST_F(ValueMeshWindowTest, ValuesProbesAndMarksOverTheTiledBackground) {
    std::optional<BgTileMesh> tiles = bg_tile_mesh::create(false);
    std::optional<StaticValueBgMesh> plates = static_value_bg_mesh::create(false, 1);
    std::optional<StaticValueMesh> widths = static_value_mesh::create(false, 1);
    std::optional<ComponentButtonMesh> buttons = component_button_mesh::create(false, 1);
    std::optional<SegmentDisplayMesh> displays = segment_display_mesh::create(false, 1);
    std::optional<BitWatcheeMesh> bits = bit_watchee_mesh::create(false, 1);
    std::optional<WordWatcheeMesh> words = word_watchee_mesh::create(false, 1);
    std::optional<BytePortColorMesh> ports = byte_port_color_mesh::create(false, 1);
    ASSERT_TRUE(tiles && plates && widths && buttons && displays && bits && words && ports);
    DestroyAtEnd end{{&tiles->mesh, &plates->mesh, &widths->mesh, &buttons->mesh, &displays->mesh, &bits->mesh,
                      &words->mesh, &ports->mesh}};

    set_mode(*tiles, 0);
    set_transform2d(*tiles, toPackedTransform2DNoRotation(initTransform2D(0, {0.0f, 0.0f}, vec2(2.0 * 16))));

    const PackedColor plate_blue = toPackedColor({0.102f, 0.322f, 0.51f, 1.0f});
    const int64_t shown_widths[] = {1, 8, 64};
    for (uint32_t k = 0; k < 3; ++k) {
        increment_instance_count(*plates, 1);
        increment_instance_count(*widths, 1);
        PackedTransform2DNoScale at = toPackedTransform2DNoScale(initTransform2D(0, {-8.0f + 2.5f * k, -5.0f}));
        set_transform2d(*plates, at, k);
        set_transform2d(*widths, at, k);
        set_value(*plates, shown_widths[k], false, k);
        set_value(*widths, shown_widths[k], false, k);
        set_color(*plates, plate_blue, k);
    }

    struct Button {
        Vector2 place;
        uint8_t cell;
        uint8_t look;
    };
    const Button shown_buttons[] = {{{1.0f, -5.0f}, bc_byte_order, 0}, {{3.0f, -5.0f}, bc_dram, 0},
                                    {{5.0f, -5.0f}, bc_watcher_base, 0}, {{5.0f, -5.0f}, bc_watcher_icon, 3}};
    for (const Button& b : shown_buttons) {
        uint32_t index = get_instance_count(*buttons);
        increment_instance_count(*buttons, 1);
        set_transform2d(*buttons, toPackedTransform2D(initTransform2D(0, b.place, vec2(1.5))), index);
        set_color(*buttons, b.cell, b.look, index);
    }
    mark_static_instance_count(*buttons);
    add_short_circuit_mark(*buttons, {{6.5f, -5.5f}, {7.5f, -4.5f}});

    increment_instance_count(*displays, 1);
    set_color(*displays, 0, 0);
    set_transform2d(*displays, toPackedTransform2DNoScale(initTransform2D(0, {7.5f, 1.0f})), 0);
    set_value(*displays, 0x5B, 0);  // a, b, d, e, g: the digit 2

    for (uint32_t k = 0; k < 2; ++k) {
        increment_instance_count(*bits, 1);
        set_transform2d(*bits, toPackedTransform2DSameScale(initTransform2D(0, {-8.0f + 2.0f * k, -1.5f}, vec2(1.5))), k);
        set_value(*bits, static_cast<uint8_t>(k), k);
    }

    set_value_format(0, false, false);  // unsigned
    struct Word {
        Vector2 place;
        uint64_t value;
        uint8_t size;
        WordOverride code;
    };
    const Word shown_words[] = {{{-1.5f, -1.5f}, 1234, 16, wo_value},
                                {{3.0f, -1.5f}, (uint64_t{5} << 32) + 7, 64, wo_value},
                                {{-1.5f, 1.0f}, 0, 8, wo_high_impedance},
                                {{3.0f, 1.0f}, 0, 8, wo_off}};
    for (const Word& w : shown_words) {
        uint32_t index = get_instance_count(*words);
        increment_instance_count(*words, 1);
        set_transform2d(*words, toPackedTransform2DSameScale(initTransform2D(0, w.place, vec2(0.75))), index);
        set_value_size(*words, w.size, index);
        set_value(*words, w.value, index);
        if (w.code != wo_value) set_value(*words, w.code, index);
    }

    // Three ports of one RAM in a column, the middle one enabled, and the program mark beside the loading one.
    const PortMarkSource ram_ports[] = {{{4.6f, 4.0f}, 0, 0, true}, {{4.6f, 5.5f}, 0, 1, false},
                                       {{4.6f, 7.0f}, 0, 2, false}};
    draw_port_marks(*ports, 0, ram_ports, true);
    set_enabled(*ports, true, 1);

    Pixels picture = screenshot("values_board");
    ASSERT_EQ(picture.width, WIDTH);
    auto at = [&](Vector2 board) {
        auto [x, y] = pixel_of(board);
        return rgb(picture, x, y);
    };
    // The tiles' dark ground, not the window's clear colour, far from everything else.
    EXPECT_FALSE(is_near(at({-9.2f, 6.8f}), {51, 76, 102}, 12));
    EXPECT_LT(at({-9.2f, 6.8f})[2], 80);
    // Each plate in its blue around white digits: one, one and two digits wide.
    for (float x : {-8.0f, -5.5f, -3.0f}) {
        SCOPED_TRACE(x);
        EXPECT_GT(count_pixels(picture, {x - 0.6f, -5.3f}, {x + 0.6f, -4.7f}, [](const Rgb& c) {
                      return is_near(c, {26, 82, 130}, 12);
                  }), 60);
        EXPECT_GT(count_pixels(picture, {x - 0.6f, -5.3f}, {x + 0.6f, -4.7f}, is_white), 30);
    }
    EXPECT_GT(count_pixels(picture, {-3.55f, -5.3f}, {-2.45f, -4.7f}, is_white),
              count_pixels(picture, {-5.9f, -5.3f}, {-5.1f, -4.7f}, is_white));
    // The byte order button's white "LE", the linked watcher's base (its icon cell is empty in look 3) and the short-circuit mark's red.
    EXPECT_GT(count_pixels(picture, {0.4f, -5.4f}, {1.6f, -4.6f}, is_white), 40);
    EXPECT_GT(count_pixels(picture, {4.4f, -5.6f}, {5.6f, -4.4f}, [](const Rgb& c) { return c[2] > c[0] + 80; }), 300);
    EXPECT_GT(count_pixels(picture, {6.5f, -5.5f}, {7.5f, -4.5f}, is_red), 500);
    // The bit probes: 0 red, 1 green.
    EXPECT_GT(at({-8.0f, -1.5f})[0], at({-8.0f, -1.5f})[1] + 40);
    EXPECT_TRUE(is_green(at({-6.0f, -1.4f})));
    // The word probes: 1234 in four digits, the 64-bit value in eleven (wider), Z in gold, OFF in grey.
    int four_digits = count_pixels(picture, {-3.5f, -2.0f}, {0.5f, -1.0f}, is_white);
    int eleven_digits = count_pixels(picture, {0.0f, -2.0f}, {6.0f, -1.0f}, is_white);
    EXPECT_GT(four_digits, 150);
    EXPECT_GT(eleven_digits, four_digits);
    EXPECT_GT(count_pixels(picture, {-2.0f, 0.6f}, {-1.0f, 1.4f}, [](const Rgb& c) {
                  return c[0] > 200 && c[1] > 150 && c[2] < 120;
              }), 40);
    EXPECT_GT(count_pixels(picture, {2.0f, 0.6f}, {4.0f, 1.4f}, [](const Rgb& c) {
                  return is_near(c, {c[0], c[0], c[0]}, 12) && c[0] > 110 && c[0] < 200;
              }), 40);
    // The digit 2: segments a, b, g, e and d lit, f and c only faint.
    EXPECT_GT(count_pixels(picture, {6.5f, -0.6f}, {8.5f, -0.3f}, is_red), 100);  // a
    EXPECT_GT(count_pixels(picture, {6.5f, 0.8f}, {8.5f, 1.2f}, is_red), 100);    // g
    EXPECT_EQ(count_pixels(picture, {6.5f, -0.2f}, {7.0f, 0.7f}, is_red), 0);     // f
    EXPECT_EQ(count_pixels(picture, {8.0f, 1.3f}, {8.6f, 2.2f}, is_red), 0);      // c
    // The port marks: the disabled first dim, the enabled second bright, and the program mark's gold.
    Rgb disabled = at({-8.0f, 2.98f});
    Rgb enabled = at({-8.0f, 4.48f});
    EXPECT_GT(enabled[0], 200);
    EXPECT_LT(disabled[0] + disabled[1] + disabled[2], enabled[0] + enabled[1] + enabled[2] - 150);
    EXPECT_TRUE(is_near(at({-6.9f, 3.0f}), {227, 158, 69}, 30));
}

// A hover hint fades in: nothing at its start time, its box and white text a fade later; the probe-link path
// beside it.
TEST_F(ValueMeshWindowTest, AHintFadesInWithItsTextAndTheLinkPathShows) {
    std::optional<FadingRoundedRectMesh> boxes = fading_rounded_rect_mesh::create(false, 1);
    std::optional<FadingLabelMesh> labels = fading_label_mesh::create(false, 1);
    std::optional<LinkDroneMesh> link = link_drone_mesh::create(false);
    ASSERT_TRUE(boxes && labels && link);
    DestroyAtEnd end{{&boxes->mesh, &labels->mesh, &link->mesh}};

    set_time_start_fade(*boxes, 2.0f);
    set_time_start_fade(*labels, 2.0);
    TextExtent extent = set_text(*labels, "Delay line: 8 bits", initTransform2D(0, {-4.0f, -3.0f}, vec2(1.1)),
                                 {0.0f, 0.5f}, labels->instance_count);
    add_hint_box(*boxes, extent.start, extent.end);
    show_link_path(*link, {-6.0f, 3.0f}, {4.0f, 3.0f}, true);

    set_time(2.0);
    Pixels before = screenshot("values_hint_start");
    set_time(3.0);
    Pixels after = screenshot("values_hint");
    ASSERT_EQ(after.width, WIDTH);
    ASSERT_GT(extent.glyph_count, 10);
    Vector2 min = {std::min(extent.start.x, extent.end.x), std::min(extent.start.y, extent.end.y)};
    Vector2 max = {std::max(extent.start.x, extent.end.x), std::max(extent.start.y, extent.end.y)};
    EXPECT_GT(max.x - min.x, 5.0f);
    EXPECT_EQ(count_pixels(before, min, max, is_white), 0);
    EXPECT_GT(count_pixels(after, min, max, is_white), 300);
    // The box is the dark fill behind the text.
    auto dark = [](const Rgb& c) { return c[0] < 40 && c[1] < 40 && c[2] < 50; };
    EXPECT_EQ(count_pixels(before, min, max, dark), 0);
    EXPECT_GT(count_pixels(after, min, max, dark), (max.x - min.x) * (max.y - min.y) * PIXELS_PER_UNIT * PIXELS_PER_UNIT / 2);
    // The link path along y = 3, drawn in both frames.
    int path_before = count_pixels(before, {-5.0f, 2.8f}, {3.0f, 3.2f}, [](const Rgb& c) {
        return !is_near(c, {51, 76, 102}, 8);
    });
    EXPECT_GT(path_before, 1000);
    EXPECT_EQ(count_pixels(after, {-5.0f, 3.6f}, {3.0f, 4.0f}, [](const Rgb& c) { return !is_near(c, {51, 76, 102}, 8); }),
              0);
}

// One 16-bit word probe holding 0xFFFF in the three number formats: "65535", "-1" and "FFFF", each centred
// on the probe, as wide as its characters.
TEST_F(ValueMeshWindowTest, AWordProbeFollowsTheNumberFormat) {
    std::optional<WordWatcheeMesh> words = word_watchee_mesh::create(false, 1);
    ASSERT_TRUE(words);
    DestroyAtEnd end{{&words->mesh}};
    increment_instance_count(*words, 1);
    set_transform2d(*words, toPackedTransform2DSameScale(initTransform2D(0, {0.0f, 0.0f}, vec2(1.5))), 0);
    set_value_size(*words, 16, 0);
    set_value(*words, 0xFFFF, 0);

    // The columns from the leftmost to the rightmost white pixel of the text.
    auto text_width = [](const Pixels& pixels) {
        int first = WIDTH;
        int last = -1;
        for (int y = HEIGHT / 2 - 30; y < HEIGHT / 2 + 30; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (!is_white(rgb(pixels, x, y))) continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        return last - first;
    };
    std::array<int, 3> widths{};
    const char* names[] = {"values_word_unsigned", "values_word_signed", "values_word_hexadecimal"};
    for (int64_t format = 0; format < 3; ++format) {
        set_value_format(format, false, false);
        widths[static_cast<size_t>(format)] = text_width(screenshot(names[format]));
    }
    // Five, two and four characters of 28/36 of 1.5 units (47 pixels) each.
    EXPECT_NEAR(widths[0], 5 * 47, 25);
    EXPECT_NEAR(widths[1], 2 * 47, 25);
    EXPECT_NEAR(widths[2], 4 * 47, 25);
    set_value_format(0, false, false);
}

}  // namespace
}  // namespace korvella
