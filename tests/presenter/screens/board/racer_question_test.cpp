/*
 * Covers the racer question of the bottom panel, from its text and countdown to the start button,
 * the timeout and the drawn number. The tests write straight into the trial kept in presenter_ctx,
 * draw a frame and then read the trial back or look for a colour on the screen. Deadlines are set
 * relative to FIXED_NOW, so no test waits for real time.
 */
#include "presenter/screens/board/racer_question.hpp"

#include <gtest/gtest.h>

#include "board_screen_fixture.hpp"
#include "model/store/progress_store.hpp"

namespace korvella::test {
namespace {

using namespace racer_question;

class RacerQuestionTest : public BoardScreenTest {
protected:
    void SetUp() override {
        BoardScreenTest::SetUp();
        load_level("binary_racer", LevelKind::misc);
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::RacerQuestion;
    }
    RacerTrial& trial() { return presenter_ctx.board.bottom_panel_level.racer_question; }
};

TEST_F(RacerQuestionTest, TheQuestionSplitsAtTheNumber) {
    // The blanks next to the number belong to the parts; without them the number would touch the
    // words around it.
    EXPECT_EQ(question_parts(), (std::vector<std::string>{"What is ", " in binary?"}));
    load("hex_racer");
    EXPECT_EQ(question_parts(), (std::vector<std::string>{"What is ", " in hex?"}));
}

TEST_F(RacerQuestionTest, SecondsLeftAreTruncated) {
    trial().deadline = FIXED_NOW + 4.9;
    EXPECT_EQ(seconds_left(trial(), FIXED_NOW), 4);
    trial().deadline = FIXED_NOW + 0.4;
    // A display of 0 doesn't mean the run is over: with the same 0.4 seconds left, the timeout
    // test below expects it to go on.
    EXPECT_EQ(seconds_left(trial(), FIXED_NOW), 0);
}

TEST_F(RacerQuestionTest, TheStartButtonStartsARun) {
    frame();
    const std::optional<Box> start = colour_box(COLOR_ORANGE);
    ASSERT_TRUE(start.has_value());
    EXPECT_NEAR((start->min.x + start->max.x) / 2.0f, 960.0f, 1.0f);
    EXPECT_GT(start->min.y, 0.35f * 1080.0f);
    click((start->min + start->max) * 0.5f);
    EXPECT_TRUE(trial().is_running);
    EXPECT_EQ(trial().stage, 0);
}

TEST_F(RacerQuestionTest, APassedDeadlineLosesTheRunUnlessAccessible) {
    trial().is_running = true;
    trial().deadline = FIXED_NOW + 0.4;
    frame();
    EXPECT_TRUE(trial().is_running);
    trial().deadline = FIXED_NOW - 0.1;
    set_progress_bool(setting_accessibility_mode, true);
    frame();
    EXPECT_TRUE(trial().is_running);
    // The deadline stays in the past and only the setting changes, so the very next frame must end
    // the run.
    set_progress_bool(setting_accessibility_mode, false);
    frame();
    EXPECT_FALSE(trial().is_running);
    EXPECT_EQ(trial().message, "Time out");
}

TEST_F(RacerQuestionTest, TheRunningViewShowsTheNumberInOrange) {
    trial().is_running = true;
    trial().deadline = FIXED_NOW + 10.0;
    trial().value = 200;
    presenter_ctx.bottom_panel_collapsed = true;  // the panel's byte composer is orange too
    frame();
    const std::optional<Box> number = colour_box(COLOR_ORANGE);
    ASSERT_TRUE(number.has_value());
    // Three digits at the factor 3 (advance 3 × 7 × 1.8 px): twice the size of the text around them.
    EXPECT_GT(number->max.x - number->min.x, 3 * 7 * 0.9f * 1.5f);
    // The width must lie between 28.35 and 37.8 px. At the size of the surrounding text, three
    // digits would span at most 18.9 px and fail the lower bound.
    EXPECT_LE(number->max.x - number->min.x, 3 * 7 * 1.8f);
}

}  // namespace
}  // namespace korvella::test
