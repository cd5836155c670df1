/*
 * Checks which custom components a level offers and in what order. Components are added to the
 * prototype store, some are then changed to be hidden, broken or dependent on one another, and
 * offered() returns the ids that remain. What is left out depends on the level, its unavailable
 * kinds, the budget, the folder prefix and the component open on the board, which is
 * model.custom_id. Expected lists are in menu order and not in the order of creation.
 */
#include "presenter/flows/component_menu/offered_customs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/flows/component_menu/menu_fixture.hpp"

namespace korvella::menu_test {
namespace {

// A string of one zero byte. No component folder in these tests starts with it, so hidden
// components stay out unless a test passes a real prefix.
const std::string NO_PREFIX(1, '\0');

class OfferedCustomsTest : public MenuTest {
protected:
    std::vector<int64_t> offered(const std::string& level_id = "level", const Budget& budget = {},
                                 const std::string& prefix = NO_PREFIX) {
        return get_custom_budget(model, level_id, budget, prefix);
    }
};

// The level not_gate is refused by its id, since its kind is an ordinary one, while story is
// refused by its kind. An id that is not in the campaign throws and does not count as a refusal.
TEST_F(OfferedCustomsTest, NoneOnTheNotGateLevelOrOnMiscLevels) {
    add_custom("adder");
    add_level("not_gate", LevelKind::combinational);
    add_level("story", LevelKind::misc);
    EXPECT_TRUE(offered("not_gate").empty());
    EXPECT_TRUE(offered("story").empty());
    EXPECT_EQ(offered("level").size(), 1u);
    EXPECT_FALSE(is_custom_components_allowed("not_gate"));
    EXPECT_TRUE(is_custom_components_allowed("level"));
    EXPECT_THROW(is_custom_components_allowed("nowhere"), KeyError);
}

TEST_F(OfferedCustomsTest, UnavailableKindsHoldBackComponentsUnlessBudgetedOrFree) {
    int64_t uses_and = add_custom("uses_and", {{com_and_bit, 2}});
    int64_t uses_xor = add_custom("uses_xor", {{com_xor_bit, 1}});
    int64_t uses_input = add_custom("uses_input", {{com_cc_input, 1}, {com_cc_output, 1}});
    // On this level "and" holds back uses_and, the budget entry for xor lets uses_xor through, and
    // com_cc_input blocks nothing although it is listed. The foundry level ignores its list
    // altogether.
    campaign.levels["level"].unavailable_components = {com_and_bit, com_xor_bit, com_cc_input};
    add_level("foundry", LevelKind::foundry).unavailable_components = {com_and_bit, com_xor_bit};
    EXPECT_EQ(offered("level", {{com_xor_bit, 1}}), (std::vector<int64_t>{uses_input, uses_xor}));
    EXPECT_EQ(offered("foundry"), (std::vector<int64_t>{uses_and, uses_input, uses_xor}));
}

TEST_F(OfferedCustomsTest, BrokenDesignsAreNeverOffered) {
    int64_t empty = add_custom("empty");
    int64_t clash = add_custom("clash");
    int64_t sound = add_custom("sound");
    change_custom(empty, [](Prototype& prototype) { prototype.custom_flags[CUSTOM_FLAG_NO_BODY] = true; });
    change_custom(clash, [](Prototype& prototype) { prototype.custom_flags[CUSTOM_FLAG_DESIGN_ON_PIN] = true; });
    EXPECT_EQ(offered(), std::vector<int64_t>{sound});
}

TEST_F(OfferedCustomsTest, HiddenComponentsNeedTheFolderPrefix) {
    int64_t hint = add_custom("hint");
    int64_t other = add_custom("other");
    for (int64_t custom_id : {hint, other}) {
        change_custom(custom_id, [](Prototype& prototype) { prototype.custom_flags[CUSTOM_FLAG_IN_MENU] = false; });
    }
    change_custom(hint, [](Prototype& prototype) { prototype.custom_text = "campaign/level/hint_custom/hint/"; });
    EXPECT_TRUE(offered().empty());
    // The prefix brings in hint alone: other is hidden too, but lies in a different folder.
    EXPECT_EQ(offered("level", {}, "campaign/level/hint_custom"), std::vector<int64_t>{hint});
}

TEST_F(OfferedCustomsTest, TheOpenComponentAndEveryComponentUsingItAreHidden) {
    int64_t open = add_custom("open");
    int64_t user = add_custom("user", {}, {open});
    int64_t outer = add_custom("outer", {}, {user});
    int64_t apart = add_custom("apart");
    model.custom_id = open;
    EXPECT_EQ(offered(), std::vector<int64_t>{apart});
    // Dependence runs one way. The open component "user" contains "open", which may still be
    // placed in it, but "outer" contains "user" and would close a loop.
    model.custom_id = user;
    EXPECT_EQ(offered(), (std::vector<int64_t>{apart, open}));
    (void)outer;
}

// X uses A and B, and both use C: C is reached twice, which makes nobody dependent.
// X comes first in the store, so its check walks the whole diamond.
TEST_F(OfferedCustomsTest, ADiamondOfUsesIsOffered) {
    int64_t x = add_custom("x");
    int64_t a = add_custom("a");
    int64_t b = add_custom("b");
    int64_t c = add_custom("c");
    // The links are set afterwards because x has to be added before the ids of a and b exist.
    change_custom(x, [&](Prototype& prototype) { prototype.used_custom_ids = {a, b}; });
    change_custom(a, [&](Prototype& prototype) { prototype.used_custom_ids = {c}; });
    change_custom(b, [&](Prototype& prototype) { prototype.used_custom_ids = {c}; });
    EXPECT_EQ(offered(), (std::vector<int64_t>{a, b, c, x}));
    model.custom_id = c;
    // With c open, c is hidden as the open component itself, a and b because they use it, and x
    // because it reaches it through them.
    EXPECT_TRUE(offered().empty());
}

TEST_F(OfferedCustomsTest, AChainThatContainsItselfCountsAsDependent) {
    int64_t first = add_custom("first");
    int64_t second = add_custom("second", {}, {first});
    change_custom(first, [&](Prototype& prototype) { prototype.used_custom_ids = {second}; });
    int64_t apart = add_custom("apart");
    DependencyMemo memo{};
    // 77 is not part of the chain, so the answer can come only from the loop first, second, first.
    // The walk has to end there and not recurse forever.
    EXPECT_TRUE(is_depedent(memo, first, 77));
    EXPECT_EQ(memo, (DependencyMemo{{first, true}, {second, true}}));
    EXPECT_FALSE(is_depedent(memo, apart, 77));
    EXPECT_FALSE(is_depedent(memo, 999999, 77));  // not in the store
    // The answer for an unknown id is kept in the memo as well.
    EXPECT_EQ(memo.at(999999), false);
}

TEST_F(OfferedCustomsTest, DeeperPathsComeFirstThenNamesInByteOrder) {
    int64_t b = add_custom("b");
    int64_t a_z = add_custom("a/z");
    int64_t upper_a = add_custom("A");
    int64_t a = add_custom("a");
    int64_t a_b_c = add_custom("a/b/c");
    // Depth decides first: a/b/c has two folders, a/z has one. Among names of equal depth the byte
    // values count, so "A" (65) comes before "a" (97).
    EXPECT_EQ(offered(), (std::vector<int64_t>{a_b_c, a_z, upper_a, a, b}));
    EXPECT_EQ(compare_custom_components(a_z, a), -1);
    EXPECT_EQ(compare_custom_components(b, a), 1);
    EXPECT_EQ(compare_custom_components(a, a), 0);
}

}  // namespace
}  // namespace korvella::menu_test
