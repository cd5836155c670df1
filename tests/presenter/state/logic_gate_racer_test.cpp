#include "presenter/state/logic_gate_racer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/random.hpp"

namespace korvella {
namespace {

// Hands out the scripted indexes in order and checks that each draw covers the whole queue.
struct ScriptedDraw {
    std::deque<int64_t> indexes{};
    std::vector<int64_t> highs{};
    RandomInt as_function() {
        return [this](int64_t low, int64_t high) {
            EXPECT_EQ(low, 0);
            highs.push_back(high);
            int64_t index = indexes.empty() ? 0 : indexes.front();
            if (!indexes.empty()) indexes.pop_front();
            return index;
        };
    }
};

TEST(NewLogicGateRacer, SwapsTheDrawnQuestionToTheFront) {
    for (int64_t drawn = 0; drawn < 6; ++drawn) {
        SCOPED_TRACE(drawn);
        ScriptedDraw draw{{drawn}};
        LogicGateRacer racer{{9}, {2, -1}};  // whatever was there is replaced
        new_logic_gate_racer(racer, draw.as_function());
        std::vector<int64_t> expected{0, 1, 2, 3, 4, 5};
        std::swap(expected[0], expected[static_cast<size_t>(drawn)]);
        EXPECT_EQ(racer, (LogicGateRacer{expected, {}}));
        EXPECT_EQ(draw.highs, std::vector<int64_t>{5});
        EXPECT_EQ(get_test_id(racer), drawn);  // no history: the id is the gate
    }
}

TEST(GetTestId, HistoryInBaseThreeThenTheGate) {
    EXPECT_EQ(get_test_id({{4, 1}, {0, RACER_FAILED, 2}}), 142);  // pass, fail, pass; gate 4
    EXPECT_EQ(get_test_id({{5}, {0, 1, 2, 3, 4}}), 1457);         // five passes, gate 5
    EXPECT_EQ(get_test_id({{0}, {-1, -1, -1, -1, -1}}), 726);
    EXPECT_THROW(get_test_id({}), IndexError);
}

TEST(UpdateHistory, APassedGateReturnsAtTheFifthAnswerAndLeavesTheHistoryAtTheSixth) {
    ScriptedDraw draw{{3, 1}};  // questions 3, then 1, then whatever is first
    LogicGateRacer racer{};
    new_logic_gate_racer(racer, draw.as_function());
    ASSERT_EQ(racer.gates, (std::vector<int64_t>{3, 1, 2, 0, 4, 5}));

    update_history(racer, true, draw.as_function());  // the last gate moves into the first's place
    EXPECT_EQ(racer, (LogicGateRacer{{1, 5, 2, 0, 4}, {3}}));
    update_history(racer, true, draw.as_function());
    EXPECT_EQ(racer, (LogicGateRacer{{4, 5, 2, 0}, {3, 1}}));
    update_history(racer, false, draw.as_function());
    update_history(racer, false, draw.as_function());
    EXPECT_EQ(racer, (LogicGateRacer{{4, 5, 2, 0}, {3, 1, -1, -1}}));

    update_history(racer, false, draw.as_function());  // fifth answer: gate 3 is the oldest of five
    EXPECT_EQ(racer, (LogicGateRacer{{4, 5, 2, 0, 3}, {3, 1, -1, -1, -1}}));
    update_history(racer, false, draw.as_function());  // sixth: 3 drops out, 1 becomes the oldest
    EXPECT_EQ(racer, (LogicGateRacer{{4, 5, 2, 0, 3, 1}, {1, -1, -1, -1, -1}}));
    EXPECT_EQ(draw.highs, (std::vector<int64_t>{5, 4, 3, 3, 3, 4, 5}));
}

TEST(UpdateHistory, AFailKeepsTheQueueApartFromTheDraw) {
    ScriptedDraw draw{{2}};
    LogicGateRacer racer{{0, 1, 2, 3}, {1, 4}};
    update_history(racer, false, draw.as_function());
    EXPECT_EQ(racer, (LogicGateRacer{{2, 1, 0, 3}, {1, 4, -1}}));
}

TEST(UpdateHistory, AnEmptyQueueIsAnIndexError) {
    LogicGateRacer racer{};
    ScriptedDraw draw{};
    EXPECT_THROW(update_history(racer, true, draw.as_function()), IndexError);
    EXPECT_EQ(racer, LogicGateRacer{});
}

TEST(IsAllTestsPassed, MoreThanThreePasses) {
    EXPECT_TRUE(is_all_tests_passed({{0}, {0, 1, -1, 2, 3}}));
    EXPECT_FALSE(is_all_tests_passed({{0}, {0, -1, 1, -1, 2}}));
    EXPECT_FALSE(is_all_tests_passed({}));
}

TEST(GetExcludedGates, TheFamilyOfTheCurrentQuestion) {
    const std::set<ComponentKind> and_family{com_and_bit, com_and_3_bit, com_nand_bit};
    const std::set<ComponentKind> or_family{com_or_bit, com_or_3_bit, com_nor_bit};
    const std::set<ComponentKind> xor_family{com_xor_bit, com_xnor_bit};
    const std::set<ComponentKind> expected[] = {and_family, and_family, or_family, or_family, xor_family, xor_family};
    for (int64_t gate = 0; gate < 6; ++gate) {
        SCOPED_TRACE(gate);
        EXPECT_EQ(get_excluded_gates({{gate, 7}, {}}), expected[gate]);
    }
    EXPECT_TRUE(get_excluded_gates({}).empty());  // every level but the racer
    EXPECT_TRUE(get_excluded_gates({{6}, {}}).empty());
}

// Seeded runs of random answers: the queue never runs empty, the six gates are always either queued or
// resting in the history, and the ids stay in range.
TEST(LogicGateRacer, RandomAnswersKeepEveryGateOnceAndTheIdsInRange) {
    std::mt19937_64 engine(33);
    RandomInt seeded = [&engine](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(engine);
    };
    LogicGateRacer racer{};
    new_logic_gate_racer(racer, seeded);
    for (int answer = 0; answer < 2000; ++answer) {
        update_history(racer, engine() % 3 != 0, seeded);
        ASSERT_LE(racer.history.size(), RACER_HISTORY_LENGTH);
        std::vector<int64_t> all = racer.gates;
        for (size_t i = racer.history.size() == RACER_HISTORY_LENGTH ? 1 : 0; i < racer.history.size(); ++i) {
            if (racer.history[i] >= 0) all.push_back(racer.history[i]);
        }
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all, (std::vector<int64_t>{0, 1, 2, 3, 4, 5})) << "after answer " << answer;
        int64_t id = get_test_id(racer);
        ASSERT_TRUE(id >= 0 && id <= 1457) << id;
    }
    // The process-wide generator is the one the game uses.
    new_logic_gate_racer(racer, random_int);
    EXPECT_EQ(racer.gates.size(), RACER_GATE_COUNT);
}

}  // namespace
}  // namespace korvella
