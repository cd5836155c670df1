/*
 * Calls the menu logic straight on the fixture's state, without drawing a frame. Each test sets
 * the menu's paths or codes, runs one function, then reads back the open path, the codes left over
 * and the held component. The hotkey path is optional: once present, even empty, it marks a
 * sequence under way and keeps hovering from changing the open folders.
 */
#include "presenter/screens/board/component_picker/component_menu.hpp"

#include <gtest/gtest.h>

#include "presenter/screens/board/component_picker/picker_fixture.hpp"

namespace korvella::picker_test {
namespace {

using Sequence = std::vector<int64_t>;
class ResolverTest : public PickerTest {
protected:
    // Replaces the whole sequence instead of appending, so each call is resolved from the
    // top-level folders down, whatever an earlier call left.
    void type(const Sequence& codes) {
        menu().menu_hotkey_path = codes;
        resolve_menu_hotkeys(menu(), held(), presenter_ctx.update_state);
    }
};

TEST_F(ResolverTest, KeysWaitWhileAnEntryWasHovered) {
    // {0, 1} is the and_gate entry; as long as a hovered path is set, the codes stay queued and
    // nothing opens.
    menu().menu_hovered_path = {0, 1};
    type({'F', 'A'});
    EXPECT_EQ(menu().menu_hotkey_path, (Sequence{'F', 'A'}));
    EXPECT_EQ(held().kind, com_none);
    EXPECT_TRUE(menu().menu_open_path.empty());
}

TEST_F(ResolverTest, FolderThenLeafTakesTheFirstMatchAndStaysInTheFolder) {
    // Starts in the other folder, so ending at {0} proves that F replaced the open path and did
    // not extend it.
    menu().menu_open_path = {1};
    type({'F', 'A', 'U'});  // and_bit has A too, but not_bit comes first; U is dropped with the taking code
    EXPECT_EQ(held().kind, com_not_bit);
    EXPECT_EQ(menu().menu_open_path, (Path{0}));
    // The folder's code outlives the pick, so a further key can choose again from the same folder.
    EXPECT_EQ(menu().menu_hotkey_path, (Sequence{'F'}));
    EXPECT_TRUE(presenter_ctx.update_state.dynamic.to_update_selection_content);
}

TEST_F(ResolverTest, UnmatchedCodesAreDroppedSilently) {
    menu().menu_open_path = {1};
    type({'F', 'X'});
    EXPECT_EQ(menu().menu_open_path, (Path{0}));
    EXPECT_EQ(menu().menu_hotkey_path, (Sequence{'F'}));

    type({'X'});
    EXPECT_EQ(menu().menu_hotkey_path, Sequence{});  // present, empty
    EXPECT_EQ(menu().menu_open_path, (Path{0}));     // left as it was
    EXPECT_EQ(held().kind, com_none);
}

TEST_F(ResolverTest, UsedUpLeafIsConsumedWithoutPick) {
    type({'F', 'U'});  // budget 4, 6 uses: nothing remains
    EXPECT_EQ(held().kind, com_none);
    EXPECT_EQ(menu().menu_hotkey_path, (Sequence{'F'}));
    EXPECT_EQ(presenter_ctx.update_state, UpdateState{});
}

TEST_F(ResolverTest, CustomFolderKeyUsesTheTopFolderName) {
    // C leads to root 1, E is looked up under "Custom/Exp", the two folder names joined, and L
    // then finds custom 500.
    type({'C', 'E', 'L'});
    EXPECT_EQ(held().kind, com_custom);
    EXPECT_EQ(held().custom_id, CUSTOM_LEAF_ID);  // budget -1 is taken
    EXPECT_EQ(menu().menu_open_path, (Path{1, 0}));
    EXPECT_EQ(menu().menu_hotkey_path, (Sequence{'C', 'E'}));

    // In another language the top folder's translated name leads the key.
    held() = {};
    // Only the tree is renamed; the stored key still says "Custom/Exp", so E no longer matches
    // under "Eigene", and L finds nothing either.
    make_tree("Eigene");
    type({'C', 'E', 'L'});
    EXPECT_EQ(held().kind, com_none);
    EXPECT_EQ(menu().menu_hotkey_path, (Sequence{'C'}));
    set_custom_folder_key("Eigene/Exp");
    type({'C', 'E', 'L'});
    EXPECT_EQ(held().custom_id, CUSTOM_LEAF_ID);
}

TEST(RemainingCount, BudgetsAndUses) {
    struct Case {
        int64_t budget, uses, expected;
    };
    // Apart from the budget -1, the result is budget minus uses held between 0 and INT64_MAX. For
    // 4 and 6 the plain difference is -2, which becomes 0; INT64_MAX minus -5 would not fit and
    // stays at INT64_MAX.
    const Case cases[] = {
        {-1, 3, -1},                                         // unlimited whatever the uses
        {3, 3, 0},                                           // used up
        {4, 6, 0},                                           // more uses than budget: used up, not unlimited
        {12, 0, 12},                                         //
        {INT64_MAX, -5, INT64_MAX},                          // overflow clamps
        {0, INT64_MIN, INT64_MAX},                           //
    };
    for (const Case& c : cases) {
        ComponentMenuNodeRef node = make_not_custom_node(setting_hk_menu_com_not_bit, com_not_bit, c.budget);
        node->not_custom_uses = c.uses;
        EXPECT_EQ(remaining_count(*node), c.expected) << c.budget << " " << c.uses;
    }
}

TEST_F(PickerTest, HoverOpensFolderChainsOnlyWithoutASequence) {
    // The last index names a leaf, so the open path ends one step earlier, at {1, 0}. The pending
    // path is emptied once followed.
    menu().menu_hovered_path_next = {1, 0, 0};  // the custom leaf, two folders deep
    follow_menu_hover(menu());
    EXPECT_EQ(menu().menu_open_path, (Path{1, 0}));
    EXPECT_EQ(menu().menu_hovered_path, (Path{1, 0, 0}));
    EXPECT_TRUE(menu().menu_hovered_path_next.empty());

    menu().menu_hovered_path_next = {0};  // a top-level folder itself stays open
    follow_menu_hover(menu());
    EXPECT_EQ(menu().menu_open_path, (Path{0}));

    menu().menu_hovered_path_next = {7, 3};  // a path of an older menu: the walk stops at once
    follow_menu_hover(menu());
    EXPECT_TRUE(menu().menu_open_path.empty());

    menu().menu_open_path = {1};
    // An empty sequence blocks the opening just as a filled one does, yet the hovered path still
    // moves on.
    menu().menu_hotkey_path = Sequence{};
    menu().menu_hovered_path_next = {0, 2};
    follow_menu_hover(menu());
    EXPECT_EQ(menu().menu_open_path, (Path{1}));
    EXPECT_EQ(menu().menu_hovered_path, (Path{0, 2}));
}

TEST_F(PickerTest, ViewFollowsTheTreeShape) {
    EXPECT_EQ(choose_menu_view(menu().menu), mv_deep_tree);
    // Without Custom a single root remains, holding leaves only; is_flat then wins over that same
    // shape.
    menu().menu.roots.pop_back();
    EXPECT_EQ(choose_menu_view(menu().menu), mv_mini_tree);
    menu().menu.is_flat = true;
    EXPECT_EQ(choose_menu_view(menu().menu), mv_flat_list);
}

}  // namespace
}  // namespace korvella::picker_test
