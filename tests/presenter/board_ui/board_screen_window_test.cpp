// The board screen of the sandbox in the real window under an X server (scripts/test starts Xvfb), in the game's
// fonts and with the build's pictures: sixty frames, then a screenshot in which the menu bar, the status strip,
// the toolbar and the input/output panel lie where the layout puts them. The screenshot is left in the build
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/engine/game_engine.hpp"
#include "presenter/board_ui/board_screen_shot.hpp"
#include "presenter/board_ui/board_ui.hpp"
#include "presenter/board_ui/common/common.hpp"
#include "presenter/context/animations.hpp"
#include "presenter/renderer/renderer/frame.hpp"
#include "presenter/utilities/helper_functions/helper_fixture.hpp"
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
};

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

}  // namespace
}  // namespace korvella
