/*
 * Drives the model's per-frame update with verdicts written by hand and checks how they turn into
 * the next test, a completed level or a stopped run. A test writes a cycle and a verdict into the
 * simulation settings, calls frame() and then compares the test number sent to the simulation with
 * the one the model recorded, along with the sounds and requests that went out. While stepping, a
 * repeated win counts as old news until the verdict has gone back to pass, so the order of
 * verdicts and frames matters. The racer tests follow the same path but record answers instead of
 * moving through a fixed list of tests.
 */
#include "presenter/flows/levels/model_stream.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "level_flow_fixture.hpp"
#include "model/board/board_fixture.hpp"
#include "model/board/undo_history.hpp"
#include "model/campaigns/level_status.hpp"

namespace korvella {
namespace {

// No simulation runs: the tests write its verdict and cycle, and stand in for its reset after a new test.
class ModelStream : public test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        // Three tests are numbered 0 to 2, so a win on test 2 is the one that completes the level.
        load_level_of("adder", LevelKind::combinational).tests = 3;
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
        set_simulation_setting(sim_cycle, 0);
    }

    static void verdict(TestResult result) { set_simulation_setting(sim_test_result, int64_t(result)); }
    void frame() { update_model_stream(model_ctx, presenter_ctx); }
    // The test the simulation was told to run and the one the model recorded.
    std::pair<int64_t, int64_t> test() const { return {get_command_setting(ctl_test), model_ctx.current_test}; }
};

TEST_F(ModelStream, WhileRunningAWinMovesOnToTheNextTestOnce) {
    model_ctx.is_running = true;
    set_simulation_setting(sim_cycle, 4);
    verdict(TestResult::win);
    frame();
    EXPECT_EQ(test(), (std::pair<int64_t, int64_t>{1, 1}));
    EXPECT_EQ(outputs.take_sounds(), std::vector<Sound>{snd_trial_complete});
    EXPECT_EQ(model_ctx.max_test_cycle, 4);
    // The worst cycle is stored with the test that reached it. The win came from test 0, although
    // the model has already moved on to test 1 by now.
    EXPECT_EQ(model_ctx.max_test_cycle_test, 0);

    verdict(TestResult::pass);  // the reset the new test asked for
    frame();
    // Fewer cycles than the 4 of test 0, so this win must not replace the recorded maximum.
    set_simulation_setting(sim_cycle, 2);
    verdict(TestResult::win);
    frame();
    frame();
    EXPECT_EQ(test(), (std::pair<int64_t, int64_t>{2, 2}));
    EXPECT_EQ(outputs.take_sounds(), std::vector<Sound>{snd_trial_complete});
    EXPECT_EQ(model_ctx.max_test_cycle, 4) << "the worst cycle stays";
}

// The new test's win counts even when no frame saw the reset in between.
TEST_F(ModelStream, ANewTestsWinCountsEvenWhenItCameBeforeTheNextFrame) {
    model_ctx.is_running = true;
    verdict(TestResult::win);
    frame();
    frame();  // test 1 won before this frame looked
    EXPECT_EQ(test(), (std::pair<int64_t, int64_t>{2, 2}));
}

// The run is not started here, so a win takes two rounds. The first only sets awaiting_next_test,
// without a sound or a new test number; the next win, after the verdict has gone back to pass,
// moves on to test 1.
TEST_F(ModelStream, StepsThroughATestMarkItFinishedFirst) {
    verdict(TestResult::win);
    frame();
    EXPECT_TRUE(model_ctx.awaiting_next_test);
    EXPECT_EQ(test(), (std::pair<int64_t, int64_t>{0, 0}));
    EXPECT_TRUE(outputs.sounds.empty());
    frame();
    EXPECT_EQ(test(), (std::pair<int64_t, int64_t>{0, 0})) << "the same verdict again is no news";

    verdict(TestResult::pass);
    frame();
    verdict(TestResult::win);
    frame();
    EXPECT_EQ(test(), (std::pair<int64_t, int64_t>{1, 1}));
    EXPECT_FALSE(model_ctx.awaiting_next_test);
    EXPECT_EQ(outputs.sounds, std::vector<Sound>{snd_trial_complete});
}

TEST_F(ModelStream, TheLastTestsWinCompletesTheLevelOnce) {
    model_ctx.is_running = true;
    // Only the number sent to the simulation is moved to the last test. The win is judged by that
    // number, not by a test the model had reached through earlier wins.
    set_command_setting(ctl_test, 2);
    verdict(TestResult::win);
    frame();
    EXPECT_FALSE(model_ctx.is_running);
    EXPECT_TRUE(is_complete("adder"));
    EXPECT_TRUE(dialogue_open());
    // Taking the requests also empties the list, so the check after the next frame sees only what
    // that frame sent.
    EXPECT_EQ(outputs.take_requests().size(), 1u);
    frame();
    EXPECT_TRUE(outputs.requests.empty()) << "completed once";
}

TEST_F(ModelStream, AFailureStopsTheRun) {
    model_ctx.is_running = true;
    verdict(TestResult::fail);
    frame();
    EXPECT_FALSE(model_ctx.is_running);
    EXPECT_EQ(outputs.sounds, std::vector<Sound>{snd_blocked});
    EXPECT_EQ(test(), (std::pair<int64_t, int64_t>{0, 0}));
    // The change from fail back to pass is no event of its own: the sound count stays at one.
    verdict(TestResult::pass);
    frame();
    EXPECT_EQ(outputs.sounds.size(), 1u);
}

// A wrong answer of the logic-gate racer: the answer recorded, the player's parts and every wire gone in one
// step, a new build asked for and the next question's test chosen.
TEST_F(ModelStream, TheRacersWrongAnswerEmptiesTheBoardForTheNextQuestion) {
    load_level_of(to_text(bl_logic_gate_racer), LevelKind::sequential);
    // The lowest draw makes the questions the same on every run. It has to be set before the racer
    // is created, since that call already draws from it.
    presenter_ctx.random_int = [](int64_t low, int64_t) { return low; };
    new_logic_gate_racer(presenter_ctx.board.racer, presenter_ctx.random_int);
    const int64_t fixed = board_test::place(model_ctx.schematic, com_level_input_1_pin, {-6, 0});
    // The part given by the level. Being immutable, it must survive the clearing that removes the
    // NOT gate placed next.
    model_ctx.schematic.components[size_t(fixed)].is_immutable = true;
    board_test::place(model_ctx.schematic, com_not_bit, {0, 4});
    board_test::add_plain_wire(model_ctx.schematic, board_test::path_through({{0, 8}, {4, 8}}));
    model_ctx.is_running = true;

    verdict(TestResult::fail);
    frame();
    EXPECT_FALSE(model_ctx.is_running);
    EXPECT_EQ(presenter_ctx.board.racer.history, std::vector<int64_t>{RACER_FAILED});
    EXPECT_EQ(outputs.sounds, std::vector<Sound>{snd_blocked});
    std::vector<ComponentKind> kinds{};
    for (const Component& component : model_ctx.schematic.components) kinds.push_back(component.kind);
    // Removed parts leave an empty slot instead of shifting the list, so the pin keeps index 1 and
    // the NOT gate's slot 2 reads com_none. The wire below likewise stays in the list as a
    // tombstone.
    EXPECT_EQ(kinds, (std::vector<ComponentKind>{com_none, com_level_input_1_pin, com_none}));
    EXPECT_TRUE(is_tombstone(model_ctx.schematic.wires[0]));
    EXPECT_TRUE(undo_history.empty()) << "a new question starts without history";
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);
    EXPECT_EQ(get_command_setting(ctl_test), get_test_id(presenter_ctx.board.racer));
    // The failed answer counts as one entry of history, so the next question is number 1: six test
    // numbers are skipped for question 0, then the gate asked for is added.
    EXPECT_EQ(get_command_setting(ctl_test), 1 * 6 + presenter_ctx.board.racer.gates.front());
    EXPECT_FALSE(is_complete(loaded_level));
}

TEST_F(ModelStream, TheRacerCompletesAfterFourRightAnswers) {
    load_level_of(to_text(bl_logic_gate_racer), LevelKind::sequential);
    presenter_ctx.random_int = [](int64_t low, int64_t) { return low; };
    new_logic_gate_racer(presenter_ctx.board.racer, presenter_ctx.random_int);
    for (int answer = 0; answer < 5; ++answer) {
        SCOPED_TRACE(answer);
        // Going back to pass makes the following win a new event. The run is not started, yet each
        // win is recorded with a single frame, without the waiting round that stepping through an
        // ordinary level has.
        verdict(TestResult::pass);
        frame();
        verdict(TestResult::win);
        frame();
        EXPECT_EQ(is_complete(loaded_level), answer == 4) << "the right answer after four right ones completes";
    }
    EXPECT_EQ(presenter_ctx.board.racer.history.size(), 5u);
}

}  // namespace
}  // namespace korvella
