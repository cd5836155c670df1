/*
 * Checks the number quizzes: which question each stage and step asks, how answers move a trial
 * forward or end it, and when the level counts as complete. Tests put a trial on the bottom panel,
 * start it, write an answer into it and submit that, which either loads the next question into the
 * same trial or loses it. The random generator is replaced by a counter or by a fixed end of the
 * range, so the questions are the same on every run. The trial, the progress and the dialogue
 * outlive a single quiz, so tests that run several have to reset or reload them.
 */
#include "presenter/flows/levels/racer_trials.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level_flow_fixture.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/errors.hpp"
#include "model/store/progress_store.hpp"

namespace korvella {
namespace {

struct InfoCase {
    const char* level_id;
    int64_t stage;
    int64_t step;
    bool draw_high;  // the generator answers the top of its range, else the bottom
    // In order: the next stage and step, the number asked, the deadline, and a flag that is false
    // just in the rows of each quiz's final stage. A next stage of -1 means that no question
    // follows.
    RacerTrialInfo expected;
};

constexpr double NOW = test::FIXED_NOW;

// Negative numbers are kept as bytes: -16 is 256 - 16 = 240. In stage 1 of that quiz the high draw
// gives -16 and the low one -1, so the draw sets the size and the sign is applied afterwards. The
// binary racer's stage 9 gives the same result as its last stage, 6.
const InfoCase INFO_CASES[] = {
    {"binary_racer", 0, 0, true, {0, 1, 1, NOW + 10.0, true}},
    {"binary_racer", 0, 2, true, {1, 0, 3, NOW + 10.0, true}},
    {"hex_racer", 1, 5, true, {2, 0, 15, NOW + 9.0, true}},
    {"binary_racer", 3, 0, true, {3, 1, 63, NOW + 7.0, true}},
    {"binary_racer", 5, 11, true, {6, 0, 255, NOW + 8.0, true}},
    {"binary_racer", 6, 3, false, {6, 4, 0, NOW + 15.0, false}},
    {"binary_racer", 6, 11, true, {-1, 12, 255, NOW + 15.0, false}},
    {"binary_racer", 9, 11, true, {-1, 12, 255, NOW + 15.0, false}},
    {"negative_numbers", 0, 4, true, {1, 0, 253, NOW + 10.0, true}},
    {"negative_numbers", 1, 0, true, {1, 1, 240, NOW + 9.0, true}},   // -16
    {"negative_numbers", 1, 0, false, {1, 1, 255, NOW + 9.0, true}},  // -1
    {"negative_numbers", 4, 11, true, {5, 0, 128, NOW + 8.0, true}},  // -128
    {"negative_numbers", 5, 0, true, {5, 1, 127, NOW + 15.0, false}},
    {"negative_numbers", 5, 11, false, {-1, 12, 128, NOW + 15.0, false}},  // -128
};

class RacerTrials : public test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        // Forwards to the member when called, so the draws are counted in this fixture across all
        // trials of a test.
        presenter_ctx.random_int = [this](int64_t low, int64_t high) { return draw(low, high); };
    }

    // Racers are story levels without a score, so their completion is recorded.
    RacerTrial& show_racer(const std::string& level_id) {
        load_level_of(level_id, LevelKind::misc).no_score = true;
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::RacerQuestion;
        return trial();
    }
    // A reference into the board. The same object is passed to the answer calls and inspected
    // afterwards, so the next question is visible here at once.
    RacerTrial& trial() { return presenter_ctx.board.bottom_panel_level.racer_question; }

    // Right answers until the level completes or the trial asks no more; the questions asked, in order.
    std::vector<uint8_t> answer_all() {
        std::vector<uint8_t> asked{trial().value};
        // The limit ends the loop if the level never completes. It lies above the longest quiz
        // here, 63 questions, so it does not cut a working trial short.
        while (!is_complete(loaded_level) && asked.size() < 100) {
            trial().answer = trial().value;
            answer_current_trial(model_ctx, presenter_ctx, trial());
            // The completing answer brings no new question; adding the value then would count the
            // last one twice.
            if (!is_complete(loaded_level)) asked.push_back(trial().value);
        }
        return asked;
    }

    // Right answers until the trial asks stage `stage`, step 0.
    void answer_until_stage(int64_t stage) {
        // The stage has to be reachable with right answers, as the loop has no other end.
        while (trial().stage < stage) {
            trial().answer = trial().value;
            answer_current_trial(model_ctx, presenter_ctx, trial());
        }
    }

    // Counts up through each range, so it keeps offering what was asked lately.
    std::function<int64_t(int64_t, int64_t)> draw = [this](int64_t low, int64_t high) {
        // Cycles through at most five values from the bottom of the range: for 0 to 15 it gives 0,
        // 1, 2, 3, 4, 0 and so on. Five is one more than the four recent values a question must
        // avoid, so with a range that wide there is still a free one to find.
        return low + (draws++ % std::min<int64_t>(high - low + 1, 5));
    };
    int64_t draws = 0;
};

TEST_F(RacerTrials, NumbersAsEachLevelShowsThem) {
    struct NumberCase {
        const char* level_id;
        uint8_t number;
        const char* text;
    };
    // 200 as a signed byte is 200 - 256 = -56. Hexadecimal is padded to two digits, so 10 becomes
    // 0x0A.
    const NumberCase cases[] = {
        {"binary_racer", 200, "200"}, {"negative_numbers", 200, "-56"}, {"hex_racer", 200, "0xC8"},
        {"hex_racer", 10, "0x0A"},    {"negative_numbers", 127, "127"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.level_id);
        // The notation follows the loaded level, since the call itself receives only the number.
        load(c.level_id);
        EXPECT_EQ(racer_number_text(c.number), c.text);
    }
}

TEST_F(RacerTrials, EachPositionAsksItsQuestion) {
    for (const InfoCase& c : INFO_CASES) {
        SCOPED_TRACE(std::string(c.level_id) + " " + std::to_string(c.stage) + "/" + std::to_string(c.step));
        // Answering with one end of the range makes the expected numbers show where each range
        // begins or ends.
        const RandomInt fixed = [&c](int64_t low, int64_t high) { return c.draw_high ? high : low; };
        EXPECT_EQ(get_racer_trial_info(c.stage, c.step, {}, c.level_id, presenter_ctx.now, fixed), c.expected);
    }
    // The first stage has steps 0 to 2, so step 3 is out of range. Stage -1 with step 12 is where
    // the last question points, and asking for it must throw instead of giving another question.
    EXPECT_THROW(get_racer_trial_info(0, 3, {}, "binary_racer", presenter_ctx.now, draw), IndexError);
    EXPECT_THROW(get_racer_trial_info(-1, 12, {}, "binary_racer", presenter_ctx.now, draw), IndexError);
}

TEST_F(RacerTrials, StartingAsksTheFirstQuestionAndKeepsTheRecentValues) {
    RacerTrial& racer = show_racer("hex_racer");
    // Leftovers of an earlier trial. Starting puts the stage back to 0 but keeps these values, so
    // a new attempt does not soon repeat the numbers just seen.
    racer.recent_values = {7, 8};
    racer.stage = 4;
    start_trial(presenter_ctx, racer);
    EXPECT_TRUE(racer.is_running);
    EXPECT_EQ(racer.stage, 0);
    EXPECT_EQ(racer.step, 0);
    EXPECT_EQ(racer.value, 1);
    EXPECT_EQ(racer.next_step, 1);
    EXPECT_EQ(racer.deadline, NOW + 10.0);
    EXPECT_EQ(racer.recent_values, (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(outputs.sounds, std::vector<Sound>{snd_button});
}

// Every question answered: 3 + 6 + 8 + 10 + 12 + 12 + 12 and 5 + 6 + 8 + 10 + 12 + 12; the last one completes
// the level with the trial finished, which earns the racer's achievement.
TEST_F(RacerTrials, AWholeTrialAsksEveryQuestionOnce) {
    const std::pair<const char*, size_t> quizzes[] = {{"binary_racer", 63}, {"negative_numbers", 53}};
    for (const auto& [level_id, questions] : quizzes) {
        SCOPED_TRACE(level_id);
        start_trial(presenter_ctx, show_racer(level_id));
        const std::vector<uint8_t> asked = answer_all();
        EXPECT_EQ(asked.size(), questions);
        EXPECT_TRUE(is_complete(level_id));
        EXPECT_TRUE(trial().is_running) << "a completion leaves the trial as it was";
        EXPECT_TRUE(dialogue_open());
    }
    // One line after two finished quizzes: completing negative_numbers records no achievement
    // here.
    EXPECT_EQ(achievements(), "binary_racer\n");
}

TEST_F(RacerTrials, NoQuestionRepeatsOneOfTheLastFour) {
    start_trial(presenter_ctx, show_racer("binary_racer"));
    const std::vector<uint8_t> asked = answer_all();
    ASSERT_EQ(asked.size(), 63u);
    for (size_t i = 3; i < asked.size(); ++i) {  // the introduction's three are fixed
        // The window holds the four questions before this one, or fewer near the start: question 3
        // is compared with 0 to 2, question 5 with 1 to 4. When the value is not found, the search
        // returns the end of the window, which is what the check expects.
        const auto recent_begin = asked.begin() + std::ptrdiff_t(i >= 4 ? i - 4 : 0);
        EXPECT_EQ(std::find(recent_begin, asked.begin() + std::ptrdiff_t(i), asked[i]),
                  asked.begin() + std::ptrdiff_t(i))
            << "question " << i << " repeats " << int(asked[i]);
    }
    EXPECT_EQ(trial().recent_values.size(), 4u);
}

TEST_F(RacerTrials, LosingBelowTheSatisfactoryStageCompletesNothing) {
    struct LossCase {
        const char* level_id;
        int64_t stage;
        bool completes;
    };
    // The quizzes with two rows sit on either side of their threshold: the binary racer completes
    // when lost in stage 3 but not in stage 2, the negative numbers in stage 2 but not in stage 1.
    const LossCase cases[] = {
        {"binary_racer", 2, false},    {"binary_racer", 3, true}, {"negative_numbers", 1, false},
        {"negative_numbers", 2, true}, {"hex_racer", 6, true},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(std::string(c.level_id) + " stage " + std::to_string(c.stage));
        // Some quizzes appear twice, so the completion and dialogue of an earlier case would
        // otherwise pass for the result of this one.
        level_progress.clear();
        presenter_ctx.board.popups.dialogue = {};
        outputs.take_sounds();
        start_trial(presenter_ctx, show_racer(c.level_id));
        answer_until_stage(c.stage);
        // Drops the sounds of starting and of the right answers, leaving only what the loss itself
        // plays.
        outputs.take_sounds();
        // Always wrong: the sum is cut back to a byte, so 255 becomes 0, which still differs from
        // the number asked.
        trial().answer = uint8_t(trial().value + 1);
        answer_current_trial(model_ctx, presenter_ctx, trial());
        EXPECT_FALSE(trial().is_running);
        EXPECT_EQ(trial().message, "Wrong answer");
        EXPECT_EQ(is_complete(c.level_id), c.completes);
        EXPECT_EQ(dialogue_open(), c.completes);
        EXPECT_EQ(outputs.sounds, c.completes ? std::vector<Sound>{} : std::vector<Sound>{snd_no_instruction});
    }
    EXPECT_EQ(achievements(), "") << "a lost trial never finishes";
}

TEST_F(RacerTrials, TheDeadlinesMessageIsKept) {
    start_trial(presenter_ctx, show_racer("binary_racer"));
    trial().answer = 5;
    lose_current_trial(model_ctx, presenter_ctx, trial(), "Time is up");
    EXPECT_EQ(trial().message, "Time is up");
    // A loss clears the entry as an answer does. The 5 moves to last_answer even though it was
    // never submitted.
    EXPECT_EQ(trial().answer, 0);
    EXPECT_EQ(trial().last_answer, 5);
}

// In accessibility mode reaching the satisfactory stage completes the level at once; the trial goes on, and
// finishing it earns nothing.
TEST_F(RacerTrials, AccessibilityModeCompletesOnReachingTheSatisfactoryStage) {
    set_progress_bool(setting_accessibility_mode, true);
    const std::pair<const char*, int64_t> quizzes[] = {{"binary_racer", 3}, {"negative_numbers", 2}};
    for (const auto& [level_id, stage] : quizzes) {
        SCOPED_TRACE(level_id);
        start_trial(presenter_ctx, show_racer(level_id));
        answer_until_stage(stage - 1);
        // Stops at the last question before the threshold, when the next position is already step
        // 0 of that stage. For the binary racer this is the eighth question of stage 2. The level
        // must still be open here, and one more right answer completes it.
        while (!(trial().next_stage == stage && trial().next_step == 0)) {
            trial().answer = trial().value;
            answer_current_trial(model_ctx, presenter_ctx, trial());
        }
        EXPECT_FALSE(is_complete(level_id));
        trial().answer = trial().value;
        answer_current_trial(model_ctx, presenter_ctx, trial());
        EXPECT_TRUE(is_racer_skill_barely_satisfactory(trial()));
        EXPECT_TRUE(is_racer_skill_satisfactory(trial()));
        EXPECT_TRUE(is_complete(level_id));
        EXPECT_TRUE(trial().is_running);
    }
    // The next stage turns negative while the final question is still being asked, so the loop
    // leaves that one unanswered and the answer after it finishes the trial.
    while (trial().next_stage >= 0) {
        trial().answer = trial().value;
        answer_current_trial(model_ctx, presenter_ctx, trial());
    }
    trial().answer = trial().value;
    answer_current_trial(model_ctx, presenter_ctx, trial());
    EXPECT_TRUE(dialogue_open());
    EXPECT_EQ(achievements(), "");
}

// Right or wrong, the entered bits are cleared and kept as the last answer.
TEST_F(RacerTrials, EveryAnswerClearsTheEntry) {
    start_trial(presenter_ctx, show_racer("binary_racer"));
    // Copied before answering, because a right answer replaces the trial's value with the next
    // question.
    const uint8_t right = trial().value;
    trial().answer = right;
    answer_current_trial(model_ctx, presenter_ctx, trial());
    EXPECT_EQ(trial().answer, 0);
    EXPECT_EQ(trial().last_answer, right);
    EXPECT_EQ(trial().step, 1);
    EXPECT_EQ(trial().recent_values, std::vector<uint8_t>{right});

    trial().answer = 0xEE;
    answer_current_trial(model_ctx, presenter_ctx, trial());
    EXPECT_EQ(trial().answer, 0);
    EXPECT_EQ(trial().last_answer, 0xEE);
    // The step stays at 1, where the right answer before had moved it.
    EXPECT_EQ(trial().step, 1) << "a wrong answer does not move on";
}

}  // namespace
}  // namespace korvella
