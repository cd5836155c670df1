/*
 * Checks how components on the board use up the budgets of the level, and how many copies of a
 * custom component still fit. Tests put components straight into the schematic, then either reload
 * the menu or recount the budgets of the one already in the context, and read the numbers back
 * from the menu's nodes. A recount can also clear the component the player is holding. The last
 * test compares counts carried on from the journal with counts of the whole board, step by step
 * over a series of edits.
 */
#include "presenter/flows/component_menu/menu_budget.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "presenter/flows/component_menu/menu_fixture.hpp"

namespace korvella::menu_test {
namespace {

class MenuBudgetTest : public MenuTest {
protected:
    void place(ComponentKind kind, int64_t count = 1) {
        for (int64_t i = 0; i < count; ++i) model.schematic.components.push_back(Component{.kind = kind});
    }
    void place_custom(int64_t custom_id) {
        model.schematic.components.push_back(Component{.kind = com_custom, .custom_id = custom_id});
    }
    // Passing true makes the reload count the board too. With false the new menu starts with no
    // uses.
    void reload() { reload_component_menu(model, context, true); }

    // Throws when the kind has no entry in the menu, so a test has to grant a kind before asking
    // for it.
    const ComponentMenuNode& entry(ComponentKind kind) const {
        return *context.board.component_menu.menu.lookup.at({kind, 0});
    }
    int64_t uses(ComponentKind kind) const { return get_not_custom_uses(entry(kind)); }
    int64_t copies(int64_t custom_id) const {
        return get_custom_budget(*context.board.component_menu.menu.lookup.at({com_custom, custom_id}));
    }
};

TEST_F(MenuBudgetTest, UnlimitedAndZeroBudgetsCountNothing) {
    grant({{com_and_bit, -1}, {com_or_bit, 0}});
    int64_t with_and = add_custom("with_and", {{com_and_bit, 1}});
    int64_t with_or = add_custom("with_or", {{com_or_bit, 1}});
    place(com_and_bit, 3);
    place(com_or_bit, 2);
    reload();
    EXPECT_EQ(uses(com_and_bit), 0);
    EXPECT_EQ(uses(com_or_bit), 0);
    // A kind without a limit does not limit what contains it, hence -1, while one with a budget of
    // zero leaves room for no copy at all.
    EXPECT_EQ(copies(with_and), -1);
    EXPECT_EQ(copies(with_or), 0);
}

// A component is added, in board order, as long as the uses are still below the budget, and it is
// then added whole. Xor goes 1, 2, 3 and then to 6, as 3 is below 4 when the custom component
// comes up. For "or" the custom component comes first: 3, then 4, and the two singles left are not
// counted.
TEST_F(MenuBudgetTest, UsesStopAtTheBudgetExceptForTheLastCustomComponent) {
    grant({{com_and_bit, 5}, {com_xor_bit, 4}, {com_or_bit, 4}});
    int64_t three_xor = add_custom("three_xor", {{com_xor_bit, 3}});
    int64_t three_or = add_custom("three_or", {{com_or_bit, 3}});
    place(com_and_bit, 7);
    place(com_xor_bit, 3);
    place_custom(three_xor);
    place_custom(three_or);
    place(com_or_bit, 3);
    reload();
    EXPECT_EQ(uses(com_and_bit), 5);
    EXPECT_EQ(uses(com_xor_bit), 6);  // 3 singles, then the custom component's 3 past the budget
    EXPECT_EQ(uses(com_or_bit), 4);   // the custom component's 3, one single, then nothing more
}

struct CopiesCase {
    const char* name;
    int64_t budget;
    int64_t placed;
    std::map<ComponentKind, int64_t> inside;
    int64_t copies;
};

// The copies are the budget left divided by the count inside, rounded down, and the smallest
// result wins: (10 - 3) / 3 = 2, and for two kinds 10 / 2 = 5 against 4 / 1 = 4 gives 4. Interface
// kinds and zero counts set no limit, so -1 remains. A kind that was not granted, such as com_mul,
// allows none.
const CopiesCase COPIES_CASES[] = {
    {"7 left, 3 inside", 10, 3, {{com_and_bit, 3}}, 2},
    {"2 left, 3 inside", 5, 3, {{com_and_bit, 3}}, 0},
    {"used up", 3, 3, {{com_and_bit, 1}}, 0},
    {"the least kind decides", 10, 0, {{com_and_bit, 2}, {com_xor_bit, 1}}, 4},
    {"interface kinds only", 10, 0, {{com_cc_input, 2}, {com_cc_output, 1}, {com_static_value, 1}}, -1},
    {"a kind without an entry", 10, 0, {{com_and_bit, 1}, {com_mul, 1}}, 0},
    {"a zero count", 10, 0, {{com_and_bit, 0}}, -1},
};

TEST_F(MenuBudgetTest, CustomComponentsGetTheCopiesThatStillFit) {
    for (const CopiesCase& c : COPIES_CASES) {
        SCOPED_TRACE(c.name);
        grant({{com_and_bit, c.budget}, {com_xor_bit, 4}, {com_or_bit, -1}});
        // The rows share one model, so gates placed for an earlier row would otherwise use up this
        // row's budget.
        model.schematic.components.clear();
        place(com_and_bit, c.placed);
        int64_t custom_id = add_custom(c.name, c.inside);
        reload();
        EXPECT_EQ(copies(custom_id), c.copies);
    }
}

TEST_F(MenuBudgetTest, UsingUpAKindDropsAHeldComponentOfThatKind) {
    grant({{com_and_bit, 2}, {com_or_bit, 5}});
    place(com_and_bit, 1);
    reload();
    context.board.placing_component = Component{.kind = com_and_bit, .position = {4, 5}};
    // Cleared so that the Dynamic state checked further down must come from a recount and not from
    // the reload above.
    context.update_state = UpdateState{};
    reload_component_menu_budget(model, context);
    EXPECT_EQ(context.board.placing_component.kind, com_and_bit);  // one left

    place(com_and_bit, 1);
    reload_component_menu_budget(model, context);
    EXPECT_EQ(context.board.placing_component, Component{});
    EXPECT_EQ(context.update_state.kind, UpdateStateKind::Dynamic);
    EXPECT_TRUE(get_dynamic(context.update_state).to_move_clipboard);

    // The "and" gates are still used up at this point, but a held kind with budget left is not
    // affected by that.
    context.board.placing_component = Component{.kind = com_or_bit};
    reload_component_menu_budget(model, context);
    EXPECT_EQ(context.board.placing_component.kind, com_or_bit);
}

TEST_F(MenuBudgetTest, ACustomComponentUsingUpAKindDropsAnyHeldCustomComponent) {
    grant({{com_and_bit, 2}});
    int64_t pair = add_custom("pair", {{com_and_bit, 2}});
    int64_t other = add_custom("other");
    place_custom(pair);
    reload_component_menu(model, context, false);
    // The held component contains no gate at all and is dropped all the same: the placed pair used
    // up the "and" gates, and the decision goes by the kind com_custom, not by what the held one
    // contains.
    context.board.placing_component = Component{.kind = com_custom, .custom_id = other};
    reload_component_menu_budget(model, context);
    EXPECT_EQ(context.board.placing_component.kind, com_none);
}

TEST_F(MenuBudgetTest, AReloadReplacesTheMenuAndCountsOnlyWhenAsked) {
    grant({{com_and_bit, 2}});
    place(com_and_bit, 1);
    reload_component_menu(model, context, false);
    // This copy keeps the old nodes alive. They can then be read after the reload, and their
    // addresses cannot be given to new nodes, which would spoil the comparison of the two entries
    // below.
    const ComponentMenu first = context.board.component_menu.menu;
    EXPECT_EQ(uses(com_and_bit), 0);
    reload();
    EXPECT_EQ(uses(com_and_bit), 1);
    EXPECT_NE(context.board.component_menu.menu.lookup.at({com_and_bit, 0}), first.lookup.at({com_and_bit, 0}));
    EXPECT_EQ(get_not_custom_uses(*first.lookup.at({com_and_bit, 0})), 0);
}

// A slot written, or one added at the end, and named in the board's journal as the editing commands name it.
void write_slot(Schematic& schematic, size_t index, Component component) {
    // The index may be at most the current size. That value appends a blank slot first, and
    // anything larger would write past the end.
    if (index == schematic.components.size()) schematic.components.emplace_back();
    schematic.components[index] = std::move(component);
    note_component(schematic.journal, static_cast<int64_t>(index));
}

// A recount after edits that the board's journal names adds up only the named components, and gives the uses a
// count of the whole board in order gives; at a budget the order decides, and the board is counted in order.
TEST_F(MenuBudgetTest, ARecountFromTheJournalGivesTheUsesOfAWholeCount) {
    grant({{com_and_bit, 6}, {com_xor_bit, 5}, {com_or_bit, -1}});
    const int64_t two_xor = add_custom("two_xor", {{com_xor_bit, 2}, {com_and_bit, 1}});
    struct Edit {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the id of the custom
        // component is handed in as an argument.
        void (*run)(Schematic& schematic, int64_t two_xor);
    };
    // The edits build on one another and run on the same board, so their order and the slot
    // numbers in them belong together.
    const Edit edits[] = {
        {"a gate placed", [](Schematic& b, int64_t) { write_slot(b, b.components.size(), {.kind = com_and_bit}); }},
        {"a gate deleted", [](Schematic& b, int64_t) { write_slot(b, 2, {}); }},
        {"a gate turned into a custom component",
         [](Schematic& b, int64_t id) { write_slot(b, 3, {.kind = com_custom, .custom_id = id}); }},
        {"the last slot dropped beside a named edit",
         [](Schematic& b, int64_t) {
             b.components.pop_back();
             write_slot(b, 1, {.kind = com_xor_bit});
         }},
        {"a kind brought to its budget",
         [](Schematic& b, int64_t id) {
             write_slot(b, b.components.size(), {.kind = com_custom, .custom_id = id});
             write_slot(b, b.components.size(), {.kind = com_custom, .custom_id = id});
         }},
        {"a custom component deleted", [](Schematic& b, int64_t) { write_slot(b, b.components.size() - 1, {}); }},
    };
    // Fixes the slots the edits refer to: 0 is empty, 1 to 3 are "and" gates, 4 is the xor gate, 5
    // and 6 are "or" gates.
    model.schematic.components = {Component{}};
    place(com_and_bit, 3);
    place(com_xor_bit, 1);
    place(com_or_bit, 2);
    reload();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.run(model.schematic, two_xor);
        reload_component_menu_budget(model, context);
        // Read before the second recount, which overwrites the uses in the same nodes.
        const int64_t and_uses = uses(com_and_bit);
        const int64_t xor_uses = uses(com_xor_bit);
        const int64_t copies_left = copies(two_xor);
        const BoardUnits kept = context.board.component_menu.board_units;
        context.board.component_menu.board_units = BoardUnits{};  // a count of the whole board
        reload_component_menu_budget(model, context);
        EXPECT_EQ(and_uses, uses(com_and_bit));
        EXPECT_EQ(xor_uses, uses(com_xor_bit));
        EXPECT_EQ(copies_left, copies(two_xor));
        // Puts back the units carried on from the journal, so the next edit is again added to
        // them. Otherwise each step would start from a fresh whole count and errors could not
        // build up.
        context.board.component_menu.board_units = kept;
    }
    // In board order the xor uses go 1 (slot 1), 3 (custom in slot 3), 4 (slot 4), 6 (custom in
    // slot 7). Deleting the custom component in slot 8 changes nothing, as it came after the
    // budget was reached.
    EXPECT_EQ(uses(com_xor_bit), 6);  // past the budget of 5 by the last custom component counted
}

}  // namespace
}  // namespace korvella::menu_test
