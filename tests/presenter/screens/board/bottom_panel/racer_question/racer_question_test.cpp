/*
 * Checks the question panel of the racer levels, where eight bit buttons set a byte and Submit
 * sends it as the answer. The loaded level decides how bits and value are written, and the trial
 * record on the board decides what is shown: Submit while a trial runs, the value when its flag is
 * set. The tests write to that record directly, draw a frame, and then read hovered ids, coloured
 * boxes or the record itself.
 */
#include "presenter/screens/board/bottom_panel/racer_question/racer_question.hpp"

#include "presenter/flows/levels/racer_trials.hpp"
#include "presenter/screens/board/bottom_panel/guidance_fixture.hpp"

namespace korvella::panel_test {
namespace {

// The top bit's button: (0.25 W, 0.4 H - 45) in the panel, 90 square.
constexpr ImVec2 TOP_BIT{480.0f + 45.0f, PANEL_TOP + 75.0f + 45.0f};

class RacerQuestionPanel : public GuidanceTest {
protected:
    void SetUp() override {
        GuidanceTest::SetUp();
        // The binary level is loaded last, so the tests that load nothing themselves work with
        // plain unsigned numbers.
        for (const char* id : {"negative_numbers", "hex_racer", "binary_racer"}) load_story_level(id);
        level().kind = BottomPanelLevelKind::RacerQuestion;
        panel();
    }
    RacerTrial& trial() { return level().racer_question; }
};

TEST_F(RacerQuestionPanel, TheTopBitsLabelAndTheValueFollowTheLevel) {
    struct ValueCase {
        const char* level_id;
        uint8_t byte;
        const char* top_label;
        const char* value;
    };
    // The same byte reads differently by level. In negative_numbers the top bit counts -128, so
    // 0xFF is -128 + 127 = -1, while in binary_racer it counts 128 and gives 255. The hex level
    // keeps the unsigned labels but writes the value with two digits, so 10 becomes 0x0A.
    const ValueCase cases[] = {
        {"negative_numbers", 0x80, "-128", "-128"}, {"negative_numbers", 0xFF, "-128", "-1"},
        {"binary_racer", 0x80, "128", "128"},       {"binary_racer", 0xFF, "128", "255"},
        {"hex_racer", 10, "128", "0x0A"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.level_id);
        load(c.level_id);
        EXPECT_EQ(racer_bit_label(7), c.top_label);
        EXPECT_EQ(racer_number_text(c.byte), c.value);
        // The button's id comes from its label, so hovering at a fixed place proves that the top
        // bit is drawn there under the expected text.
        panel(mouse(TOP_BIT));
        EXPECT_TRUE(is_hovered(c.top_label));
    }
    EXPECT_EQ(racer_bit_label(0), "1");
    EXPECT_EQ(racer_bit_label(6), "64");
}

TEST_F(RacerQuestionPanel, WithoutTheValueNoEqualsSignAndSubmitStaysPut) {
    trial().is_running = true;
    trial().show_answer_value = true;
    // 200 has three digits, which together with Submit gives the four boxes expected below.
    trial().answer = 200;
    panel();
    const std::vector<ColorBox> with_value = boxes_of(0xE49F44FF);
    ASSERT_EQ(with_value.size(), 4u) << "Submit, then the value's three digits right of the bits";
    // Eight buttons of 90 starting at 480 end at 1200, so the value has to begin to the right of
    // that.
    EXPECT_GT(with_value[1].min.x, 480.0f + 8 * 90.0f);
    trial().show_answer_value = false;
    panel();
    const std::vector<ColorBox> submit_only = boxes_of(0xE49F44FF);
    ASSERT_EQ(submit_only.size(), 1u);
    // Submit must not move when the value disappears, so its place is compared with that of the
    // earlier frame.
    EXPECT_FLOAT_EQ(submit_only[0].min.x, with_value[0].min.x);
    EXPECT_FLOAT_EQ(submit_only[0].min.y, PANEL_TOP + 300.0f - 80.0f);
}

TEST_F(RacerQuestionPanel, AClickFlipsTheBitAndTicksInThatFrame) {
    panel(mouse(TOP_BIT));
    panel(mouse(TOP_BIT, true));
    // The bit flips in the frame of the release, and the tick must already have been played by
    // then.
    panel(mouse(TOP_BIT));
    EXPECT_EQ(trial().answer, 0x80);
    EXPECT_EQ(outputs.take_sounds(), std::vector<Sound>{snd_tick});
    panel(mouse(TOP_BIT, true));
    panel(mouse(TOP_BIT));
    EXPECT_EQ(trial().answer, 0x00);
    EXPECT_FALSE(child("##Toggle"));
}

TEST_F(RacerQuestionPanel, SubmitAppearsWithTheTrialAndAnswers) {
    // An answer alone does not bring up Submit; only a running trial does.
    trial().answer = 5;
    panel();
    EXPECT_TRUE(boxes_of(0xE49F44FF).empty()) << "no Submit before the trial starts";
    trial().is_running = true;
    trial().value = 5;
    // The deadline lies ahead of the fixture's clock, so the trial cannot run out before the
    // click.
    trial().deadline = now + 10.0;
    panel();
    const std::vector<ColorBox> submit = boxes_of(0xE49F44FF);
    ASSERT_EQ(submit.size(), 1u);
    EXPECT_NEAR(submit[0].centre().x, 960.0f, 1.0f);
    click(submit[0].centre());
    EXPECT_EQ(trial().answer, 0) << "answering clears the byte";
    EXPECT_EQ(trial().last_answer, 5);
}

}  // namespace
}  // namespace korvella::panel_test
