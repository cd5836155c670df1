// picker_fixture: a small component menu over the helpers' fixture (scratch settings store, editable board) whose hotkeys the tests choose:
//   [0] folder "Bit" (F): [0] not_gate (A, unlimited), [1] and_gate (A), [2] or_gate (U, budget 4, 6 uses)
//   [1] folder "Custom" (C): [0] custom folder "Exp" (E under "Custom/Exp"): [0] custom 500 (L, unlimited)
#pragma once

#include <string>
#include <vector>

#include "model/store/progress_store.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/state/menu_tree.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::picker_test {

inline constexpr int64_t CUSTOM_LEAF_ID = 500;

using Path = std::vector<size_t>;

class PickerTest : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        set_progress_int(setting_hk_menu_bit, 'F');
        set_progress_int(setting_hk_menu_custom, 'C');
        set_progress_int(setting_hk_menu_com_not_bit, 'A');
        set_progress_int(setting_hk_menu_com_and_bit, 'A');
        set_progress_int(setting_hk_menu_com_or_bit, 'U');
        set_custom_folder_key("Custom/Exp");
        set_progress_int_to_int(setting_hk_menu_custom_leaf, {{CUSTOM_LEAF_ID, 'L'}});
        make_tree("Custom");
    }

    // `custom_name`: the top-level folder of custom components as the language names it.
    void make_tree(const std::string& custom_name) {
        ComponentMenuNodeRef bit = make_folder_node(setting_hk_menu_bit, "Bit", false);
        bit->nodes.push_back(make_not_custom_node(setting_hk_menu_com_not_bit, com_not_bit, -1));
        bit->nodes.push_back(make_not_custom_node(setting_hk_menu_com_and_bit, com_and_bit, -1));
        ComponentMenuNodeRef used_up = make_not_custom_node(setting_hk_menu_com_or_bit, com_or_bit, 4);
        used_up->not_custom_uses = 6;  // three singles, then a custom component holding three
        bit->nodes.push_back(used_up);
        ComponentMenuNodeRef custom = make_folder_node(setting_hk_menu_custom, custom_name, false);
        ComponentMenuNodeRef exp = make_folder_node(setting_hk_menu_custom, "Exp", true);
        ComponentMenuNodeRef leaf = make_custom_node(CUSTOM_LEAF_ID);
        leaf->custom_budget = -1;
        exp->nodes.push_back(leaf);
        custom->nodes.push_back(exp);
        menu().menu.roots = {bit, custom};
    }

    void set_custom_folder_key(const std::string& key) {
        set_progress_string_to_int(setting_hk_menu_custom_internal, {{key, 'E'}});
    }

    ComponentMenuState& menu() { return presenter_ctx.board.component_menu; }
    Component& held() { return presenter_ctx.board.placing_component; }
};

}  // namespace korvella::picker_test
