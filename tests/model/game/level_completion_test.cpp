/*
 * Checks how a simulation verdict becomes a win and how a completed level is recorded. The verdict
 * comes from the simulation's shared settings and the scores from the model context; the level's
 * limits and the player's progress are globals that the fixture sets up for one level.
 * check_win_state remembers the last verdict in the model context, so the order of the calls
 * within a test matters. complete_level updates the progress, the records file and the cost store,
 * and returns whether there was something new to record or send.
 */
#include "model/game/utilities/level_completion.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "model/board/scores.hpp"
#include "model/game/test_campaign.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

using Scores = std::vector<Score>;

constexpr const char* COMPLETION_LEVEL = "adder";

class LevelCompletion : public test::BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        global_save_base_path = scratch.path("save");
        std::filesystem::create_directories(global_save_base_path);
        add_level(COMPLETION_LEVEL, LevelKind::sequential);
        // The limits are inclusive: gate 10 with delay 20 still wins, while 11 or 21 is a fail.
        level().max_gate = 10;
        level().max_delay = 20;
        level().tests = 3;
        loaded_level = COMPLETION_LEVEL;
        level_progress[COMPLETION_LEVEL] = LevelProgress{};
        replace_cost_store(CostStore{});
    }
    void TearDown() override {
        global_save_base_path.clear();
        replace_cost_store(CostStore{});
        BuildRequestsTest::TearDown();
    }

    static Level& level() { return campaign.levels.at(COMPLETION_LEVEL); }
    static LevelProgress& progress() { return level_progress.at(COMPLETION_LEVEL); }
    bool records_written() const { return std::filesystem::exists(global_save_base_path + "/levels.txt"); }

    // Sets up the scores for the next complete_level call but does not make it. The records file
    // is deleted first, so that records_written tells whether that one call wrote it.
    void complete_with(int64_t gate, int64_t delay, int64_t max_test_cycle = 0) {
        std::filesystem::remove(global_save_base_path + "/levels.txt");
        model_ctx.gate_score = gate;
        model_ctx.delay_score = delay;
        model_ctx.max_test_cycle = max_test_cycle;
    }

    ModelContext model_ctx{};
};

TEST_F(LevelCompletion, AVerdictIsReportedOnceAndAWinOverTheLimitsIsAFail) {
    set_simulation_setting(sim_test_result, 1);
    model_ctx.gate_score = 10;
    model_ctx.delay_score = 20;
    // The flag is true for a win on a level not completed yet. It stays true in the second call,
    // where the state is none because the win was already reported.
    EXPECT_EQ(check_win_state(model_ctx), (WinCheck{TestState::win, true}));
    EXPECT_GT(model_ctx.last_win_state_time, 1.6e9);
    EXPECT_EQ(check_win_state(model_ctx), (WinCheck{TestState::none, true}));
    // Forgetting the last verdict makes the same win count as new.
    model_ctx.last_win_state = TestState::none;
    EXPECT_EQ(check_win_state(model_ctx).state, TestState::win);

    // The simulation still says win; the gate count of 11 over a limit of 10 turns it into a fail,
    // which is a new verdict and so is reported.
    model_ctx.gate_score = 11;
    EXPECT_EQ(check_win_state(model_ctx), (WinCheck{TestState::fail, false}));
    model_ctx.gate_score = 10;
    model_ctx.delay_score = 21;
    EXPECT_EQ(check_win_state(model_ctx), (WinCheck{TestState::none, false}));  // still the same fail

    progress().completed = true;
    model_ctx.delay_score = 20;
    // Back within the limits after a fail, the win is reported again, now without the flag since
    // the level is completed.
    EXPECT_EQ(check_win_state(model_ctx), (WinCheck{TestState::win, false}));
    set_simulation_setting(sim_test_result, 0);
    EXPECT_EQ(check_win_state(model_ctx).state, TestState::pass);
}

TEST_F(LevelCompletion, TheLastTestIsTheOneTheSimulationWasGiven) {
    // Tests count from 0: number 2 is the last of three, but not of four.
    set_command_setting(ctl_test, 2);
    EXPECT_TRUE(is_all_tests_passed());
    level().tests = 4;
    EXPECT_FALSE(is_all_tests_passed());
}

// One call of update_efficient_frontier: the points before, the new point, whether it is taken,
// and the points after in their exact order.
struct FrontierCase {
    const char* name;
    Scores frontier;
    Score point;
    bool added;
    Scores after;
};

// A point is {gate, delay, cycle} and is judged by gate and delay. In the second case {10, 5}
// beats {12, 5} by its gate, {8, 9} moves into the gap and the new point goes to the end. In the
// last, {5, 5} loses to {2, 9} on gate and to {9, 2} on delay but wins the other value each time,
// so all three stay.
const FrontierCase FRONTIER_CASES[] = {
    {"empty", {}, {5, 5, 1}, true, {{5, 5, 1}}},
    {"beats one, the last moves into its place", {{12, 5, 1}, {8, 9, 1}}, {10, 5, 1}, true, {{8, 9, 1}, {10, 5, 1}}},
    {"beaten in both", {{2, 2, 1}}, {3, 3, 1}, false, {{2, 2, 1}}},
    {"equal but for its cycle", {{4, 4, 1}}, {4, 4, 9}, false, {{4, 4, 1}}},
    {"beats every point", {{5, 6, 1}, {6, 5, 1}}, {5, 5, 1}, true, {{5, 5, 1}}},
    {"a new corner", {{2, 9, 1}, {9, 2, 1}}, {5, 5, 1}, true, {{2, 9, 1}, {9, 2, 1}, {5, 5, 1}}},
};

TEST(UpdateEfficientFrontier, KeepsThePointsNoneBeats) {
    for (const FrontierCase& c : FRONTIER_CASES) {
        SCOPED_TRACE(c.name);
        // A copy, because the update changes the list in place and the table is constant.
        Scores frontier = c.frontier;
        EXPECT_EQ(update_efficient_frontier(frontier, c.point), c.added);
        EXPECT_EQ(frontier, c.after);
    }
}

// A first completion stores the score as the best and on the frontier, writes the records and earns the
// unlocked kinds their cost; a worse score later changes nothing and writes nothing.
TEST_F(LevelCompletion, AFirstCompletionIsRecordedAndAWorseOneIsNot) {
    level().unlocks_components = {com_xor_bit};
    complete_with(8, 9);
    EXPECT_TRUE(complete_level(model_ctx));
    EXPECT_TRUE(records_written());
    EXPECT_EQ(progress(), (LevelProgress{true, "", 8, 9, 1, {{8, 9, 1}}, false}));
    EXPECT_EQ(get_frontier(*cost_store_snapshot(), com_xor_bit), (std::vector<Cost>{Cost{8, 9}}));

    // Worse in both values than {8, 9}, so neither the frontier nor the best score takes it.
    complete_with(9, 10);
    EXPECT_FALSE(complete_level(model_ctx));
    EXPECT_FALSE(records_written());
    EXPECT_EQ(progress(), (LevelProgress{true, "", 8, 9, 1, {{8, 9, 1}}, false}));

    // A new corner of the frontier must reach the server, though it is not the best score.
    complete_with(12, 7);
    EXPECT_TRUE(complete_level(model_ctx));
    EXPECT_EQ(progress().scores, (Scores{{8, 9, 1}, {12, 7, 1}}));
    EXPECT_EQ(progress().best_gate, 8);

    // Beats {12, 7} in both values and takes its place, while {8, 9} keeps the lower gate and
    // stays. It also becomes the best score.
    complete_with(10, 5);
    EXPECT_TRUE(complete_level(model_ctx));
    EXPECT_EQ(progress().scores, (Scores{{8, 9, 1}, {10, 5, 1}}));
    EXPECT_EQ((Score{progress().best_gate, progress().best_delay, progress().best_cycle}), (Score{10, 5, 1}));
}

TEST_F(LevelCompletion, ALevelTheServerLacksIsSentAgain) {
    // The last field marks a level the server lacks. With it set, the worse {3, 3} still returns
    // true and becomes the best score, while the frontier refuses it because {2, 2} beats it.
    progress() = {true, "", 2, 2, 1, {{2, 2, 1}}, true};
    complete_with(3, 3);
    EXPECT_TRUE(complete_level(model_ctx));
    EXPECT_EQ((Score{progress().best_gate, progress().best_delay, progress().best_cycle}), (Score{3, 3, 1}));
    EXPECT_EQ(progress().scores, (Scores{{2, 2, 1}}));
}

// Architectures count the cycles of the longest test; their frontier is their best score alone.
TEST_F(LevelCompletion, AnArchitectureKeepsItsBestScoreAlone) {
    level().kind = LevelKind::architecture;
    // The cycle stored is the highest test cycle plus one: 4 gives 5 here, and 1 gives 2 below.
    complete_with(10, 10, 4);
    EXPECT_TRUE(complete_level(model_ctx));
    EXPECT_EQ(progress().scores, (Scores{{10, 10, 5}}));
    complete_with(20, 1, 1);
    EXPECT_TRUE(complete_level(model_ctx));
    EXPECT_EQ(progress().scores, (Scores{{20, 1, 2}}));
    // Gate 1 would be a new corner on another level's frontier, but here a score has to be the
    // better one overall to be kept.
    complete_with(1, 100, 0);
    EXPECT_FALSE(complete_level(model_ctx));
    EXPECT_EQ(progress().scores, (Scores{{20, 1, 2}}));
}

TEST_F(LevelCompletion, ALevelWithoutScoreCountsOnlyItsFirstCompletion) {
    level().no_score = true;
    level().unlocks_components = {com_xor_bit};
    progress() = {false, "", 0, 0, 0, {}, false};
    complete_with(5, 5);
    EXPECT_TRUE(complete_level(model_ctx));
    // The level is marked completed, but the score of 5 and 5 goes nowhere: the best values stay
    // 0, the list stays empty and the unlocked kind earns no cost.
    EXPECT_EQ(progress(), (LevelProgress{true, "", 0, 0, 0, {}, false}));
    EXPECT_TRUE(get_frontier(*cost_store_snapshot(), com_xor_bit).empty());
    EXPECT_FALSE(complete_level(model_ctx));
}

}  // namespace
}  // namespace korvella
