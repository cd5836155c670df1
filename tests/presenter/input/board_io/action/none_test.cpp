/*
 * Drives the component menu's hotkey typing one frame at a time, handing held key combinations and
 * recorded key events straight to handle_component_menu_hotkey. A pair of combinations holds the
 * current one and, if there was one, the one before it; letters come from the difference between
 * the two, digits from the recorded events. The sequence builds up in menu_hotkey_path from call
 * to call, so the frames of a test depend on their order.
 */
#include "presenter/input/board_io/action/none.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/input/hotkey_fixture.hpp"

namespace korvella::menu_test {
namespace {

class TypingTest : public HotkeyTest {
protected:
    void SetUp() override {
        HotkeyTest::SetUp();
        rebuild();
    }

    // One frame of typing with the board focused; the events are what the platform recorded.
    void type(const HeldKeyCombos& keys, std::vector<KeyCoordinate> events = {}, uint16_t gui_flags = BOARD_FOCUSED,
              bool level_map_shown = false) {
        handle_component_menu_hotkey(menu(), keys, gui_flags, level_map_shown, [&, events] {
            // Counting the calls lets a test tell events that were never asked for from events
            // that were read and ignored.
            reads += 1;
            return events;
        });
    }

    int reads = 0;
};

const HeldKeyCombos SHIFT_PRESSED{shift_and({}), std::nullopt};

TEST_F(TypingTest, ShiftAloneStartsASequence) {
    // Shift with a second modifier starts nothing: the path stays unset, which is not the same as
    // the empty sequence that Shift alone creates.
    type({KeyCombo{true, true, false, {}}, std::nullopt});
    EXPECT_FALSE(menu().menu_hotkey_path);
    type(SHIFT_PRESSED, {}, 0);  // the GUI holds the keyboard
    EXPECT_FALSE(menu().menu_hotkey_path);
    type(SHIFT_PRESSED);
    EXPECT_EQ(menu().menu_hotkey_path, std::vector<int64_t>{});
}

TEST_F(TypingTest, DigitsComeFromNumberRowPositions) {
    menu().menu_open_path = {BIT_FOLDER, BIT_LOGIC};
    menu().menu_hovered_path = {BIT_FOLDER, BIT_LOGIC, 0};
    menu().menu_hovered_path_next = {1};
    // The number row starts at position 17 for 1, so 19 gives 19 - 16 = 3, stored as the character
    // '3'. The digit also empties the open and hovered paths.
    type(SHIFT_PRESSED, {{true, 19}});
    EXPECT_EQ(menu().menu_hotkey_path, std::vector<int64_t>{'3'});
    EXPECT_TRUE(menu().menu_open_path.empty());
    EXPECT_TRUE(menu().menu_hovered_path.empty());
    EXPECT_TRUE(menu().menu_hovered_path_next.empty());

    type(SHIFT_PRESSED, {{true, 26}, {false, 20}, {true, 16}});  // the 0 key, a release, the key left of 1
    EXPECT_EQ(menu().menu_hotkey_path, std::vector<int64_t>{'3'});
    // A digit starts the sequence over instead of extending it: 17 puts '1' in place of '3', then
    // 25 puts '9' in place of that.
    type(SHIFT_PRESSED, {{true, 17}, {true, 25}});
    EXPECT_EQ(menu().menu_hotkey_path, std::vector<int64_t>{'9'});
}

TEST_F(TypingTest, LettersFollowTheOpenFoldersInAlphabeticalOrder) {
    set_progress_int(setting_hk_menu_bit, '1');
    set_progress_int(setting_hk_menu_bit_logic, 'Q');
    menu().menu_open_path = {BIT_FOLDER, BIT_LOGIC};
    type(SHIFT_PRESSED);
    // The sequence is still empty here, so the keys of the two open folders, '1' and 'Q', go in
    // before the letters.
    type({shift_and({ImGuiKey::A, ImGuiKey::E}), shift_and({})});
    EXPECT_EQ(menu().menu_hotkey_path, (std::vector<int64_t>{'1', 'Q', 'A', 'E'}));
    // A and E were already held in the previous combination, so only R counts as new.
    type({shift_and({ImGuiKey::A, ImGuiKey::E, ImGuiKey::R}), shift_and({ImGuiKey::A, ImGuiKey::E})});
    EXPECT_EQ(menu().menu_hotkey_path, (std::vector<int64_t>{'1', 'Q', 'A', 'E', 'R'}));
}

TEST_F(TypingTest, ACustomFolderSeedsFromTheFolderTable) {
    add_custom("adders/half");
    rebuild();
    set_progress_string_to_int(setting_hk_menu_custom_internal, {{"Custom/adders", 'K'}});
    menu().menu_open_path = {CUSTOM_FOLDER, 0};
    type(SHIFT_PRESSED);
    type({shift_and({ImGuiKey::H}), shift_and({})});
    EXPECT_EQ(menu().menu_hotkey_path, (std::vector<int64_t>{get_progress_int(setting_hk_menu_custom), 'K', 'H'}));

    // A folder without an entry in the table seeds 0 rather than being left out, so J is still the
    // third element.
    set_progress_string_to_int(setting_hk_menu_custom_internal, {});
    menu().menu_hotkey_path = std::vector<int64_t>{};
    type({shift_and({ImGuiKey::J}), shift_and({})});
    EXPECT_EQ(menu().menu_hotkey_path, (std::vector<int64_t>{get_progress_int(setting_hk_menu_custom), 0, 'J'}));
}

TEST_F(TypingTest, AnOpenPathOfAnOlderMenuSeedsWhatItStillNames) {
    set_progress_int(setting_hk_menu_bit, '1');
    // Index 40 names nothing in the bit folder, so seeding ends after '1' and the 2 behind it is
    // dropped as well.
    menu().menu_open_path = {BIT_FOLDER, 40, 2};
    type(SHIFT_PRESSED);
    type({shift_and({ImGuiKey::W}), shift_and({})});
    EXPECT_EQ(menu().menu_hotkey_path, (std::vector<int64_t>{'1', 'W'}));
}

TEST_F(TypingTest, NothingIsTypedInAFrameThatAssignedOrOnTheLevelMap) {
    type(SHIFT_PRESSED);
    reads = 0;
    menu().menu_hotkey_assigned = true;
    type({shift_and({ImGuiKey::A}), shift_and({})}, {{true, 19}});
    EXPECT_EQ(menu().menu_hotkey_path, std::vector<int64_t>{});
    EXPECT_EQ(reads, 0);  // the recorded events stay for the keyboard component

    menu().menu_hotkey_assigned = false;
    menu().menu_hotkey_path.reset();
    dev_mode = false;
    type(SHIFT_PRESSED, {{true, 19}}, BOARD_FOCUSED, true);
    EXPECT_FALSE(menu().menu_hotkey_path);
    dev_mode = true;
    // Dev mode lifts the block of the level map, and a single frame both starts the sequence and
    // takes its digit.
    type(SHIFT_PRESSED, {{true, 19}}, BOARD_FOCUSED, true);
    EXPECT_EQ(menu().menu_hotkey_path, std::vector<int64_t>{'3'});
}

}  // namespace
}  // namespace korvella::menu_test
