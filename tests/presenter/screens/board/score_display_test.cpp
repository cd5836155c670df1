/*
 * Checks the gate and delay scores of the board: their text, the colour used when a limit is
 * exceeded, when they are shown, and the button beside the delay. Limits are set on the sandbox
 * level and scores on model_ctx, and a frame must be drawn before a colour is looked up.
 */
#include "presenter/screens/board/score_display.hpp"

#include <gtest/gtest.h>

#include "board_screen_fixture.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::test {
namespace {

using namespace score_display;

class ScoreDisplayTest : public BoardScreenTest {
protected:
    // Returned by reference, so a limit set through it applies to the next frame.
    Level& level() { return campaign.levels["sandbox"]; }
    static bool drawn_red() { return colour_box(COLOR_UI_BG_WRONG).has_value(); }
};

struct DelayCase {
    int64_t max_delay;
    CompileError error;
    std::string text;
    bool icon;
};

TEST_F(ScoreDisplayTest, DelayTextWithAndWithoutLimit) {
    model_ctx.delay_score = 12;
    const DelayCase cases[] = {
        {INT64_MAX, no_error, "12", true},
        {10, no_error, "12/10", true},
        {INT64_MAX, circular_dependency, "???", false},
        {10, circular_dependency, "???" "/10", true},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.text);
        level().max_delay = c.max_delay;
        model_ctx.compile_error = c.error;
        EXPECT_EQ(delay_text(model_ctx, level()), c.text);
        EXPECT_EQ(has_delay_icon(model_ctx, level()), c.icon);
    }
}

// The limit itself is still allowed: 5 of 5 stays normal and 6 of 5 is red.
TEST_F(ScoreDisplayTest, TheGateCountTurnsRedOneGateOverItsLimit) {
    level().max_gate = 5;
    model_ctx.gate_score = 5;
    frame();
    EXPECT_FALSE(drawn_red());
    model_ctx.gate_score = 6;
    frame();
    EXPECT_TRUE(drawn_red());
}

TEST_F(ScoreDisplayTest, AnUnknownDelayIsRedOnlyAgainstALimit) {
    level().max_gate = 100;  // scored, no delay limit
    model_ctx.compile_error = circular_dependency;
    frame();
    EXPECT_FALSE(drawn_red());
    level().max_delay = 50;
    frame();
    EXPECT_TRUE(drawn_red());
}

TEST_F(ScoreDisplayTest, NoScoresOnAnUnscoredLevel) {
    // Restricts the search to the top right 220 x 80 px, so the score colour elsewhere on the
    // screen doesn't count.
    const Box score_corner{{1700.0f, 0.0f}, {1920.0f, 80.0f}};
    is_campaign = true;  // outside it every level shows its scores
    frame();
    EXPECT_FALSE(colour_box(COLOR_SCORE, score_corner).has_value());
    // A delay limit alone is enough to make the level a scored one.
    level().max_delay = 50;
    frame();
    EXPECT_TRUE(colour_box(COLOR_SCORE, score_corner).has_value());
}

TEST_F(ScoreDisplayTest, TheDelayButtonFlipsTheDelayDisplay) {
    level().max_gate = 100;
    // The button reaches 0.5 × 8 px past the value, which ends at the right margin of 10.
    const ImVec2 button{1920.0f - 10.0f - 4.0f, 49.0f};
    click(button);
    EXPECT_TRUE(presenter_ctx.board.show_delay);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Static);
    EXPECT_FALSE(get_reset_cycle(presenter_ctx.update_state));  // the plain Static request, 0x21
    // The hover text is checked after a frame drawn with the mouse resting on the button.
    frame(mouse(button));
    EXPECT_EQ(presenter_ctx.board.hover_text, "Show delay");
    click(button);
    EXPECT_FALSE(presenter_ctx.board.show_delay);
}

}  // namespace
}  // namespace korvella::test
