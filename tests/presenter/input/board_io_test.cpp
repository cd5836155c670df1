/*
 * Each test calls handle_component_menu_hotkey directly, without the frame loop: it builds the
 * menu, seeds letters in the progress store, sets menu_hovered_path, passes the current and the
 * previous key combination, then reads the store back. A hovered path is an index into the menu's
 * roots followed by an index into each list below, so it is valid just for the menu it was taken
 * from. A press that assigns or removes a letter returns true. The tests also pin who counts as a
 * sibling, since a sibling that held the new letter receives the entry's old one.
 */
#include "presenter/input/board_io.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/input/hotkey_fixture.hpp"

namespace korvella::menu_test {
namespace {

class AssigningTest : public HotkeyTest {
protected:
    // One frame in which the letter goes down with Shift held over the entry at `hovered`.
    bool press(std::vector<size_t> hovered, std::vector<ImGuiKey> letters, uint16_t gui_flags = BOARD_FOCUSED) {
        // Set before the call, which takes its target from the menu state and not from an
        // argument.
        menu().menu_hovered_path = std::move(hovered);
        // The previous combination is Shift alone, so the letters count as newly pressed. Two
        // calls with the same letter are therefore two presses, with no release frame between
        // them.
        return handle_component_menu_hotkey(menu(), {shift_and(std::move(letters)), shift_and({})}, gui_flags);
    }

    // The index of an entry in the Bit folder.
    size_t in_bit(ComponentKind kind) {
        // Looks through the direct children of Bit, not its sub-folders, so {BIT_FOLDER, result}
        // is a complete hovered path. Needs a built menu.
        const std::vector<ComponentMenuNodeRef>& entries = get_nodes(*menu().menu.roots[BIT_FOLDER]);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->kind == ComponentMenuNodeKind::not_custom && entries[i]->component_kind == kind) return i;
        }
        // The test is marked failed but goes on, with index 0 as a harmless in-range result.
        ADD_FAILURE() << "no " << to_text(kind) << " in Bit";
        return 0;
    }
};

TEST_F(AssigningTest, ReleasingShiftEndsTheSequence) {
    rebuild();
    menu().menu_hotkey_path = std::vector<int64_t>{'1'};
    // Shift is still held and there is no previous combination: the sequence stays.
    EXPECT_FALSE(handle_component_menu_hotkey(menu(), {shift_and({}), std::nullopt}, BOARD_FOCUSED));
    EXPECT_TRUE(menu().menu_hotkey_path);
    // A combination without Shift ends the sequence even with no GUI flag set.
    EXPECT_FALSE(handle_component_menu_hotkey(menu(), {KeyCombo{true, false, false, {}}, shift_and({})}, 0));
    EXPECT_FALSE(menu().menu_hotkey_path);
    menu().menu_hotkey_path = std::vector<int64_t>{'1'};
    // No combination at all, here with the board focused, ends it as well.
    EXPECT_FALSE(handle_component_menu_hotkey(menu(), {std::nullopt, shift_and({})}, BOARD_FOCUSED));
    EXPECT_FALSE(menu().menu_hotkey_path);
}

TEST_F(AssigningTest, TopLevelEntriesAndOpenFoldersTakeNoHotkey) {
    rebuild();
    const std::string before = progress_text();
    // An empty sequence is not an absent one: the optional holds a list with no letters, and the
    // checks below test whether it is present.
    menu().menu_hotkey_path = std::vector<int64_t>{};
    EXPECT_FALSE(press({BIT_FOLDER}, {ImGuiKey::K}));
    // Logic is itself open here, which is why it refuses the letter; with just Bit open it accepts
    // one.
    menu().menu_open_path = {BIT_FOLDER, BIT_LOGIC};
    EXPECT_FALSE(press({BIT_FOLDER, BIT_LOGIC}, {ImGuiKey::K}));
    EXPECT_EQ(progress_text(), before);
    EXPECT_TRUE(menu().menu_hotkey_path);  // the board has the keyboard
    EXPECT_FALSE(press({BIT_FOLDER}, {ImGuiKey::K}, 0));
    EXPECT_FALSE(menu().menu_hotkey_path);  // a GUI field took it
}

// The hovered entry's letter W: W removes it, W again restores it, E takes a sibling's E and gives it W.
TEST_F(AssigningTest, ABuiltInComponentSwapsWithASiblingAcrossTheCatalogue) {
    grant({{com_and_bit, -1},
           {com_off, -1},
           {com_on, -1},
           {com_switch_bit, -1},
           {com_full_adder, -1},
           {com_decoder_1, -1},
           {com_decoder_2, -1},
           {com_decoder_3, -1},
           {com_register_bit, -1},
           {com_delay_line_bit, -1}});
    // Turned off before the rebuild, because the fixture turns it on and the whole catalogue would
    // give other indices.
    dev_mode = false;
    rebuild();
    set_progress_int(setting_hk_menu_com_and_bit, 'W');
    set_progress_int(setting_hk_menu_com_xnor_bit, 'E');  // not in this level's menu
    set_progress_int(setting_hk_menu_com_or_bit, 'E');    // a second holder takes the old letter too
    // BIT_LOGIC does not fit this smaller menu: Logic is at index 0 here, the place Multi has in
    // the whole catalogue.
    const std::vector<size_t> and_bit{BIT_FOLDER, 0, 0};  // Bit/Logic/com_and_bit

    EXPECT_TRUE(press(and_bit, {ImGuiKey::W}));
    // For a built-in entry, 0 is stored when its letter is removed.
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_and_bit), 0);
    EXPECT_TRUE(press(and_bit, {ImGuiKey::W}));
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_and_bit), 'W');
    // R is skipped. com_and_bit goes from W to E, and both holders of E, com_xnor_bit and
    // com_or_bit, get W.
    EXPECT_TRUE(press(and_bit, {ImGuiKey::R, ImGuiKey::E}));  // only the first letter counts
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_and_bit), 'E');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_xnor_bit), 'W');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_or_bit), 'W');
    EXPECT_EQ(settings_text(), progress_text());
}

TEST_F(AssigningTest, ABuiltInComponentsSiblingsIncludeTheFoldersBesideIt) {
    rebuild();
    set_progress_int(setting_hk_menu_com_off, 'Z');
    set_progress_int(setting_hk_menu_bit_multi, 'Y');
    set_progress_int(setting_hk_menu_com_splitter_bit_8, 'Y');  // inside Multi: no sibling of com_off
    set_progress_int(setting_hk_menu_word_multi, 'Y');          // another folder's child
    // com_off goes from Z to Y and the Multi folder beside it from Y to Z. The two Y entries in
    // other folders stay, so one letter may be in use once per folder.
    EXPECT_TRUE(press({BIT_FOLDER, in_bit(com_off)}, {ImGuiKey::Y}));
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_off), 'Y');
    EXPECT_EQ(get_progress_int(setting_hk_menu_bit_multi), 'Z');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_splitter_bit_8), 'Y');
    EXPECT_EQ(get_progress_int(setting_hk_menu_word_multi), 'Y');
}

TEST_F(AssigningTest, ABuiltInFolderSwapsWithComponentsAndFoldersBesideIt) {
    rebuild();
    // Logic must stay closed to take a letter, so the open path ends at Bit.
    menu().menu_open_path = {BIT_FOLDER};
    set_progress_int(setting_hk_menu_bit_logic, 'L');
    set_progress_int(setting_hk_menu_com_on, 'M');
    set_progress_int(setting_hk_menu_bit_multi, 'M');
    set_progress_int(setting_hk_menu_com_not_bit, 'M');  // inside Logic
    set_progress_int(setting_hk_menu_word_logic, 'M');   // beside Word's folders
    // Logic goes from L to M; com_on and Multi both held M and both get L.
    EXPECT_TRUE(press({BIT_FOLDER, BIT_LOGIC}, {ImGuiKey::M}));
    EXPECT_EQ(get_progress_int(setting_hk_menu_bit_logic), 'M');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_on), 'L');
    EXPECT_EQ(get_progress_int(setting_hk_menu_bit_multi), 'L');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_not_bit), 'M');
    EXPECT_EQ(get_progress_int(setting_hk_menu_word_logic), 'M');
    // Logic now holds M itself, so the same press removes the letter instead of swapping.
    EXPECT_TRUE(press({BIT_FOLDER, BIT_LOGIC}, {ImGuiKey::M}));
    EXPECT_EQ(get_progress_int(setting_hk_menu_bit_logic), 0);
}

// Custom: folder "a" (holding "a/x") and the components "b" and "c".
TEST_F(AssigningTest, CustomFoldersAndComponentsKeepTheirHotkeysInTheirTables) {
    add_custom("a/x");
    int64_t b = add_custom("b");
    int64_t c = add_custom("c");
    rebuild();
    const std::vector<size_t> folder_a{CUSTOM_FOLDER, 0};
    const std::vector<size_t> component_b{CUSTOM_FOLDER, 1};
    // Folder "a" comes first and "b" second. An assertion that stops the test, since the later
    // presses on index 1 would otherwise change another entry.
    ASSERT_EQ(get_custom_id(*get_nodes(*menu().menu.roots[CUSTOM_FOLDER])[1]), b);

    EXPECT_TRUE(press(folder_a, {ImGuiKey::K}));
    // Custom folders are keyed by their path text, custom components by their id, in two separate
    // tables.
    EXPECT_EQ(get_progress_string_to_int(setting_hk_menu_custom_internal), (StringToIntList{{"Custom/a", 'K'}}));
    EXPECT_TRUE(press(folder_a, {ImGuiKey::K}));
    // Removal leaves the key in the table with -1, unlike the 0 of built-in entries.
    EXPECT_EQ(get_progress_string_to_int(setting_hk_menu_custom_internal), (StringToIntList{{"Custom/a", -1}}));

    set_progress_int_to_int(setting_hk_menu_custom_leaf, {{c, 'L'}});
    EXPECT_TRUE(press(folder_a, {ImGuiKey::L}));  // c had L; a had none, so c is left without
    EXPECT_EQ(get_progress_string_to_int(setting_hk_menu_custom_internal), (StringToIntList{{"Custom/a", 'L'}}));
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf), (IntToIntList{{c, -1}}));

    // Replaces the whole table, so c's -1 is gone and the expected table below holds b alone.
    set_progress_int_to_int(setting_hk_menu_custom_leaf, {{b, 'P'}});
    EXPECT_TRUE(press(component_b, {ImGuiKey::L}));  // the folder a had L: it takes b's P
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf), (IntToIntList{{b, 'L'}}));
    EXPECT_EQ(get_progress_string_to_int(setting_hk_menu_custom_internal), (StringToIntList{{"Custom/a", 'P'}}));

    reload_settings();
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf), (IntToIntList{{b, 'L'}}));
    EXPECT_EQ(get_progress_string_to_int(setting_hk_menu_custom_internal), (StringToIntList{{"Custom/a", 'P'}}));
}

TEST_F(AssigningTest, AssignmentsSurviveAReloadOfTheSettings) {
    rebuild();
    EXPECT_TRUE(press({BIT_FOLDER, in_bit(com_on)}, {ImGuiKey::J}));
    EXPECT_TRUE(press({BIT_FOLDER, BIT_MULTI}, {ImGuiKey::U}));
    // The values return to their defaults before the file is read, so J and U can come just from
    // the file.
    reload_settings();
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_on), 'J');
    EXPECT_EQ(get_progress_int(setting_hk_menu_bit_multi), 'U');
}

struct StaleCase {
    const char* name;
    std::vector<size_t> hovered;
};

// Each path breaks at a different depth: at the root, in a folder's list, by going below a
// component, and in a sub-folder's list.
const StaleCase STALE_CASES[] = {
    {"past the roots", {40, 0}},
    {"past a folder's list", {BIT_FOLDER, 40}},
    {"a component on the way", {BIT_FOLDER, 2, 0}},
    {"past a sub-folder's list", {BIT_FOLDER, BIT_LOGIC, 40}},
};

TEST_F(AssigningTest, AHoveredPathOfAnOlderMenuChangesNothing) {
    rebuild();
    const std::string before = progress_text();
    for (const StaleCase& c : STALE_CASES) {
        SCOPED_TRACE(c.name);
        // The path has to be checked against the present menu at each step before it is used as an
        // index.
        EXPECT_FALSE(press(c.hovered, {ImGuiKey::K}));
        EXPECT_EQ(progress_text(), before);
    }
}

// A menu of another build may hold built-in entries inside the Custom folder; they keep their hotkeys.
TEST_F(AssigningTest, BuiltInEntriesInsideCustomArePassedOver) {
    int64_t b = add_custom("b");
    rebuild();
    // Added after the rebuild, which would replace the menu and drop them. They go behind "b",
    // which keeps index 0.
    std::vector<ComponentMenuNodeRef>& custom = get_nodes(*menu().menu.roots[CUSTOM_FOLDER]);
    custom.push_back(make_not_custom_node(setting_hk_menu_com_on, com_on, -1));
    custom.push_back(make_folder_node(setting_hk_menu_bit_multi, "Multi", false));
    set_progress_int(setting_hk_menu_com_on, 'V');
    set_progress_int(setting_hk_menu_bit_multi, 'V');
    // "b" had no letter. Were the two built-in entries treated as its siblings, they would lose V
    // in this press.
    EXPECT_TRUE(press({CUSTOM_FOLDER, 0}, {ImGuiKey::V}));
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf), (IntToIntList{{b, 'V'}}));
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_on), 'V');
    EXPECT_EQ(get_progress_int(setting_hk_menu_bit_multi), 'V');
}

}  // namespace
}  // namespace korvella::menu_test
