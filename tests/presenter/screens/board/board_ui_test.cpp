/*
 * Runs whole board frames without a window, feeding in mouse positions and presses, and checks
 * what comes back: focus and hover flags, the UI scale, the hint text and which panels were drawn.
 * State is written straight into the presenter context or the campaign between frames, and the
 * next frame picks it up. Hover is resolved against the windows of the frame before, so a position
 * is usually sent twice and only the second result is checked. Drawn items are then found by
 * window name, label or fill colour.
 */
#include "presenter/screens/board/board_ui.hpp"

#include <gtest/gtest.h>

#include "board_screen_fixture.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/screens/board/popups/cycle_editor.hpp"
#include "presenter/screens/board/racer_question.hpp"

namespace korvella::test {
namespace {

struct ScaleCase {
    ImVec2 display;
    double scale;
};

// The design size is 1920 x 1080. For 1280 x 1080 the quotients are 2/3 and 1, so 2/3 wins; for
// 3840 x 1080 they are 2 and 1, so extra width does not enlarge the UI.
TEST(BoardUiScale, TheSmallerQuotientOfTheDesignSize) {
    const ScaleCase cases[] = {{{1920, 1080}, 1.0}, {{3840, 1080}, 1.0}, {{1280, 1080}, 2.0 / 3.0}, {{960, 1080}, 0.5}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.display.x);
        EXPECT_NEAR(board_ui_scale(c.display), c.scale, 1e-6);
    }
}

TEST_F(BoardScreenTest, RecordsTheDisplayAndScaleOfTheFrame) {
    frame();
    EXPECT_EQ(presenter_ctx.window_size, (Vector2{1920.0f, 1080.0f}));
    EXPECT_DOUBLE_EQ(presenter_ctx.ui_scale, 1.0);
    // The display size is handed over when the GUI starts, so a new size needs a restart. The next
    // frame must then overwrite the scale of 1.0 recorded before.
    stop_headless_gui();
    start_headless_gui({1280.0f, 1080.0f});
    frame();
    EXPECT_NEAR(presenter_ctx.ui_scale, 0.6667, 1e-4);
}

TEST_F(BoardScreenTest, APressOnTheBareBoardLeavesTheBoardFocusedAndHovered) {
    const ImVec2 board{1000.0f, 600.0f};
    frame(mouse(board));
    EXPECT_EQ(frame(mouse(board)), (BoardUiFocus{true, true}));
    // The bare board has no GUI item that a press could activate, so both flags survive the press.
    EXPECT_EQ(frame(mouse(board, true)), (BoardUiFocus{true, true}));
    EXPECT_EQ(to_gui_flags(frame(mouse(board, true))), BOARD_FOCUSED | BOARD_HOVERED);
}

TEST_F(BoardScreenTest, TheMenuBarAndPanelsAreNotTheBoard) {
    frame(mouse({960.0f, 40.0f}));
    EXPECT_FALSE(frame(mouse({960.0f, 40.0f})).board_hovered);  // the menu bar
    frame();
    const std::optional<Box> panel = rect_of("##InputOutputView");
    ASSERT_TRUE(panel.has_value());
    // The centre comes from the rectangle of the frame just drawn, so the test does not depend on
    // where the panel is placed.
    const ImVec2 inside = (panel->min + panel->max) * 0.5f;
    frame(mouse(inside));
    EXPECT_FALSE(frame(mouse(inside)).board_hovered);
}

TEST_F(BoardScreenTest, AHeldGuiItemTakesTheBoardsHover) {
    // Press the zoom-in button, then drag onto the bare board while holding.
    frame();
    const std::optional<Box> button = rect_of("\xEE\xA8\xA7##" + to_text(font_icon));
    ASSERT_TRUE(button.has_value());
    const ImVec2 at = (button->min + button->max) * 0.5f;
    frame(mouse(at));
    // The press makes the button the active item. While it is held it owns the mouse, so the board
    // gets neither flag even with the pointer over bare board.
    frame(mouse(at, true));
    EXPECT_EQ(frame(mouse({1000.0f, 600.0f}, true)), (BoardUiFocus{false, false}));
}

TEST_F(BoardScreenTest, AFocusedPopupTakesTheKeyboard) {
    open(presenter_ctx.board.popups.cycle_editor, std::string("12"));
    // These two frames let the popup appear and take the focus before the third is checked.
    frame();
    frame();
    EXPECT_FALSE(frame().board_focused);
}

TEST_F(BoardScreenTest, AHintCollectedInOneFrameIsShownInTheNext) {
    // The main-menu button: the bar's first, at (15, 10) with a size of 60.
    const ImVec2 main_menu{45.0f, 40.0f};
    frame(mouse(main_menu));  // the GUI learns where the mouse is
    frame(mouse(main_menu));
    EXPECT_EQ(presenter_ctx.board.hover_text, "Main menu");
    // By the end of a frame the collected text has moved to hover_text and the collecting field is
    // empty again. That is why one frame away from the button is enough to clear the hint.
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "");
    frame(mouse({1000.0f, 600.0f}));
    EXPECT_EQ(presenter_ctx.board.hover_text, "");
}

TEST_F(BoardScreenTest, AHubPreviewOffersToSaveAtTheRightEdge) {
    load_level("preview_architecture", LevelKind::preview_architecture);
    frame();
    const std::optional<Box> button = colour_box(0x5B8F2BFF);
    ASSERT_TRUE(button.has_value());
    EXPECT_NEAR(button->max.x, 1920.0f - 10.0f, 1.0f);
    EXPECT_GT(button->min.y, 80.0f);  // in the toolbar's row, below the menu bar

    // With an entry on the return stack the offer disappears, so its colour must no longer be
    // found.
    append_level_return_stack(-1, NO_ID);
    frame();
    EXPECT_FALSE(colour_box(0x5B8F2BFF).has_value());
}

TEST_F(BoardScreenTest, NoInputOutputPanelWithoutStateUi) {
    frame();
    EXPECT_TRUE(rect_of("##InputOutputView").has_value());
    // The flag lives in the campaign's level entry and takes effect on the next frame without
    // loading the level again.
    campaign.levels["sandbox"].no_state_ui = true;
    frame();
    EXPECT_FALSE(rect_of("##InputOutputView").has_value());
}

TEST_F(BoardScreenTest, TheRacerQuizShowsOnlyForItsPanelKind) {
    frame();
    EXPECT_FALSE(colour_box(racer_question::COLOR_ORANGE).has_value());
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::RacerQuestion;
    frame();
    EXPECT_TRUE(colour_box(racer_question::COLOR_ORANGE).has_value());  // the "Start" button
}

}  // namespace
}  // namespace korvella::test
