/*
 * Checks which component kinds a level offers, and how many of each, by calling get_budget on a
 * small campaign held in memory. The fixture fills a map of levels, and a test passes a level id,
 * the completed ids and three mode flags through the budget helper, then compares the result with
 * an expected list or with single counts. A level's prerequisites and unlocks decide what its
 * completion gives to later levels. The global level_progress is a second input beside the map, so
 * it has to be reset between tests. The last test drives the budget_set and budget_remove helpers
 * directly.
 */
#include "model/board/budget.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"

namespace korvella {
namespace {

Level level(const std::string& level_id, LevelKind kind, std::vector<std::string> prerequisites = {},
            std::vector<ComponentKind> unlocks = {}) {
    Level result{};
    result.level_id = level_id;
    result.kind = kind;
    result.prerequisites = std::move(prerequisites);
    result.unlocks_components = std::move(unlocks);
    return result;
}

class BudgetTest : public testing::Test {
protected:
    void SetUp() override {
        add(level("misc", LevelKind::misc));
        add(level("preview_architecture", LevelKind::preview_architecture));
        add(level("preview_foundry", LevelKind::preview_foundry));
        add(level("foundry", LevelKind::foundry));
        add(level("arch", LevelKind::architecture));
        // Unlocks one kind that combinational levels refuse and one they accept, so "comb" and
        // "seq", which both require this level, differ by com_register_bit alone.
        add(level("registers", LevelKind::sequential, {}, {com_register_bit, com_and_bit}));
        add(level("comb", LevelKind::combinational, {"registers"}));
        add(level("seq", LevelKind::sequential, {"registers"}));
        // "a", "b" and "c" form a chain: "c" requires "b", which requires "a". "c" unlocks nothing
        // itself, so whatever its budget holds came from further up the chain.
        add(level("a", LevelKind::sequential, {}, {com_and_bit}));
        add(level("b", LevelKind::sequential, {"a"}, {com_xor_bit}));
        add(level("c", LevelKind::sequential, {"b"}));
    }
    // level_progress outlives the fixture. A "score" entry left completed would make the
    // preview_foundry budget 11 kinds instead of 6 in whichever test ran next.
    void TearDown() override { level_progress.clear(); }

    void add(const Level& entry) { levels_[entry.level_id] = entry; }

    // The defaults stand for ordinary play: no developer mode, inside the campaign, Verilog off.
    Budget budget(const std::string& level_id, const std::vector<std::string>& completed, bool dev = false,
                  bool in_campaign = true, bool verilog = false) const {
        return get_budget(level_id, completed, levels_, dev, in_campaign, verilog);
    }

    std::map<std::string, Level> levels_{};
};

TEST_F(BudgetTest, DeveloperModeWinsOverTheLevelsOwnBudgetButNotItsModifications) {
    // A reference into the map, so the edits here and after the first call reach get_budget
    // without adding the level again.
    Level& own = levels_["seq"];
    own.components_available = {{com_not_bit, 2}};
    // A count of 0 takes the kind out of the budget, while 3 overwrites the unlimited count of a
    // kind that is already there. That is why the size drops by one only.
    own.modify_component_budget = {{com_nand_bit, 0}, {com_xor_bit, 3}};
    Budget result = budget("seq", {}, true);
    EXPECT_EQ(result.size(), 103u);  // 104 placeable kinds, one removed
    EXPECT_EQ(budget_count(result, com_not_bit), UNLIMITED);
    EXPECT_EQ(budget_count(result, com_xor_bit), 3);
    EXPECT_FALSE(budget_count(result, com_nand_bit));
    EXPECT_FALSE(budget_count(result, com_custom));

    // Without developer mode or modifications, the level's own list is the whole budget.
    own.modify_component_budget.clear();
    EXPECT_EQ(budget("seq", {}), (Budget{{com_not_bit, 2}}));
}

TEST_F(BudgetTest, ReadOnlyLevelsOfferOnlyTheirExtras) {
    // A completed level with unlocks changes nothing here, because a misc level takes none of
    // them.
    EXPECT_EQ(budget("misc", {"registers"}), Budget{});
    EXPECT_EQ(budget("preview_architecture", {}),
              (Budget{{com_level_input_switched, 1}, {com_level_output_switched, 1}}));
    EXPECT_EQ(budget("preview_architecture", {}, false, true, true), (Budget{{com_level_input_switched, 1},
                                                                             {com_level_output_switched, 1},
                                                                             {com_verilog_input, UNLIMITED},
                                                                             {com_verilog_output, UNLIMITED}}));
    Budget factory_extras{{com_probe_wire_bit, UNLIMITED},   {com_probe_wire_word, UNLIMITED},
                          {com_probe_memory_bit, UNLIMITED}, {com_probe_memory_word, UNLIMITED},
                          {com_cc_input, UNLIMITED},         {com_cc_output, UNLIMITED}};
    EXPECT_EQ(budget("preview_foundry", {}), factory_extras);
    // Completing "score" adds five kinds to the six above, com_static_eval among them.
    level_progress["score"].completed = true;
    EXPECT_EQ(budget("preview_foundry", {}).size(), 11u);
    EXPECT_EQ(budget_count(budget("preview_foundry", {}), com_static_eval), UNLIMITED);
}

TEST_F(BudgetTest, CombinationalLevelsNeverUnlockStatefulKinds) {
    // "registers" unlocks both kinds, but com_register_bit is filtered out for the combinational
    // level.
    EXPECT_EQ(budget("comb", {"registers"}), (Budget{{com_and_bit, UNLIMITED}}));
    EXPECT_EQ(budget("seq", {"registers"}), (Budget{{com_register_bit, UNLIMITED}, {com_and_bit, UNLIMITED}}));
}

TEST_F(BudgetTest, UnlocksFollowOnlyCompletedPrerequisites) {
    EXPECT_EQ(budget("c", {"a", "b"}), (Budget{{com_xor_bit, UNLIMITED}, {com_and_bit, UNLIMITED}}));
    // "a" is completed but can be reached only through "b". The walk from "c" stops at the
    // uncompleted "b", so com_and_bit is not offered either.
    EXPECT_EQ(budget("c", {"a"}), Budget{});
    EXPECT_EQ(budget("c", {}), Budget{});
}

TEST_F(BudgetTest, TheFactoryAndArchitecturesDrawOnEveryCompletedLevel) {
    // This level has no prerequisites, so its kinds come straight from the completed list. An id
    // that the campaign lacks is skipped there instead of raising KeyError.
    Budget factory = budget("foundry", {"a", "unknown", "registers"});
    EXPECT_EQ(budget_count(factory, com_and_bit), UNLIMITED);
    EXPECT_EQ(budget_count(factory, com_register_bit), UNLIMITED);
    EXPECT_EQ(budget_count(factory, com_cc_input), UNLIMITED);
    EXPECT_FALSE(budget_count(factory, com_static_value));
    EXPECT_FALSE(budget_count(factory, com_xor_bit));

    // "b" counts although its own prerequisite "a" is not completed, since no chain is walked for
    // this kind of level. The switched input and output follow the unlocks, one of each.
    Budget architecture = budget("arch", {"b", "registers"});
    EXPECT_EQ(architecture, (Budget{{com_xor_bit, UNLIMITED},
                                    {com_register_bit, UNLIMITED},
                                    {com_and_bit, UNLIMITED},
                                    {com_level_input_switched, 1},
                                    {com_level_output_switched, 1}}));
}

TEST_F(BudgetTest, OutsideTheCampaignEveryFreelyPlacedKindIsUnlimited) {
    // The same level gets an empty budget inside the campaign, so the 81 kinds come from the
    // in_campaign flag.
    Budget result = budget("misc", {}, false, false);
    EXPECT_EQ(result.size(), 81u);
    EXPECT_TRUE(std::all_of(result.begin(), result.end(), [](const auto& e) { return e.second == UNLIMITED; }));
    for (ComponentKind never : {com_custom, com_cc_input, com_static_value, com_verilog_input, com_level_input_1_pin,
                                com_level_output_word}) {
        EXPECT_FALSE(budget_count(result, never)) << to_text(never);
    }
}

TEST_F(BudgetTest, ModificationsApplyLast) {
    // The unlocks give com_register_bit and com_and_bit without limit. The modifications then
    // remove the second, cap the first at 3 and add com_xor_bit, which no completed level
    // unlocked.
    levels_["seq"].modify_component_budget = {{com_and_bit, 0}, {com_register_bit, 3}, {com_xor_bit, UNLIMITED}};
    EXPECT_EQ(budget("seq", {"registers"}), (Budget{{com_register_bit, 3}, {com_xor_bit, UNLIMITED}}));
}

TEST_F(BudgetTest, LevelsTheCampaignLacksAreKeyErrors) {
    EXPECT_THROW(budget("nowhere", {}), KeyError);
    add(level("haunted", LevelKind::sequential, {"ghost"}));
    // The missing prerequisite is looked up only once it is listed as completed. With nothing
    // completed, the same level simply has an empty budget.
    EXPECT_THROW(budget("haunted", {"ghost"}), KeyError);
    EXPECT_EQ(budget("haunted", {}), Budget{});
}

TEST_F(BudgetTest, ScoresUnlockWithTheLevelScore) {
    EXPECT_FALSE(is_score_unlocked());
    // Three states are told apart: no entry, an entry that is not completed, and a completed one.
    // Only the last unlocks scores.
    level_progress["score"].completed = false;
    EXPECT_FALSE(is_score_unlocked());
    level_progress["score"].completed = true;
    EXPECT_TRUE(is_score_unlocked());
}

TEST(BudgetMap, SettingAPresentKindKeepsItsPlace) {
    Budget budget{};
    budget_set(budget, com_xor_bit, 1);
    budget_set(budget, com_and_bit, 2);
    // Replaces the count 1 instead of appending a second com_xor_bit entry, so the budget still
    // has two entries.
    budget_set(budget, com_xor_bit, UNLIMITED);
    EXPECT_EQ(budget, (Budget{{com_xor_bit, UNLIMITED}, {com_and_bit, 2}}));
    budget_remove(budget, com_xor_bit);
    EXPECT_EQ(budget, (Budget{{com_and_bit, 2}}));
    EXPECT_FALSE(budget_count(budget, com_xor_bit));
}

}  // namespace
}  // namespace korvella
