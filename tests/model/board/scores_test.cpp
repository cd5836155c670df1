/*
 * Component costs are pairs of gates and delay. These tests check how a CostStore keeps the
 * undominated pairs of a kind, how get_cost picks one and scales it to a word size, and how gates
 * add up over a circuit and into a level score. The frontiers lie one after another in a single
 * buffer, in order of kind, so a change to one moves the segments behind it. Most tests fill a
 * store of their own; the last one works on the shared store and has to empty what it added.
 */
#include "model/board/scores.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::CustomPrototypeTest;
using Costs = std::vector<Cost>;

// Sets the declared and the computed word size to the same value, so a test does not depend on
// which of the two the cost code reads.
Component sized(ComponentKind kind, int64_t word_bits) {
    Component component{};
    component.kind = kind;
    component.word_size = bits(word_bits);
    component.computed_word_size = bits(word_bits);
    return component;
}

TEST(CostFrontier, InsertionKeepsOnlyUndominatedCostsInOrder) {
    struct Step {
        Cost cost;
        Costs after;
    };
    // The steps build on one another, with gates rising and delay falling along the list. (11, 6)
    // is dropped because (10, 5) is better in both, and (13, 3) because (12, 3) has equal delay
    // and fewer gates. (8, 2) beats all four entries and replaces them.
    const Step steps[] = {
        {{10, 5}, {{10, 5}}},
        {{12, 3}, {{10, 5}, {12, 3}}},
        {{11, 4}, {{10, 5}, {11, 4}, {12, 3}}},
        {{11, 6}, {{10, 5}, {11, 4}, {12, 3}}},
        {{9, 7}, {{9, 7}, {10, 5}, {11, 4}, {12, 3}}},
        {{13, 3}, {{9, 7}, {10, 5}, {11, 4}, {12, 3}}},
        {{8, 2}, {{8, 2}}},
    };
    CostStore store{};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.cost.gate) + "," + std::to_string(step.cost.delay));
        insert_cost(store, com_add, step.cost);
        EXPECT_EQ(get_frontier(store, com_add), step.after);
    }
}

TEST(CostFrontier, TheInnerInsertionSaysWhereToInsert) {
    Costs frontier{{10, 5}, {12, 3}};
    EXPECT_EQ(insert_cost(frontier, {11, 6}), -1);  // dominated by (10, 5)
    EXPECT_EQ(insert_cost(frontier, {10, 5}), -1);  // a duplicate changes nothing
    EXPECT_EQ(frontier, (Costs{{10, 5}, {12, 3}}));
    EXPECT_EQ(insert_cost(frontier, {11, 4}), 1);
    // The answer 2 shows that the call before did not insert (11, 4) itself: with it in the list,
    // the place would be 3.
    EXPECT_EQ(insert_cost(frontier, {20, 1}), 2);
}

TEST(CostFrontier, AnEarlyKindMovesTheSegmentsOfLaterKinds) {
    CostStore store{};
    insert_cost(store, com_add, {100, 50});
    insert_cost(store, com_mul, {400, 200});
    insert_cost(store, com_not_bit, {1, 1});
    insert_cost(store, com_not_bit, {0, 2});
    // The two com_not_bit entries take places 0 and 1, which pushes com_add to 2 and com_mul to 3.
    // A later kind without entries, such as com_ram, starts at the end of the buffer, 4.
    EXPECT_EQ(store.component_costs[com_add].start, 2);
    EXPECT_EQ(store.component_costs[com_mul].start, 3);
    EXPECT_EQ(store.component_costs[com_ram].start, 4);
    EXPECT_EQ(get_frontier(store, com_add), (Costs{{100, 50}}));
    EXPECT_EQ(get_frontier(store, com_mul), (Costs{{400, 200}}));
    EXPECT_EQ(store.component_cost_buffer.size(), 4u);
}

TEST(CostFrontier, AddCostFeedsTheDerivedKindsAndSkipsIgnoredOnes) {
    CostStore store{};
    add_cost(store, com_xor_bit, {5, 3});
    add_cost(store, com_register_word, {100, 5});
    add_cost(store, com_and_word, {1, 1});
    // The word kind gets eight times the gates of the bit kind, 5 * 8 = 40, with the delay
    // unchanged. The register's cost is passed on as it is. Two costs for two kinds make the 4
    // entries counted below.
    EXPECT_EQ(get_frontier(store, com_xor_word), (Costs{{40, 3}}));
    EXPECT_EQ(get_frontier(store, com_register_word_config), (Costs{{100, 5}}));
    EXPECT_TRUE(get_frontier(store, com_and_word).empty());
    EXPECT_EQ(store.component_cost_buffer.size(), 4u);
}

TEST(CostFrontier, AnImportThatWouldOverflowTheStoreKeepsTheOldFrontier) {
    CostStore store{};
    // Fills the buffer up to two free places, owned by com_not_bit. The starts of the later kinds
    // must be moved to match, or their segments would overlap it.
    store.component_cost_buffer = Costs(COST_BUFFER_CAPACITY - 2, Cost{});
    store.component_costs[com_not_bit].length = COST_BUFFER_CAPACITY - 2;
    for (int kind = com_not_bit + 1; kind < COMPONENT_KIND_COUNT; ++kind) {
        store.component_costs[kind].start = COST_BUFFER_CAPACITY - 2;
    }
    insert_cost(store, com_add, {100, 50});
    std::string log = board_test::captured_log([&] {
        // com_add holds one entry, so replacing it with four would need two places more than the
        // capacity. The import is refused as a whole, not cut short.
        EXPECT_FALSE(import_costs(store, com_add, {{1, 9}, {2, 8}, {3, 7}, {4, 6}}));
    });
    EXPECT_EQ(get_frontier(store, com_add), (Costs{{100, 50}}));
    EXPECT_NE(log.find("Failed to import the score frontier of com_add"), std::string::npos);

    // Two entries in place of one fill the buffer exactly. They come out sorted by gates, and the
    // next insertion has no room left.
    EXPECT_TRUE(import_costs(store, com_add, {{3, 7}, {1, 9}}));
    EXPECT_EQ(get_frontier(store, com_add), (Costs{{1, 9}, {3, 7}}));
    EXPECT_THROW(insert_cost(store, com_mul, {1, 1}), IndexError);
    EXPECT_TRUE(import_costs(store, com_add, {}));
    EXPECT_TRUE(get_frontier(store, com_add).empty());
}

struct ScaleCase {
    ComponentKind kind;
    int64_t word_bits;
    Cost expected;
};

TEST(ComponentCost, DefaultsScaleWithTheWordSize) {
    // A register grows in step with its width, 120 gates at 8 bits and 30 at 2, while its delay
    // stays 6. com_equal takes 6 gates per bit plus 2, so 16 bits give 98, and its delay rises by
    // 1 from 8 to 16 bits but does not fall below 10 at 4.
    const ScaleCase cases[] = {
        {com_register_word, 8, {120, 6}}, {com_register_word, 16, {240, 6}},  {com_register_word, 32, {480, 6}},
        {com_register_word, 2, {30, 6}},  {com_add, 32, {400, 200}},          {com_equal, 8, {50, 10}},
        {com_equal, 16, {98, 11}},        {com_equal, 64, {386, 13}},         {com_equal, 4, {26, 10}},
        {com_mul, 32, {6400, 800}},       {com_lsl, 64, {2400, 26}},          {com_less_u, 16, {215, 36}},
        {com_switch_word, 32, {64, 1}},   {com_delay_line_word, 16, {80, 4}}, {com_and_bit, 1, {1, 1}},
    };
    CostStore store{};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(to_text(c.kind) + " at " + std::to_string(c.word_bits));
        EXPECT_EQ(get_cost(store, sized(c.kind, c.word_bits)), c.expected);
    }
}

TEST(ComponentCost, ComponentRulesComeBeforeTheKindFormulas) {
    CostStore store{};
    Component late = sized(com_register_word, 8);
    late.is_late_version = true;
    // A plain register of 8 bits costs 120 gates; the late version drops them and keeps the delay.
    EXPECT_EQ(get_cost(store, late), (Cost{0, 6}));

    Component port = sized(com_pipelined_load_port, 8);
    port.calculated_gate = 17;
    port.calculated_delay = 4;
    EXPECT_EQ(get_cost(store, port), (Cost{17, 4}));

    Component ram = sized(com_ram, 8);
    ram.buffer.size = Bytes{256};
    ram.settings = {0};
    // The first setting selects the formula: with 0 a byte costs 50 gates, 256 * 50 = 12800, and
    // with 1 it costs one gate. An empty settings list throws because that entry is read by index.
    EXPECT_EQ(get_cost(store, ram), (Cost{12800, 9}));
    ram.settings = {1, 3};
    EXPECT_EQ(get_cost(store, ram), (Cost{256, 32}));
    ram.settings = {};
    EXPECT_THROW(get_cost(store, ram), IndexError);
    ram.settings = {0};
    ram.buffer.size = Bytes{0};  // a memory that has not been built yet
    EXPECT_EQ(get_cost(store, ram), (Cost{0, 6}));
}

TEST(ComponentCost, TheVariantPicksTheFrontierEntry) {
    CostStore store{};
    insert_cost(store, com_add, {10, 9});
    insert_cost(store, com_add, {20, 5});
    Component adder = sized(com_add, 32);
    // Without a variant the entry with the fewest gates is used, (10, 9), and 32 bits multiply
    // both numbers by 4.
    EXPECT_EQ(get_cost(store, adder), (Cost{40, 36}));
    adder.cost_variant = {cvk_min_delay, {}};
    EXPECT_EQ(get_cost(store, adder), (Cost{80, 20}));
    adder.cost_variant = {cvk_explicit, {15, 100}};
    // Neither (15, 100) nor (5, 5) is an entry of this frontier, and both give the entry with the
    // fewest gates.
    EXPECT_EQ(get_cost(store, adder), (Cost{40, 36}));
    adder.cost_variant = {cvk_explicit, {5, 5}};
    EXPECT_EQ(get_cost(store, adder), (Cost{40, 36}));
}

TEST(ComponentCost, SmallWordsPickTheLeastGatesAndNeverANegativeCount) {
    CostStore store{};
    insert_cost(store, com_register_word, {11, 9});
    insert_cost(store, com_register_word, {12, 8});
    // At 2 bits the bases 11 and 12 scale to 5 and 0 gates: the frontier order no longer holds.
    EXPECT_EQ(get_cost(store, sized(com_register_word, 2)), (Cost{0, 8}));
    EXPECT_EQ(get_cost(store, sized(com_register_word, 1)), (Cost{0, 8}));
    // A scaled count below zero is raised to 0, so a small word cannot lower the total of a
    // circuit.
    EXPECT_EQ(get_gate_cost(com_register_word, bits(1), 12), 0);
    EXPECT_EQ(get_gate_cost(com_mul, bits(4), -400), 0);
}

TEST(ComponentCost, KindSets) {
    int fixed = 0;
    int ignored = 0;
    for (int kind = 0; kind < COMPONENT_KIND_COUNT; ++kind) {
        fixed += is_fixed_cost_kind(static_cast<ComponentKind>(kind));
        ignored += is_cost_ignored_kind(static_cast<ComponentKind>(kind));
    }
    // The totals pin the sets: 44 kinds are not fixed and 39 are ignored. A new kind with a scaled
    // cost changes the first number, so it has to be updated here.
    EXPECT_EQ(fixed, COMPONENT_KIND_COUNT - 44);
    EXPECT_EQ(ignored, 39);
    EXPECT_TRUE(is_free_component_type(com_custom));
    EXPECT_TRUE(is_free_component_type(com_off));
    EXPECT_FALSE(is_free_component_type(com_and_bit));
}

TEST(ComponentCost, FixedKindsIgnoreTheirFrontier) {
    CostStore store{};
    insert_cost(store, com_and_bit, {0, 0});
    // The stored (0, 0) would be cheaper, but a fixed kind does not look at its frontier.
    EXPECT_EQ(get_cost(store, sized(com_and_bit, 1)), (Cost{1, 1}));
}

TEST(LevelScore, IsTheProductSaturatedAtTheLargestValue) {
    const int64_t max = std::numeric_limits<int64_t>::max();
    // A negative gate score yields the worst score. A third factor of 0 counts as 1, so 10 * 5
    // stays 50, and 2^40 * 2^30 = 2^70 does not fit and is capped.
    EXPECT_EQ(get_level_score(-1, 5, 3), max);
    EXPECT_EQ(get_level_score(10, 5, 0), 50);
    EXPECT_EQ(get_level_score(10, 5, 3), 150);
    EXPECT_EQ(get_level_score(int64_t{1} << 40, int64_t{1} << 30, 1), max);
}

class CircuitGates : public CustomPrototypeTest {};

TEST_F(CircuitGates, CustomComponentsCountTheirPartsAndNeverThemselves) {
    int64_t inner = fresh_id();
    int64_t looped = fresh_id();
    Prototype inner_prototype{};
    inner_prototype.schematic = board_test::schematic_of({sized(com_and_bit, 1), sized(com_not_word, 8)});
    inner_prototype.custom_gate_total = 1000;
    custom_prototypes_set(inner, inner_prototype);
    Prototype looped_prototype{};
    looped_prototype.schematic = board_test::schematic_of({board_test::custom_part(looped, {}), sized(com_and_bit, 1)});
    custom_prototypes_set(looped, looped_prototype);

    std::vector<Component> circuit{board_test::custom_part(inner, {}), board_test::custom_part(inner, {}),
                                   sized(com_and_bit, 1)};
    // One inner part holds 1 + 8 = 9 gates, so two of them and the loose gate make 19. The stored
    // total of 1000 is not used for this sum, but get_cost does return it for a single part.
    // Passing true leaves the custom parts out.
    EXPECT_EQ(get_gate_cost(circuit, false), 19);
    EXPECT_EQ(get_gate_cost(circuit, true), 1);
    EXPECT_EQ(get_cost(circuit[0]).gate, 1000);
    // The part contains itself. The inner occurrence adds nothing, which ends the recursion and
    // leaves the one com_and_bit.
    EXPECT_EQ(get_gate_cost(std::vector<Component>{board_test::custom_part(looped, {})}, false), 1);
}

TEST_F(CircuitGates, ReadersKeepTheSnapshotTheyTook) {
    std::shared_ptr<const CostStore> before = cost_store_snapshot();
    add_cost(com_add, {90, 40});
    // add_cost without a store argument changes the shared store, yet the snapshot taken before
    // still shows no entry.
    EXPECT_TRUE(get_frontier(*before, com_add).empty());
    EXPECT_EQ(get_cost(sized(com_add, 8)), (Cost{90, 40}));
    // An empty import removes the frontier, so the default cost applies again and the shared store
    // is left without the added entry.
    import_costs(com_add, {});
    EXPECT_EQ(get_cost(sized(com_add, 8)), (Cost{100, 50}));
}

}  // namespace
}  // namespace korvella
