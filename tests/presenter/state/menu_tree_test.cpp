/*
 * Checks the component menu, a tree of shared nodes whose kind decides which fields may be read,
 * and the walk through its folders along a path of indexes. Reading a field that the kind lacks
 * raises an internal fault, which fault_sentence turns into text to compare.
 */
#include "presenter/state/menu_tree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/state/fault_sentence.hpp"

namespace korvella {
namespace {

using context_test::fault_sentence;

TEST(ComponentMenuNode, AFieldOfAnotherKindIsAFault) {
    ComponentMenuNodeRef builtin = make_not_custom_node(setting_hk_menu_com_and_bit, com_and_bit, 3);
    ComponentMenuNodeRef custom = make_custom_node(42);
    ComponentMenuNodeRef folder = make_folder_node(setting_hk_menu_bit, "Bit", false);
    EXPECT_EQ(get_component_kind(*builtin), com_and_bit);
    EXPECT_EQ(get_custom_id(*custom), 42);
    EXPECT_EQ(get_name(*folder), "Bit");
    // The sentence names both the field asked for and the kind the node really has.
    EXPECT_EQ(fault_sentence([&] { get_custom_budget(*builtin); }),
              "field 'custom_budget' is not accessible for type 'ComponentMenuNode' using 'kind = not_custom'");
    EXPECT_EQ(fault_sentence([&] { get_nodes(*custom); }),
              "field 'nodes' is not accessible for type 'ComponentMenuNode' using 'kind = custom'");
    EXPECT_EQ(fault_sentence([&] { get_not_custom_uses(*folder); }),
              "field 'not_custom_uses' is not accessible for type 'ComponentMenuNode' using 'kind = folder'");
}

TEST(ComponentMenuNode, TheTreeAndTheLookupShareNodes) {
    ComponentMenu menu{};
    ComponentMenuNodeRef entry = make_not_custom_node(setting_hk_menu_com_and_bit, com_and_bit, 3);
    menu.roots.push_back(entry);
    menu.lookup[{com_and_bit, 0}] = entry;
    // The accessor returns a reference, so this writes into the node itself. Tree and lookup must
    // hold the same node, or the count shown in the menu would go stale.
    get_not_custom_uses(*menu.lookup.at({com_and_bit, 0})) = 2;
    EXPECT_EQ(get_not_custom_uses(*menu.roots.front()), 2);
}

// roots: [Bit/ [Logic/ [and]], or]; Bit/Logic/and is at [0, 0, 0].
ComponentMenu small_menu() {
    // Built from the inside out; the nodes are held by reference, so bit refers to this very
    // folder.
    ComponentMenuNodeRef logic = make_folder_node(setting_hk_menu_bit_logic, "Logic", false);
    logic->nodes.push_back(make_not_custom_node(setting_hk_menu_com_and_bit, com_and_bit, -1));
    ComponentMenuNodeRef bit = make_folder_node(setting_hk_menu_bit, "Bit", false);
    bit->nodes.push_back(logic);
    ComponentMenu menu{};
    menu.roots = {bit, make_not_custom_node(setting_hk_menu_com_or_bit, com_or_bit, -1)};
    return menu;
}

struct WalkCase {
    // One index per level, beginning at the roots.
    std::vector<size_t> path;
    std::string folders;
};

const WalkCase WALK_CASES[] = {
    {{}, ""},
    {{0}, "Bit/"},
    {{0, 0}, "Bit/Logic/"},
    {{0, 0, 0}, "Bit/Logic/"},  // the last index names a component
    {{0, 5}, "Bit/"},           // past the folder's list, as after a rebuild
    {{1, 0}, ""},               // a component on the way
    {{7}, ""},
};

TEST(WalkMenuFolders, StopsAtTheFirstIndexThatNamesNoFolder) {
    ComponentMenu menu = small_menu();
    for (const WalkCase& c : WALK_CASES) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        // Holds just the folders passed through; a component or an index out of range ends the
        // walk without an error.
        std::vector<ComponentMenuNodeRef> folders = walk_menu_folders(menu, c.path);
        EXPECT_EQ(menu_path_text(folders), c.folders);
        // Compares addresses: entries_below must return the menu's own list, not a copy. With no
        // folder reached, as for {1, 0} or {7}, that is the list of roots.
        EXPECT_EQ(&entries_below(menu, folders), folders.empty() ? &menu.roots : &folders.back()->nodes);
    }
}

}  // namespace
}  // namespace korvella
