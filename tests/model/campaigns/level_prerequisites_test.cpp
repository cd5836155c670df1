#include "model/campaigns/level_prerequisites.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/campaigns/campaign_fixture.hpp"

namespace korvella {
namespace {

using campaign_test::CampaignMap;
using Ids = std::vector<std::string>;

class LevelPrerequisites : public campaign_test::CampaignTest {
protected:
    // Every level gets a folder with "meta.txt" and a record, as campaign loading leaves them.
    Campaign levels_of(const Ids& ids) const {
        Campaign result{};
        for (const std::string& id : ids) {
            add_level(id);
            result.levels[id].level_id = id;
        }
        return result;
    }

    void run(Campaign& result, const CampaignMap& built) { run(result, order_campaign_map(built.map)); }
    void run(Campaign& result, const PreorderResult& ordered_map) {
        testing::internal::CaptureStdout();
        derive_level_relations(result, ordered_map, folder());
        log_text = testing::internal::GetCapturedStdout();
    }

    Campaign derive(const CampaignMap& built, const Ids& ids) {
        Campaign result = levels_of(ids);
        run(result, built);
        return result;
    }

    std::string log_text{};
};

// A → B straight, and C feeding B too through an AND gate (A on its first input).
TEST_F(LevelPrerequisites, GatesFeedingAGateAreItsPrerequisites) {
    CampaignMap built{};
    built.gate("a", {0, 0});
    built.gate("c", {0, 20});
    built.part(com_and_bit, {10, 10});
    built.gate("b", {20, 10});
    built.wire({{4, 0}, {9, 0}, {9, 9}});
    built.wire({{4, 20}, {9, 20}, {9, 11}});
    built.wire({{12, 10}, {16, 10}});
    built.gate("d", {0, 40});
    built.gate("e", {20, 40});
    built.wire({{4, 40}, {16, 40}});
    Campaign result = derive(built, {"a", "b", "c", "d", "e"});

    EXPECT_EQ(result.levels["b"].prerequisites, (Ids{"a", "c"}));
    EXPECT_EQ(result.levels["e"].prerequisites, (Ids{"d"}));
    EXPECT_EQ(result.levels["a"].prerequisites, Ids{});
    EXPECT_EQ(log_text, "");
}

TEST_F(LevelPrerequisites, AChainStopsAtTheNearestGate) {
    CampaignMap built{};
    built.gate("a", {0, 0});
    built.gate("b", {12, 0});
    built.gate("d", {24, 0}, com_level_delay_gate);
    built.wire({{4, 0}, {8, 0}});
    built.wire({{16, 0}, {20, 0}});
    Campaign result = derive(built, {"a", "b", "d"});
    EXPECT_EQ(result.levels["b"].prerequisites, Ids{"a"});
    EXPECT_EQ(result.levels["d"].prerequisites, Ids{"b"});
}

// Both inputs of an AND gate come from A: one entry per path.
TEST_F(LevelPrerequisites, TwoPathsFromOneGateGiveItTwice) {
    CampaignMap built{};
    built.gate("a", {0, 0});
    built.part(com_and_bit, {10, 0});
    built.gate("b", {20, 0});
    built.wire({{4, 0}, {4, -1}, {9, -1}});
    built.wire({{4, 0}, {4, 1}, {9, 1}});
    built.wire({{12, 0}, {16, 0}});
    Campaign result = derive(built, {"a", "b"});
    EXPECT_EQ(result.levels["b"].prerequisites, (Ids{"a", "a"}));
}

// A gate without a level folder, and one whose label has a "meta.txt" but names no level, are ordinary
// logic: the walk passes through both; only the second is logged, once.
TEST_F(LevelPrerequisites, GatesOfNoLevelArePassedThrough) {
    CampaignMap built{};
    built.gate("a", {0, 0});
    built.gate("no_folder", {12, 0});
    built.gate("group/inner", {24, 0});
    built.gate("b", {36, 0});
    built.wire({{4, 0}, {8, 0}});
    built.wire({{16, 0}, {20, 0}});
    built.wire({{28, 0}, {32, 0}});
    add_level("group/inner");
    Campaign result = derive(built, {"a", "b"});
    EXPECT_EQ(result.levels["b"].prerequisites, Ids{"a"});
    EXPECT_EQ(log_text, "Campaign map gate 'group/inner' names no level of the campaign\n");
    EXPECT_FALSE(result.levels.contains("no_folder"));
}

// One value slot per wire, set by hand: the ordering itself leaves the pins of a loop of plain logic
// unconnected (a circular dependency), but a walk must end whatever the map holds.
Component ordered_part(ComponentKind kind, const std::string& label, std::vector<int64_t> inputs,
                       std::vector<int64_t> outputs) {
    Component component{.kind = kind, .user_label = label};
    for (int64_t slot : inputs) component.inputs.push_back({.index = Allocation{slot, Bytes{1}, false}});
    for (int64_t slot : outputs) component.outputs.push_back({.index = Allocation{slot, Bytes{1}, false}});
    return component;
}

// A feeds an AND gate whose output feeds its own second input and B.
TEST_F(LevelPrerequisites, AMapLoopStopsTheWalkWithWhatItFound) {
    Campaign result = levels_of({"a", "b"});
    PreorderResult ordered{};
    ordered.components = {Component{}, ordered_part(com_level_gate, "a", {}, {10}),
                          ordered_part(com_and_bit, "", {10, 20}, {20}), ordered_part(com_level_gate, "b", {20}, {30})};
    run(result, ordered);
    EXPECT_EQ(log_text, "Campaign map walk stopped at a loop from level 'b'\n");
    const Ids& found = result.levels["b"].prerequisites;
    EXPECT_EQ(found.size(), 16u * 4u - 1u);  // one "a" per pass through the AND gate
    EXPECT_EQ(found, Ids(found.size(), "a"));
}

TEST_F(LevelPrerequisites, FoldersTheMapDoesNotUseAreReported) {
    CampaignMap built{};
    built.gate("a", {0, 0});
    Campaign result = levels_of({"a", "orphan", "sandbox", "main", "preview_foundry", "shared", "user"});
    result.levels["user"].shared_data_folder = campaign_name + "/shared";
    run(result, built);
    EXPECT_EQ(log_text, "Campaign folder level 'orphan' not used in main campaign\n"
                        "Campaign folder level 'user' not used in main campaign\n");
}

// L unlocks K; L needs P, P needs Q; S comes after L.
TEST_F(LevelPrerequisites, AnUnlockIsUnavailableBeforeItsLevelOnly) {
    Campaign result = levels_of({"l", "p", "q", "s"});
    result.levels["l"].prerequisites = {"p"};
    result.levels["p"].prerequisites = {"q"};
    result.levels["s"].prerequisites = {"l"};
    result.levels["l"].unlocks_components = {com_xor_bit, com_nor_bit};
    result.levels["q"].unlocks_components = {com_nor_word};
    run(result, CampaignMap{});

    const std::set<ComponentKind> both{com_xor_bit, com_nor_bit};
    EXPECT_EQ(result.levels["l"].unavailable_components, both);
    EXPECT_EQ(result.levels["p"].unavailable_components, both);
    EXPECT_EQ(result.levels["q"].unavailable_components, (std::set<ComponentKind>{com_nor_bit, com_xor_bit, com_nor_word}));
    EXPECT_EQ(result.levels["s"].unavailable_components, std::set<ComponentKind>{});
    EXPECT_EQ(result.component_unlock_level,
              (std::map<ComponentKind, std::string>{{com_xor_bit, "l"}, {com_nor_bit, "l"}, {com_nor_word, "q"}}));
}

// A listed level allows its list alone; a zero budget takes a kind away again.
TEST_F(LevelPrerequisites, ListedComponentsAndZeroBudgets) {
    Campaign result = levels_of({"listed", "later"});
    result.levels["later"].prerequisites = {"listed"};
    result.levels["later"].unlocks_components = {com_and_bit};
    result.levels["listed"].components_available = {{com_and_bit, 2}, {com_not_bit, -1}, {com_or_bit, 1}};
    result.levels["listed"].modify_component_budget = {{com_or_bit, 0}, {com_not_bit, 3}};
    result.levels["later"].modify_component_budget = {{com_xor_bit, 0}};
    run(result, CampaignMap{});

    const std::set<ComponentKind>& listed = result.levels["listed"].unavailable_components;
    EXPECT_EQ(listed.size(), size_t{COMPONENT_KIND_COUNT - 2});
    EXPECT_FALSE(listed.contains(com_and_bit));
    EXPECT_FALSE(listed.contains(com_not_bit));
    EXPECT_TRUE(listed.contains(com_or_bit));
    EXPECT_TRUE(listed.contains(com_none));
    EXPECT_EQ(result.levels["later"].unavailable_components, (std::set<ComponentKind>{com_and_bit, com_xor_bit}));
}

TEST_F(LevelPrerequisites, AKindUnlockedTwiceStopsStartUp) {
    Campaign result = levels_of({"first", "second"});
    result.levels["first"].unlocks_components = {com_xor_bit};
    result.levels["second"].unlocks_components = {com_xor_bit};
    const PreorderResult map = order_campaign_map(CampaignMap{}.map);
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH([&]() noexcept { derive_level_relations(result, map, folder()); }(),
                 "ERROR: component type com_xor_bit is unlocked twice, in both of these levels: 'second' 'first'");
}

TEST(UpdateSets, StopsAtLevelsThatHoldTheKindsAlready) {
    std::map<std::string, Level> levels{};
    levels["a"].prerequisites = {"b", "b"};
    levels["b"].prerequisites = {"a"};  // a cycle ends too
    levels["b"].unavailable_components = {com_or_bit};
    update_sets(levels, "a", {com_or_bit, com_and_bit});
    EXPECT_EQ(levels["a"].unavailable_components, (std::set<ComponentKind>{com_or_bit, com_and_bit}));
    EXPECT_EQ(levels["b"].unavailable_components, (std::set<ComponentKind>{com_or_bit, com_and_bit}));
    update_sets(levels, "a", {});
    EXPECT_THROW(update_sets(levels, "missing", {com_or_bit}), std::out_of_range);
}

}  // namespace
}  // namespace korvella
