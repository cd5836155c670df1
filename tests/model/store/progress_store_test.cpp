/*
 * Checks the typed getters and setters of the settings store against what ends up in settings.txt.
 * A setter changes the value in memory and rewrites the file at once if something changed, unless
 * set_progress_together holds the write back until its outermost call ends. Getters answer with
 * pinned defaults until a value is set. Several tests put the text "marker" into the file first,
 * so that any rewrite shows. The server token takes a path of its own and goes to the credential
 * store.
 */
#include "model/store/progress_store.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"
#include "settings_fixture.hpp"

namespace korvella {
namespace {

using ProgressStore = SettingsTest;

TEST_F(ProgressStore, FreshStoreAnswersDefaultsAndWritesNothing) {
    EXPECT_EQ(get_progress_string(setting_current_level), "introduction");
    EXPECT_EQ(get_progress_string(setting_loaded_architecture), "new_architecture");
    EXPECT_EQ(get_progress_int(setting_music_volume), 25);
    // This is the largest int64_t, so it would not survive a getter that narrows the value.
    EXPECT_EQ(get_progress_int(setting_window_position), 9223372036854775807);
    EXPECT_FALSE(get_progress_bool(setting_color_blind));
    EXPECT_EQ(progress_text(), "");
    // Reading defaults must not create the file.
    EXPECT_FALSE(scratch.exists("settings.txt"));
}

TEST_F(ProgressStore, KeysNamesAndDefaultsArePinned) {
    // The defaults do not follow the key order: wire color 9 has 0x19 in its top byte, one below
    // the 0x1A of color 0. Negative defaults are valid too.
    const std::pair<SettingKey, int64_t> shortcuts[] = {
        {setting_shortcut_rotate, 218103808},          {setting_shortcut_redo, 1006632963},
        {setting_shortcut_wire_color_0, 0x1A000000},   {setting_shortcut_wire_color_8, 0x22000000},
        {setting_shortcut_wire_color_9, 0x19000000},   {setting_shortcut_wire_color_10, 1459617792},
        {setting_hk_menu_bit, -1},                     {setting_hk_menu_com_delay_line_bit, 10},
        {setting_hk_menu_dev, -6},                     {setting_hk_menu_com_level_delay_gate, 2},
    };
    for (const auto& [key, value] : shortcuts) EXPECT_EQ(get_progress_int(key), value) << to_text(key);
    EXPECT_EQ(to_text(setting_last_save_update), "setting_last_save_update");
    EXPECT_EQ(to_text(setting_shortcut_rotate), "setting_shortcut_rotate");
    // The enum positions are pinned as well, so a key inserted before one of these fails here. The
    // menu hotkeys span 47 to 170, and setting_hk_menu_custom_leaf at 172 lies outside that range.
    EXPECT_EQ(static_cast<int>(setting_shortcut_rotate), 17);
    EXPECT_EQ(static_cast<int>(FIRST_MENU_HOTKEY), 47);
    EXPECT_EQ(static_cast<int>(LAST_MENU_HOTKEY), 170);
    EXPECT_EQ(to_text(setting_hk_menu_custom_leaf), "setting_hk_menu_custom_leaf");
    EXPECT_EQ(static_cast<int>(setting_hk_menu_custom_leaf), 172);
    EXPECT_EQ(to_text(setting_server_address), "setting_server_address");
    EXPECT_EQ(static_cast<int>(setting_server_address), 173);
    EXPECT_EQ(get_progress_string(setting_server_address), "");
    EXPECT_EQ(to_text(pk_string_to_int), "pk_string_to_int");
}

TEST_F(ProgressStore, SettersWriteOnlyOnChange) {
    set_progress_int(setting_music_volume, 25);  // the default, but set for the first time
    // The value equals the default, so value_set is what tells a chosen 25 from an untouched one.
    EXPECT_TRUE(progress_values()[setting_music_volume].value_set);
    EXPECT_EQ(settings_text(), "setting_music_volume = 25\n");
    // If the next call wrote the file, this text would be gone.
    scratch.write("settings.txt", "marker");
    set_progress_int(setting_music_volume, 25);
    EXPECT_EQ(settings_text(), "marker");
    set_progress_bool(setting_color_blind, true);
    // The file is rewritten as a whole, and its lines do not follow the order of the calls: the
    // color setting was changed last but stands first.
    EXPECT_EQ(settings_text(), "setting_color_blind = true\nsetting_music_volume = 25\n");
}

TEST_F(ProgressStore, ValuesSetTogetherReachTheFileInOneWrite) {
    set_progress_together([&] {
        set_progress_int(setting_music_volume, 30);
        EXPECT_FALSE(scratch.exists("settings.txt"));
        // The end of an inner group must not write; the file appears when the outer group ends.
        set_progress_together([] { set_progress_bool(setting_color_blind, true); });
        EXPECT_FALSE(scratch.exists("settings.txt"));
    });
    EXPECT_EQ(settings_text(), "setting_color_blind = true\nsetting_music_volume = 30\n");
    // The exception reaches the caller, yet the 40 set before the throw is still written. The
    // group must also end properly, or the later set to 50 would be held back.
    EXPECT_THROW(set_progress_together([] {
                     set_progress_int(setting_music_volume, 40);
                     throw KeyError("stop");
                 }),
                 KeyError);
    EXPECT_EQ(settings_text(), "setting_color_blind = true\nsetting_music_volume = 40\n");
    set_progress_int(setting_music_volume, 50);  // writes at once again
    EXPECT_EQ(settings_text(), "setting_color_blind = true\nsetting_music_volume = 50\n");
}

TEST_F(ProgressStore, TablesAreOrderedListsWithFirstMatchLookups) {
    // A key that is not in the table gives the fallback passed as the last argument.
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf, 7, 0), 0);
    // Both pairs with key 7 are kept in order, and a lookup returns the first match, 65.
    set_progress_int_to_int(setting_hk_menu_custom_leaf, {{7, 65}, {7, 66}});
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf, 7, 0), 65);
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf), (IntToIntList{{7, 65}, {7, 66}}));
    scratch.write("settings.txt", "marker");
    set_progress_int_to_int(setting_hk_menu_custom_leaf, {{7, 65}, {7, 66}});
    EXPECT_EQ(settings_text(), "marker");
    // The same pairs in another order count as a change, because the order decides which value a
    // lookup finds.
    set_progress_int_to_int(setting_hk_menu_custom_leaf, {{7, 66}, {7, 65}});
    EXPECT_EQ(settings_text(), "setting_hk_menu_custom_leaf = 7:66, 7:65\n");
    set_progress_string_to_int(setting_hk_menu_custom_internal, {{"dir", 3}});
    EXPECT_EQ(get_progress_string_to_int(setting_hk_menu_custom_internal, "dir", -1), 3);
    // Text keys are compared with their letter case.
    EXPECT_EQ(get_progress_string_to_int(setting_hk_menu_custom_internal, "DIR", -1), -1);
}

TEST_F(ProgressStore, WrongKindIsOurOwnMistake) {
    // The catch block is there to compare the whole sentence, which EXPECT_THROW cannot do.
    try {
        get_progress_int(setting_language);
        FAIL() << "no error";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.sentence, "field 'i_val' is not accessible for type 'ProgressData' using 'kind = pk_string'");
    }
    EXPECT_THROW(set_progress_bool(setting_music_volume, true), InternalError);
    EXPECT_THROW(get_progress_string_to_int(setting_hk_menu_custom_leaf), InternalError);
}

// The token never reaches the settings file; the credential store keeps it.
TEST_F(ProgressStore, TokenGoesToTheCredentialStoreOnly) {
    set_progress_string(setting_server_token, "secret-token");
    EXPECT_EQ(get_progress_string(setting_server_token), "secret-token");
    EXPECT_EQ(tokens.stored, (std::vector<std::string>{"secret-token"}));
    EXPECT_EQ(shared_server_token(), "secret-token");  // what the network thread sends
    EXPECT_EQ(settings_text(), "");
    // Setting the same token again must not store it a second time.
    set_progress_string(setting_server_token, "secret-token");
    EXPECT_EQ(tokens.stored.size(), 1u);
}

// A value cannot add lines to the file.
TEST_F(ProgressStore, LineBreaksNeverReachTheFile) {
    // Line breaks are dropped and not replaced, so both parts run together on one line and the
    // music volume stays unset. Text keys of a table lose them too and are written between
    // backticks.
    set_progress_string(setting_language, "Polish\nsetting_music_volume = 99");
    set_progress_string_to_int(setting_hk_menu_custom_internal, {{"a\r\nb", 1}});
    EXPECT_EQ(settings_text(),
              "setting_language = Polishsetting_music_volume = 99\n"
              "setting_hk_menu_custom_internal = `ab`:1\n");
}

}  // namespace
}  // namespace korvella
