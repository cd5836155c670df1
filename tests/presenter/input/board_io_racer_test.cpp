// The racer levels' answer keys through frame scripts: digits flip bits once per press, the grave accent
// clears and restores, Space starts and answers, and Escape's frame reads none of them.
#include <gtest/gtest.h>

#include <vector>

#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using enum ImGuiKey;

// The level's flow and the frame scripts both deal in sounds. The flow's own output is silenced,
// and the tests check the sounds reported in the frame results.
class RacerKeys : public FrameScriptTest {
protected:
    void SetUp() override {
        FrameScriptTest::SetUp();
        // The level flow's outputs are shared beyond this fixture, so they are saved before the
        // change and put back in TearDown.
        saved_level_flow_ = level_flow_outputs;
        // Replaced before the level is loaded, so that loading already runs with the silent
        // output.
        level_flow_outputs.play_sound = [](Sound) {};
        load("binary_racer");
        // The answer keys are read while the bottom panel shows the racer question, so the panel
        // is set after the load.
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::RacerQuestion;
    }
    void TearDown() override {
        level_flow_outputs = saved_level_flow_;
        FrameScriptTest::TearDown();
    }
    RacerTrial& trial() { return presenter_ctx.board.bottom_panel_level.racer_question; }
    // Each key pressed alone and let go; the sounds of the presses.
    std::vector<Sound> tap(const std::vector<std::vector<ImGuiKey>>& presses) {
        std::vector<ScriptFrame> script{};
        for (const std::vector<ImGuiKey>& held : presses) {
            // Each press gets its own release frame, because a digit flips its bit when it goes
            // down and not while it is held.
            script.push_back(keys_held(held));
            script.push_back(keys_held({}));
        }
        return all_sounds(run(script));
    }

private:
    LevelFlowOutputs saved_level_flow_{};
};

TEST_F(RacerKeys, DigitsFlipTheirBitsFromTheHighestDown) {
    EXPECT_EQ(tap({{Num1}, {Num3}, {Num8}}), (std::vector<Sound>{snd_tick, snd_tick, snd_tick}));
    // Digit d flips the bit worth 2 to the power 8 - d: 1 gives 128, 3 gives 32 and 8 gives 1,
    // together 161. Pressing 3 again takes 32 away and leaves 129.
    EXPECT_EQ(trial().answer, 128 + 32 + 1);
    tap({{Num3}});
    EXPECT_EQ(trial().answer, 129);
}

TEST_F(RacerKeys, AHeldDigitDoesNotRepeatAndModifiersDoNotMatter) {
    const std::vector<FrameResult> held = run({keys_held({Num2}), keys_held({Num2}), keys_held({Num2}), keys_held({})});
    EXPECT_EQ(all_sounds(held), std::vector<Sound>{snd_tick});
    EXPECT_EQ(trial().answer, 64);
    tap({{LeftCtrl, Num2}});
    EXPECT_EQ(trial().answer, 0) << "Ctrl + 2 flips bit 6 like 2";
    run({keys_held({Num4, Num5}), keys_held({})});
    EXPECT_EQ(trial().answer, 16 + 8) << "two digits in one frame";
}

TEST_F(RacerKeys, TheGraveAccentClearsAndRestores) {
    EXPECT_EQ(tap({{GraveAccent}}), std::vector<Sound>{snd_button}) << "0 and 0: still a sound";
    EXPECT_EQ(trial().answer, 0);
    tap({{Num1}, {Num7}});
    tap({{GraveAccent}});
    EXPECT_EQ(trial().answer, 0);
    // 1 and 7 entered 128 + 2 = 130. Clearing moves that into last_answer, from where the next
    // press brings it back.
    EXPECT_EQ(trial().last_answer, 130);
    tap({{GraveAccent}});
    EXPECT_EQ(trial().answer, 130);
    EXPECT_EQ(tap({{LeftCtrl, GraveAccent}}), std::vector<Sound>{}) << "only alone";
    EXPECT_EQ(trial().answer, 130);
    // The first frame clears 130 into last_answer. In the second the accent is merely held, so it
    // does not restore, and 8 sets the lowest bit, giving 1.
    run({keys_held({GraveAccent}), keys_held({GraveAccent, Num8}), keys_held({})});
    EXPECT_EQ(trial().answer, 1) << "cleared, then a digit added to the held accent flips";
    EXPECT_EQ(trial().last_answer, 130);
}

TEST_F(RacerKeys, SpaceStartsARunAndAnswersWhateverIsEntered) {
    tap({{Space}});
    ASSERT_TRUE(trial().is_running);
    ASSERT_EQ(trial().value, 1) << "the introduction's first question";
    // 8 enters 1, which matches the question. Space then moves it to last_answer and empties the
    // answer for the next question.
    tap({{Num8}, {Space}});
    EXPECT_TRUE(trial().is_running) << "right";
    EXPECT_EQ(trial().last_answer, 1);
    EXPECT_EQ(trial().answer, 0);
    tap({{Space}});
    EXPECT_FALSE(trial().is_running) << "0 is an answer too, and a wrong one";
    EXPECT_EQ(trial().message, "Wrong answer");
}

TEST_F(RacerKeys, NothingIsReadInEscapesFrameOrOnTheLevelMap) {
    run({keys_held({Escape, Num1}), keys_held({})});
    EXPECT_EQ(trial().answer, 0);
    // With no tool to drop, the Escape above left for the main menu. The scene is put back so that
    // the level map is the one reason for the digit being ignored.
    presenter_ctx.scene = Scene::SceneBoard;
    run({keys_held({Num1}), keys_held({})}, true);
    EXPECT_EQ(trial().answer, 0);
}

}  // namespace
}  // namespace korvella::input_test
