/*
 * Builds component menus from small budgets and compares the whole tree, as text, with what a
 * player would be offered. A test grants kinds to the loaded level, adds custom components or
 * changes the context, then calls build() and reads the result through menu_text and the lookup.
 * The menu is a snapshot, so everything that shapes it has to be set before build(). The tests
 * share the fixture's global campaign, which is set up afresh for them. The last test checks the
 * sort order directly, without a menu.
 */
#include "presenter/flows/component_menu/component_menu.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "presenter/flows/component_menu/menu_fixture.hpp"

namespace korvella::menu_test {
namespace {

// Listed in the reverse of the order the menu shows, so the expected texts also prove that entries
// are sorted and not taken in the order of the budget.
const Budget TEN_BIT_KINDS = {
    {com_switch_bit, -1}, {com_on, -1},       {com_off, -1},    {com_xnor_bit, -1}, {com_xor_bit, -1},
    {com_nor_bit, -1},    {com_nand_bit, -1}, {com_or_bit, -1}, {com_and_bit, -1},  {com_not_bit, -1},
};

void collect_entries(const std::vector<ComponentMenuNodeRef>& nodes, std::set<ComponentMenuNode*>& entries) {
    for (const ComponentMenuNodeRef& node : nodes) {
        // Folders are walked but not collected, because the lookup has no key for them.
        if (node->kind == ComponentMenuNodeKind::folder)
            collect_entries(node->nodes, entries);
        else
            entries.insert(node.get());
    }
}

// Every entry of the tree is in the lookup under its own key, and the lookup holds nothing else.
void expect_lookup_matches_tree(const ComponentMenu& menu) {
    std::set<ComponentMenuNode*> in_tree{};
    collect_entries(menu.roots, in_tree);
    std::set<ComponentMenuNode*> in_lookup{};
    for (const auto& [key, node] : menu.lookup) {
        in_lookup.insert(node.get());
        if (node->kind == ComponentMenuNodeKind::custom) {
            EXPECT_EQ(key, (ComponentMenuKey{com_custom, node->custom_id}));
        } else {
            EXPECT_EQ(key, (ComponentMenuKey{node->component_kind, 0}));
        }
    }
    // The sets hold node addresses, so the lookup must share its nodes with the tree. Equal copies
    // would fail, and a use counted on one would not show on the other.
    EXPECT_EQ(in_tree, in_lookup);
}

struct FlatCase {
    size_t kinds;
    bool flat;
    const char* text;
};

const FlatCase FLAT_CASES[] = {
    {9, true,
     "com_not_bit\ncom_and_bit\ncom_or_bit\ncom_nand_bit\ncom_nor_bit\ncom_xor_bit\ncom_xnor_bit\ncom_off\ncom_on\n"},
    {10, false,
     "Bit/ setting_hk_menu_bit\n"
     "  Logic/ setting_hk_menu_bit_logic\n"
     "    com_not_bit\n    com_and_bit\n    com_or_bit\n    com_nand_bit\n    com_nor_bit\n    com_xor_bit\n"
     "    com_xnor_bit\n"
     "  com_off\n  com_on\n  com_switch_bit\n"
     "Custom/ setting_hk_menu_custom\n"},
};

TEST_F(MenuTest, NineEntriesMakeAFlatListAndTenATree) {
    for (const FlatCase& c : FLAT_CASES) {
        SCOPED_TRACE(c.kinds);
        // Takes the last c.kinds elements: for 9 the range starts at index 1 and leaves out
        // com_switch_bit, for 10 it starts at index 0.
        grant(Budget(TEN_BIT_KINDS.end() - static_cast<ptrdiff_t>(c.kinds), TEN_BIT_KINDS.end()));
        ComponentMenu menu = build();
        EXPECT_EQ(menu.is_flat, c.flat);
        EXPECT_EQ(menu_text(menu), c.text);
        EXPECT_EQ(menu.lookup.size(), c.kinds);
        expect_lookup_matches_tree(menu);
    }
}

TEST_F(MenuTest, BuiltInEntriesCarryTheirBudgetAndHotkeyKey) {
    grant({{com_and_bit, 3}, {com_or_bit, -1}});
    ComponentMenu menu = build();
    const ComponentMenuNode& entry = *menu.lookup.at({com_and_bit, 0});
    EXPECT_EQ(entry.hotkey_setting, setting_hk_menu_com_and_bit);
    EXPECT_EQ(get_not_custom_budget(entry), 3);
    EXPECT_EQ(get_not_custom_uses(entry), 0);
    // An unlimited budget is passed on as -1 and not turned into a large number.
    EXPECT_EQ(get_not_custom_budget(*menu.lookup.at({com_or_bit, 0})), -1);
}

// Ten kinds are granted because nine or fewer would give a flat list without folders. Dev shows up
// although dev_mode is off, since two of its kinds are in the budget, while Custom is listed with
// nothing in it.
TEST_F(MenuTest, ATreeShowsCustomBetweenTheBuiltInCategoriesAndDevEvenWhenEmpty) {
    grant({{com_level_gate, -1},
           {com_add, 2},
           {com_and_bit, -1},
           {com_level_input_1_pin, -1},
           {com_off, -1},
           {com_on, -1},
           {com_xor_bit, -1},
           {com_not_word, -1},
           {com_mul, -1},
           {com_register_bit, -1}});
    ComponentMenu menu = build();
    EXPECT_EQ(menu_text(menu),
              "Bit/ setting_hk_menu_bit\n"
              "  Logic/ setting_hk_menu_bit_logic\n    com_and_bit\n    com_xor_bit\n"
              "  com_off\n  com_on\n  com_register_bit\n"
              "Word/ setting_hk_menu_word\n"
              "  Logic/ setting_hk_menu_word_logic\n    com_not_word\n"
              "  Math/ setting_hk_menu_word_math\n    com_add\n    com_mul\n"
              "Custom/ setting_hk_menu_custom\n"
              "Dev/ setting_hk_menu_dev\n"
              "  Inputs/ setting_hk_menu_dev_inputs\n    com_level_input_1_pin\n"
              "  com_level_gate\n");
    expect_lookup_matches_tree(menu);
}

TEST_F(MenuTest, TheWholeCatalogueSortsSubFoldersFirstThenEntriesByRank) {
    // Nothing is granted here: dev mode alone brings in the whole catalogue.
    dev_mode = true;
    ComponentMenu menu = build();
    std::vector<std::string> roots{};
    for (const ComponentMenuNodeRef& root : menu.roots) roots.push_back(get_name(*root));
    EXPECT_EQ(roots, (std::vector<std::string>{"Bit", "Word", "Misc", "IO", "Custom", "Dev"}));
    std::string bit{};
    append_menu_text(bit, {menu.roots.front()}, 0);
    EXPECT_EQ(bit.substr(0, bit.find("  Logic/")),
              "Bit/ setting_hk_menu_bit\n"
              "  Multi/ setting_hk_menu_bit_multi\n"
              "    com_splitter_bit_8\n    com_splitter_bit_4\n"
              "    com_splitter_bit_2\n    com_maker_bit_8\n"
              "    com_maker_bit_4\n    com_maker_bit_2\n");
    // Finds the first entry directly under Bit. Entries of sub-folders have four blanks after the
    // line break, so the pattern with two blanks followed by "com_" skips them, and the rest of
    // the text must be Bit's own entries in rank order.
    EXPECT_EQ(bit.substr(bit.find("\n  com_")),
              "\n  com_off\n  com_on\n  com_switch_bit\n  com_full_adder\n"
              "  com_decoder_1\n  com_decoder_2\n  com_decoder_3\n"
              "  com_register_bit\n  com_delay_line_bit\n");
    expect_lookup_matches_tree(menu);
}

TEST_F(MenuTest, AKindWithoutCategoriesIsNeverOffered) {
    // The port is granted without limit, yet has no category path to be placed under, so it is
    // missing from both the tree and the lookup.
    grant({{com_pipelined_load_port, -1}, {com_and_bit, -1}});
    ComponentMenu menu = build();
    EXPECT_EQ(menu_text(menu), "com_and_bit\n");
    EXPECT_FALSE(menu.lookup.contains({com_pipelined_load_port, 0}));
}

TEST_F(MenuTest, ARacerQuestionDropsItsGatesFromTheMenuAndTheClipboard) {
    grant({{com_and_bit, -1}, {com_or_bit, -1}, {com_nand_bit, -1}, {com_xor_bit, -1}});
    context.board.racer.gates = {0};  // the question: and gates
    for (ComponentKind kind : {com_and_bit, com_or_bit, com_nand_bit, com_xor_bit}) {
        context.clipboard.components.push_back(Component{.kind = kind});
    }
    // Building the menu also edits the clipboard in the context, so the clipboard has to be filled
    // first.
    ComponentMenu menu = build();
    EXPECT_EQ(menu_text(menu), "com_or_bit\ncom_xor_bit\n");
    std::vector<ComponentKind> kept{};
    for (const Component& component : context.clipboard.components) kept.push_back(component.kind);
    // From and, or, nand, xor: removing "and" moves xor into slot 0, which leaves xor, or, nand.
    // Then nand goes as the last element. An erase that kept the order would give or, xor.
    EXPECT_EQ(kept, (std::vector<ComponentKind>{com_xor_bit, com_or_bit}));  // each gap takes the last element
}

TEST_F(MenuTest, CustomComponentsLieInFoldersOfTheirPathInsideCustom) {
    grant({{com_and_bit, -1}});
    int64_t leaf = add_custom("adder");
    int64_t nested = add_custom("a/b/c");
    int64_t beside = add_custom("a/d");
    ComponentMenu menu = build();
    // Four entries are well below the limit of nine, but custom components need their folders, so
    // their presence rules out the flat list.
    EXPECT_FALSE(menu.is_flat);
    EXPECT_EQ(menu_text(menu),
              "Bit/ setting_hk_menu_bit\n"
              "  Logic/ setting_hk_menu_bit_logic\n    com_and_bit\n"
              "Custom/ setting_hk_menu_custom\n"
              "  a/* setting_hk_menu_custom_internal\n"
              "    b/* setting_hk_menu_custom_internal\n"
              "      #" +
                  std::to_string(nested) +
                  "\n"
                  "    #" +
                  std::to_string(beside) +
                  "\n"
                  "  #" +
                  std::to_string(leaf) + "\n");
    const ComponentMenuNode& entry = *menu.lookup.at({com_custom, nested});
    EXPECT_EQ(entry.hotkey_setting, setting_last_save_update);
    // A freshly built entry starts at 0 copies. The real number comes from the recount that
    // reload_component_menu runs when asked to, not from get_component_menu.
    EXPECT_EQ(get_custom_budget(entry), 0);
    expect_lookup_matches_tree(menu);
}

TEST_F(MenuTest, HiddenComponentsOfTheLevelSolutionShowOnlyWithItsPages) {
    grant({{com_and_bit, -1}});
    int64_t hint = add_custom("hint_adder");
    change_custom(hint, [](Prototype& prototype) {
        prototype.custom_flags[CUSTOM_FLAG_IN_MENU] = false;
        prototype.custom_text = campaign_name + "/level/hint_custom/hint_adder/";
    });
    // The menu is built anew for both checks, because a menu built earlier would not see the panel
    // change. The component's folder lies under the loaded level's own hint_custom path, which is
    // what lets the solution page bring it in.
    EXPECT_FALSE(build().lookup.contains({com_custom, hint}));
    context.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
    EXPECT_TRUE(build().lookup.contains({com_custom, hint}));
}

struct CompareCase {
    ComponentKind a;
    ComponentKind b;
    int sign;
};

const CompareCase COMPARE_CASES[] = {
    {com_and_bit, com_off, -1},             // Bit/Logic before Bit's own entries
    {com_splitter_bit_8, com_and_bit, -1},  // Bit/Multi before Bit/Logic: Multi ranks first
    {com_off, com_on, -1},                  // same path: menu_order 0 before 1
    {com_not_word, com_and_bit, 1},         // Word after Bit
    {com_level_gate, com_off, 1},           // Dev after Bit
    {com_and_bit, com_and_bit, 0},
};

TEST(CompareMenuComponents, OrdersByCategoryPathThenRank) {
    for (const CompareCase& c : COMPARE_CASES) {
        SCOPED_TRACE(to_text(c.a) + " " + to_text(c.b));
        // The second members differ on purpose: they must not affect the order, so com_and_bit
        // with -1 and com_and_bit with 5 still compare as equal.
        int64_t result = compare_menu_components({c.a, -1}, {c.b, 5});
        // Reduces the result to -1, 0 or 1, because the size of the number is not part of the
        // contract. A result of 7 gives 1 - 0 = 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

}  // namespace
}  // namespace korvella::menu_test
