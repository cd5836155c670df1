// The board screen of the sandbox in the real window under an X server (scripts/test starts Xvfb), in the game's
// fonts and with the build's pictures: sixty frames, then a screenshot in which the menu bar, the status strip,
// the toolbar and the input/output panel lie where the layout puts them; the level's own panel with a history
// table, a disassembly table and a picture; the memory windows centred over the board, and the "Link RAM" modal
// over it. The screenshots are left in the build folder.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "model/campaigns/level_ui.hpp"
#include "model/game/utilities/level_ui_reset.hpp"
#include "model/isa_spec/spec_parser.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui_library.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/gui/editor_palette.hpp"
#include "presenter/input/board_io/action/link_watcher.hpp"
#include "presenter/screens/board/board_screen_shot.hpp"
#include "presenter/screens/board/board_ui.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_panel.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_source_editor.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_tables.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/hex_editor.hpp"
#include "presenter/screens/board/popups/punch_card.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/state/animations.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const WindowSettings STORED_WINDOW{false, 40, 30, 1280, 720};
constexpr float S = 720.0f / 1080.0f;  // min(1280 / 1920, 720 / 1080)

int light_pixels(const Pixels& pixels, int x0, int y0, int x1, int y1) {
    return pixels_near(pixels, x0, y0, x1, y1, {230, 230, 230}, 25);
}

class BoardScreenWindow : public test::HelperTest {
protected:
    static void SetUpTestSuite() { open_window_session(STORED_WINDOW, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        HelperTest::SetUp();
        Level& sandbox = add_campaign_level("sandbox", LevelKind::architecture);
        sandbox.title = "Sandbox";
        sandbox.max_gate = INT64_MAX;
        sandbox.max_delay = INT64_MAX;
        load("sandbox");
        presenter_ctx.scene = Scene::SceneBoard;
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
        const int64_t input = add(Component{.kind = com_level_input_word, .global_input_start = 1});
        const int64_t output = add(Component{.kind = com_level_output_word});
        presenter_ctx.board.io_states.inputs.push_back({input, Bits{1}, "Input"});
        presenter_ctx.board.io_states.outputs.push_back({output, Bits{8}, "Output"});
    }

    Pixels shoot(const std::string& name, int frames) {
        return test::shoot_board_screen(model_ctx, presenter_ctx, name, frames);
    }

    // A RAM whose reset image is these bytes, kept by the test.
    int64_t add_memory(const std::vector<uint8_t>& image, InitialDataKind kind) {
        std::vector<uint8_t>& bytes = images.emplace_back(image);
        const auto address = static_cast<int64_t>(reinterpret_cast<uintptr_t>(bytes.data()));
        const Bytes size{int64_t(bytes.size())};
        Component memory{.kind = com_ram, .settings = {0, 0, 1}};
        memory.buffer = {
            .size = size, .is_little_endian = true, .data = address, .reset_data = address, .init_data = kind};
        memory.buffer_info = {.size = size, .is_little_endian = true, .init_data = kind};
        return add(memory);
    }

    std::list<std::vector<uint8_t>> images{};
};

// A window popup of that design size centred on the screen: its title bar across its top and nowhere else.
struct WindowBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
WindowBox expect_centred_window(const Pixels& pixels, float width, float height) {
    const WindowBox box{int((1280.0f - width * S) / 2.0f), int((720.0f - height * S) / 2.0f),
                        int((1280.0f + width * S) / 2.0f), int((720.0f + height * S) / 2.0f)};
    const Rgb bar = rgb_of(TITLE_BAR_COLOR_DEFAULT);
    const int bar_bottom = box.top + int(30.0f * S);
    EXPECT_GT(pixels_near(pixels, box.left, box.top, box.right, bar_bottom, bar), (box.right - box.left) * 16);
    EXPECT_EQ(pixels_near(pixels, 0, box.top, box.left - 4, bar_bottom, bar), 0) << "nothing left of it";
    EXPECT_EQ(pixels_near(pixels, box.right + 4, box.top, 1280, bar_bottom, bar), 0) << "nor right of it";
    EXPECT_EQ(pixels_near(pixels, box.left, 60, box.right, box.top - 4, bar), 0) << "nor above it";
    EXPECT_EQ(pixels_near(pixels, box.left, box.bottom + 4, box.right, 720, rgb_of(0x303036FF)), 0)
        << "nor below it";
    return box;
}

int pixels_where(const Pixels& pixels, const WindowBox& box, bool (*test)(Rgb)) {
    return count_pixels(pixels, box.left, box.top, box.right, box.bottom, test);
}

TEST_F(BoardScreenWindow, ThePunchCardOverTheSandbox) {
    std::vector<uint8_t> image(32);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 37);
    open(presenter_ctx.board.popups.punch_card, add_memory(image, ini_punch_card));
    const Pixels pixels = shoot("board_screen_punch_card.png", 3);
    ASSERT_EQ(pixels.width, 1280);
    const WindowBox card = expect_centred_window(pixels, punch_card::WINDOW_WIDTH, punch_card::WINDOW_HEIGHT);
    EXPECT_GT(pixels_where(pixels, card, [](Rgb c) { return c[1] > c[0] + 60 && c[1] > c[2] + 60; }), 2000)
        << "the set bits' green sprites";
    EXPECT_GT(pixels_where(pixels, card, [](Rgb c) { return c[0] > 200 && c[1] > 130 && c[1] < 180 && c[2] < 100; }),
              500)
        << "the orange values";
    EXPECT_GT(pixels_where(pixels, card, [](Rgb c) { return c[0] > 230 && c[1] > 230 && c[2] > 230; }), 1000)
        << "the white instructions";
}

TEST_F(BoardScreenWindow, TheHexEditorOverTheSandbox) {
    std::vector<uint8_t> image(256);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i);
    // Start-up hands the widgets the editor palette.
    gui_library().igEditorSetPalette(default_editor_palette().data());
    open(presenter_ctx.board.popups.hex_editor, add_memory(image, ini_hex_editor));
    const Pixels pixels = shoot("board_screen_hex_editor.png", 3);
    ASSERT_EQ(pixels.width, 1280);
    const WindowBox window = expect_centred_window(pixels, hex_editor::WINDOW_WIDTH, 0.6f * 1080.0f);
    EXPECT_GT(pixels_where(pixels, window, [](Rgb c) { return c[0] > 110 && c[1] > 110 && c[2] > 110; }), 5000)
        << "sixteen rows of addresses, bytes and their text";
}

TEST_F(BoardScreenWindow, TheLinkRamModalOverTheSandbox) {
    open(presenter_ctx.board.popups.assembler_watchee_linker,
         AssemblerWatcheeLinkerData{.name_prefix = make_text_buffer<LINK_RAM_FIELD_CAPACITY>(LINK_RAM_PREFIX),
                                    .count = make_text_buffer<LINK_RAM_FIELD_CAPACITY>(LINK_RAM_COUNT),
                                    .word_size = bits(LINK_RAM_SIZE_BITS)});
    // The modal sizes itself to its content in the frames after it opens, and holds the keyboard.
    const Pixels pixels = test::shoot_board_screen(model_ctx, presenter_ctx, "board_screen_link_ram.png", 4, false);
    ASSERT_EQ(pixels.width, 1280);
    const Rgb body = rgb_of(0x303036FF);
    EXPECT_GT(pixels_near(pixels, 560, 320, 720, 400, body), 1000) << "the modal's body around the centre";
    EXPECT_EQ(pixels_near(pixels, 800, 200, 1200, 500, body), 0) << "sized to its content, the board beside it";
    EXPECT_GT(light_pixels(pixels, 440, 240, 840, 480), 100) << "its title, labels and fields";
}

TEST_F(BoardScreenWindow, SixtyFramesOfTheSandbox) {
    const Pixels pixels = shoot("board_screen_sandbox.png", 60);
    ASSERT_EQ(pixels.width, 1280);
    ASSERT_EQ(pixels.height, 720);
    const int bar_bottom = int(80.0f * S);
    EXPECT_GT(pixels_near(pixels, 0, 2, 1280, bar_bottom - 2, rgb_of(palette_rrggbbaa(COLOR_UI_BG_TOP_BAR))), 1280 * 40)
        << "the menu bar across the top";
    EXPECT_GT(pixels_near(pixels, 500, 5, 780, bar_bottom, rgb_of(palette_rrggbbaa(COLOR_TITLE_PLAYGROUND)), 30), 50)
        << "the title in the middle";
    EXPECT_GT(light_pixels(pixels, int(15.0f * S), int(10.0f * S), int(75.0f * S), int(70.0f * S)), 10)
        << "the main-menu glyph";
    // The status strip and, below it, the input/output panel: the left column of 250 s.
    const int column_left = int(15.0f * S) + 2;
    const int column_right = int(265.0f * S) - 2;
    EXPECT_GT(pixels_near(pixels, column_left, bar_bottom + 10, column_right, bar_bottom + 40, rgb_of(palette_rrggbbaa(COLOR_UI_BG))),
              (column_right - column_left) * 20)
        << "the status strip below the menu bar";
    EXPECT_GT(pixels_near(pixels, column_left, 180, column_right, 300, rgb_of(palette_rrggbbaa(COLOR_UI_BG))),
              (column_right - column_left) * 60)
        << "the input/output panel";
    // The toolbar's first button right of the column: (15 + 250 + 10) s.
    const int toolbar_left = int(275.0f * S);
    EXPECT_GT(pixels_near(pixels, toolbar_left + 4, bar_bottom + 14, toolbar_left + int(56.0f * S),
                          bar_bottom + 10 + int(38.0f * S), rgb_of(palette_rrggbbaa(COLOR_UI_BG))),
              200)
        << "the zoom buttons";
}

TEST_F(BoardScreenWindow, TheFocusOverlayDarkensAllButItsRectangle) {
    // Around the toolbar, faded in fully.
    const Vector2 corner{170.0f, 50.0f};
    const Vector2 size{200.0f, 250.0f};
    target(presenter_ctx.board.dark_overlay_fade, 0, 0.5, corner, size, [] { return test::FIXED_NOW - 1.0; });
    const Pixels pixels = shoot("board_screen_focus_overlay.png", 3);
    ASSERT_EQ(pixels.width, 1280);
    const Rgb board{51, 76, 102};    // the clear colour (0.2, 0.3, 0.4)
    const Rgb darkened{10, 15, 20};  // under black of alpha 0.8
    EXPECT_GT(pixels_near(pixels, 600, 300, 1200, 700, darkened, 4), 600 * 400 * 9 / 10) << "the board, darkened";
    EXPECT_GT(pixels_near(pixels, 300, 200, 360, 280, board, 4), 60 * 80 * 9 / 10) << "the focus, clear";
}

// The score text's ink, column by column, from the window's right edge leftwards: the icon's run of lit
// columns, then the blank gap before the digits.
struct ScoreRow {
    int margin = 0;      // blank columns between the icon and the window's edge
    int icon_width = 0;  // the rightmost run of lit columns
    int gap = 0;         // blank columns between that run and the digits
};

ScoreRow read_score_row(const Pixels& pixels, int top, int bottom) {
    const auto lit = [&](int x) {
        for (int y = top; y < bottom; ++y) {
            const Rgb c = rgb(pixels, x, y);
            if (c[0] > 150 && c[1] > 150 && c[2] > 150) return true;
        }
        return false;
    };
    ScoreRow row{};
    int x = pixels.width - 1;
    for (; x >= 0 && !lit(x); --x) ++row.margin;
    for (; x >= 0 && lit(x); --x) ++row.icon_width;
    for (; x >= 0 && !lit(x); --x) ++row.gap;
    return row;
}

// At each window size the tests use, the counts keep clear of their icons and the icons of the window's edge:
// the icon stands alone (its run of ink no wider than a line is high) and blank columns lie on both sides.
TEST_F(BoardScreenWindow, TheScoreCountsIconsAndWindowEdgeNeverTouch) {
    Level& sandbox = campaign.levels["sandbox"];
    sandbox.max_delay = 60;
    model_ctx.gate_score = 200;
    model_ctx.delay_score = 56;
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1600, 1000}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(width);
        ASSERT_EQ(change_window_mode(false, 0, 0, width, height), SUCCESS);
        const Pixels pixels = shoot("board_screen_scores_" + std::to_string(width) + ".png", 5);
        ASSERT_EQ(pixels.width, width);
        const float s = std::min(float(width) / 1920.0f, float(height) / 1080.0f);
        const int line = int(27.0f * s);  // the bold font at 45 / (5/3) pixels times the scale
        for (const auto& [name, top] : {std::pair{"gate", 10.0f * s}, std::pair{"delay", 45.0f * s}}) {
            SCOPED_TRACE(name);
            const ScoreRow row = read_score_row(pixels, int(top), int(top) + line);
            EXPECT_GE(row.margin, 4) << "the icon keeps off the window's edge";
            EXPECT_GT(row.icon_width, line / 2);
            EXPECT_LE(row.icon_width, line) << "the icon runs into the digits";
            EXPECT_GE(row.gap, 3) << "the digits keep off the icon";
        }
    }
    ASSERT_EQ(change_window_mode(false, 40, 30, 1280, 720), SUCCESS);
}

// The level's own panel while its circuit runs: cycle 3 of a history table, two disassembled words, a picture.
TEST_F(BoardScreenWindow, LevelPanelWithTablesAndAPicture) {
    campaign_name = scratch.path("campaign");
    std::filesystem::create_directories(campaign_name + "/sandbox");
    const std::vector<uint8_t> magenta = [] {
        std::vector<uint8_t> rgba{};
        for (int k = 0; k < 60 * 60; ++k) rgba.insert(rgba.end(), {255, 0, 255, 255});
        return rgba;
    }();
    ASSERT_NE(stbi_write_png((campaign_name + "/sandbox/pic.png").c_str(), 60, 60, 4, magenta.data(), 60 * 4), 0);
    model_ctx.last_spec_result.spec =
        parse_isa_spec("[instructions]\nput %v:U8(immediate)\n0000 0001 %v[7:0]\n# Puts %v.\n", true, false).spec;
    Level& sandbox = campaign.levels.at("sandbox");
    const std::string ui =
        "[table x=-500 full_history _7=\"seven\"]\n\"Cycle\", \"0\", \"1\", \"2\", \"3\", \"4\", \"5\"\n"
        "\"Out\"\n[/table]\n"
        "[disassembly_table x=250 address_color=0x80C0FFFF]\n\"Program\", \"First\", \"Second\"\n"
        "\"Words\"\n[/disassembly_table]\n"
        "[image file=\"pic.png\" x=560 h_align=left]\n";
    scratch.write("campaign/sandbox/ui.txt", ui);
    sandbox.level_ui = parse_level_ui(ui);
    ASSERT_EQ(sandbox.level_ui.error, "");
    reset_ui();
    const UiDisassemblyTable& words = sandbox.level_ui.ui_elements[1].disassembly_table;
    ASSERT_EQ(words.instructions.size(), 2u);
    write_ui_word(words.instructions[0].machine_code.offset, 0x0105);
    write_ui_word(words.instructions[1].machine_code.offset, 0x012A);
    write_ui_word(words.instructions[1].ip.offset, 2);
    set_simulation_setting(sim_cycle, 3);
    const uint64_t history[] = {1, 0, 7, uint64_t(-4)};
    for (int64_t k = 0; k < 4; ++k) {
        uint8_t* entry = shared_areas().simulation_output_history_pins + k * OUTPUT_HISTORY_ENTRY_BYTES;
        for (int b = 0; b < 8; ++b) entry[1 + b] = uint8_t(history[k] >> (8 * b));
    }

    const Pixels pixels = shoot("level_panel_tables.png", 3);
    ASSERT_EQ(pixels.width, 1280);
    const int panel_top = 720 - int(300.0f * S);
    const int picture_left = 640 + int(560.0f * S);
    const int picture = int(60.0f * S);
    EXPECT_GT(pixels_near(pixels, picture_left, 620 - picture / 2, picture_left + picture, 620 + picture / 2,
                          {255, 0, 255}, 10),
              (picture - 2) * (picture - 2))
        << "the picture, its left edge on x and its middle on the panel's";
    EXPECT_GT(pixels_near(pixels, 0, panel_top, 640, 720, rgb_of(UI_HISTORY_HIGHLIGHT_COLOR), 10), 200)
        << "the current cycle's column";
    EXPECT_GT(pixels_near(pixels, 640, panel_top, picture_left, 720, {0x80, 0xC0, 0xFF}, 40), 20)
        << "the addresses of the disassembled words";

    dev_mode = true;
    fill_ui_source_editor(presenter_ctx.board.bottom_panel_level.ui_source_editor, std::nullopt);
    const Pixels editing = shoot("level_panel_editor.png", 3);
    dev_mode = false;
    const int editor_top = 720 - int(550.0f * S) + int(60.0f * S);
    EXPECT_GT(pixels_near(editing, 20, editor_top + 4, 1260, editor_top + int(190.0f * S) - 4,
                          rgb_of(UI_EDITOR_BACKGROUND), 3),
              1000 * 100)
        << "the raw-text editor above the preview";
}

}  // namespace
}  // namespace korvella
