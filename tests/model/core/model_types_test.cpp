/*
 * Pins down the basic vocabulary of the model: the numbers behind component kinds, the arithmetic
 * on permanent ids, queries on components and the default tables. Numbers and table sizes are
 * written out, so adding an entry to a default table fails a test until the expected size is
 * changed with it.
 */
#include "model/core/model_types.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// Deleted kinds still hold their numbers, such as 66 and 124. Removing one would shift the kinds
// behind it, and com_custom would no longer be 78.
TEST(ComponentKind, NamesFollowTheStoredNumbers) {
    const struct {
        int number;
        const char* name;
    } cases[] = {{0, "com_none"},  {66, "com_deleted_16"},  {78, "com_custom"},
                 {118, "com_ram"}, {124, "com_deleted_15"}, {125, ""},
                 {255, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(to_text(static_cast<ComponentKind>(c.number)), c.name);
    }
}

TEST(ComponentKind, SmallEnumerationsHaveNames) {
    EXPECT_EQ(to_text(wck_bus), "wck_bus");
    EXPECT_EQ(to_text(static_cast<WireCompKind>(2)), "");
    EXPECT_EQ(to_text(cvk_explicit), "cvk_explicit");
    EXPECT_EQ(to_text(static_cast<CostVariantKind>(3)), "");
    EXPECT_EQ(to_text(ini_persistent), "ini_persistent");
    EXPECT_EQ(to_text(static_cast<InitialDataKind>(6)), "");
}

// mix is an exclusive or: 6 is 110 and 3 is 011 in binary, which gives 101, or 5. Mixing with the
// same id a second time therefore restores the first. inverse does not undo mix; it changes the
// sign, and the smallest 64-bit number throws because its negative does not fit.
TEST(PermanentIdOps, ValidityMixAndInverse) {
    EXPECT_FALSE(is_valid(NO_ID));
    EXPECT_TRUE(is_valid(id(-5)));
    EXPECT_EQ(mix(id(6), id(3)), id(5));
    EXPECT_EQ(mix(id(11), id(22), id(33)), mix(mix(id(11), id(22)), id(33)));
    EXPECT_EQ(mix(mix(id(123), id(456)), id(456)), id(123));
    EXPECT_EQ(inverse(id(7)), id(-7));
    EXPECT_THROW(inverse(id(std::numeric_limits<int64_t>::min())), OverflowError);
    EXPECT_EQ(to_text(id(-42)), "-42");
    EXPECT_EQ(get_value(id(9)), 9);
}

TEST(PermanentIdOps, NewIdsAreNonNegativeAndVary) {
    std::set<int64_t> seen;
    for (int i = 0; i < 100; ++i) {
        PermanentId drawn = new_permanent_id();
        EXPECT_GE(drawn.value, 0);
        seen.insert(drawn.value);
    }
    // The draws are random, so a few repeats among the 100 are tolerated.
    EXPECT_GT(seen.size(), 95u);
}

// Data counts as immutable only when is_immutable is set and the third setting is 0; either one
// alone is not enough.
TEST(ComponentQueries, GhostsAndImmutableData) {
    Component ghost;
    ghost.out_of_budget_ghost_kind = com_and_bit;
    EXPECT_TRUE(is_ghost(ghost));
    EXPECT_FALSE(is_ghost(Component{}));

    Component ram;
    ram.kind = com_ram;
    ram.settings = {0, 0, 0};
    EXPECT_FALSE(is_immutable_data(ram));
    ram.is_immutable = true;
    EXPECT_TRUE(is_immutable_data(ram));
    ram.settings = {0, 0, 1};
    EXPECT_FALSE(is_immutable_data(ram));
    ram.settings = {0, 0};
    EXPECT_TRUE(is_immutable_data(ram)) << "a missing flag reads as 0";
}

// The cost can be read only from an explicit variant. Another kind throws, and does not return the
// cost that was left at its default.
TEST(ComponentQueries, ExplicitCostOnlyForExplicitVariants) {
    EXPECT_EQ(get_explicit_cost(CostVariant{cvk_explicit, {3, 4}}), (Cost{3, 4}));
    try {
        get_explicit_cost(CostVariant{cvk_min_delay, {}});
        FAIL();
    } catch (const InternalError& error) {
        EXPECT_EQ(error.sentence, "field 'cost' is not accessible for type 'CostVariant' using 'kind = cvk_min_delay'");
    }
}

TEST(ComponentDefaults, SettingsAndMemorySizes) {
    EXPECT_EQ(COMPONENT_DEFAULT_SETTING.size(), 10u);
    EXPECT_EQ(COMPONENT_DEFAULT_SETTING.at(com_ram), (std::vector<uint64_t>{0, 0, 0}));
    EXPECT_EQ(COMPONENT_DEFAULT_SETTING.at(com_cc_input), (std::vector<uint64_t>{2}));
    EXPECT_EQ(COMPONENT_DEFAULT_SETTING.at(com_level_delay_gate), (std::vector<uint64_t>{0, 0}));
    // A kind without default settings is absent from the table, so at() would throw for it; test
    // with contains first.
    EXPECT_FALSE(COMPONENT_DEFAULT_SETTING.contains(com_add));
    EXPECT_EQ(MEMORY_COMPONENTS.size(), 1u);
    EXPECT_EQ(MEMORY_COMPONENTS.at(com_ram), 256);
}

// A new value has NO_ALLOC in both indexes until slots are assigned, so check for it before using
// either as an index.
TEST(ValueStructureDefaults, UnplacedValuesHaveNoSlots) {
    ValueStructure value;
    EXPECT_EQ(value.index, NO_ALLOC);
    EXPECT_EQ(value.replay_index, NO_ALLOC);
}

}  // namespace
}  // namespace korvella
