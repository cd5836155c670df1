/*
 * Exercises how settings are read from and written to settings.txt through the progress store.
 * Most tests put a file in the scratch folder, call load_progress with a language, then compare
 * the getters and the file text. The line table skips the file and hands single lines to
 * load_progress_line, while the setter tests rely on each set call writing the file by itself. All
 * of these share progress_values(), so a test that wants a clean second read must first put the
 * defaults back. The stored-language test stands apart: it passes a folder in and needs neither
 * the fixture nor the shared values.
 */
#include "model/store/settings_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "settings_fixture.hpp"

namespace korvella {
namespace {

using SettingsFile = SettingsTest;

// Counts line feeds, so text after the last one is not counted: "a\nb" gives 1.
size_t line_count(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// A missing file differs from an empty one: no hotkeys are handed out, the menu key stays at -1,
// and loading creates no file.
TEST_F(SettingsFile, NoFileKeepsDefaultsAndWritesNothing) {
    load_progress("English");
    EXPECT_EQ(get_progress_int(setting_hk_menu_bit), -1);
    for (const ProgressData& entry : progress_values()) EXPECT_FALSE(entry.value_set);
    EXPECT_FALSE(scratch.exists("settings.txt"));
}

// A file that exists but lacks setting_hk_menu_bit triggers the hotkey conversion, and the result
// is written back during the load. Keys are stored as decimal character codes, so '1' appears as
// 49 and 'Q' as 81.
TEST_F(SettingsFile, EmptyFileGetsTheDefaultMenuHotkeys) {
    scratch.write("settings.txt", "");
    load_progress("English");
    EXPECT_EQ(get_progress_int(setting_hk_menu_bit), '1');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_not_bit), 'Q');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_and_bit), 'W');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_delay_line_bit), 'Z');
    EXPECT_EQ(get_progress_int(setting_hk_menu_dev), '6');
    std::string text = settings_text();
    // The file began empty, so all 124 lines come from the load; a change to the set of default
    // hotkeys shows up here.
    EXPECT_EQ(line_count(text), 124u);
    EXPECT_TRUE(text.starts_with("setting_hk_menu_bit = 49\nsetting_hk_menu_bit_logic = 81\n"));
}

// The language passed to load_progress picks the layout: the entries that get Q and W for English
// get A and Z here.
TEST_F(SettingsFile, FrenchLayoutForTheFrenchStore) {
    scratch.write("settings.txt", "");
    load_progress("French");
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_not_bit), 'A');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_and_bit), 'Z');
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_xor_bit), 'Q');
}

// The presence of setting_hk_menu_bit alone marks the hotkeys as converted. The and_bit entry
// therefore reads 1 instead of the 'W' that an empty file would give it.
TEST_F(SettingsFile, ConversionSkippedOnceTheGroupKeyIsStored) {
    scratch.write("settings.txt", "setting_hk_menu_bit = 49\n");
    load_progress("English");
    EXPECT_EQ(get_progress_int(setting_hk_menu_com_and_bit), 1);
    EXPECT_EQ(settings_text(), "setting_hk_menu_bit = 49\n");  // not rewritten
}

// The expected value is the whole entry, value_set included, which tells an ignored line from one
// that stores the default. The log must match stdout exactly, so an empty one demands silence.
struct LineCase {
    const char* line;
    SettingKey key;
    ProgressData expected;
    std::string log;
};

// Starts from the default entry so that the fields a line does not touch still compare equal.
ProgressData set_value(SettingKey key) {
    ProgressData entry = default_progress_values()[key];
    entry.value_set = true;
    return entry;
}

ProgressData with_int(SettingKey key, int64_t value, bool set = true) {
    ProgressData entry = set_value(key);
    entry.i_val = value;
    entry.value_set = set;
    return entry;
}

ProgressData with_string(SettingKey key, const std::string& value) {
    ProgressData entry = set_value(key);
    entry.s_val = value;
    return entry;
}

// Passing false for set describes a line that failed partway: the list has already gained an
// entry, but the key does not count as set.
ProgressData with_i2i(IntToIntList list, bool set = true) {
    ProgressData entry = set_value(setting_hk_menu_custom_leaf);
    entry.i2i_val = std::move(list);
    entry.value_set = set;
    return entry;
}

ProgressData with_s2i(StringToIntList list) {
    ProgressData entry = set_value(setting_hk_menu_custom_internal);
    entry.s2i_val = std::move(list);
    return entry;
}

// The separator is an equals sign with a space on both sides, and it must occur once; otherwise
// the line is dropped silently. Key names ignore underscores and letter case after the first
// letter, so settingMusic_Volume matches but Setting_music_volume does not. Integers may hold
// underscores (1_000 is 1000) and span the full int64 range; one past the maximum is logged and
// leaves the default. In string lists a backslash escapes a backtick or another backslash.
const LineCase LINE_CASES[] = {
    {"setting_music_volume = 40", setting_music_volume, with_int(setting_music_volume, 40), ""},
    {"setting_music_volume=40", setting_music_volume, default_progress_values()[setting_music_volume], ""},
    {"setting_music_volume  =  40 \r", setting_music_volume, with_int(setting_music_volume, 40), ""},
    {"settingMusic_Volume = 1_000", setting_music_volume, with_int(setting_music_volume, 1000), ""},
    {"Setting_music_volume = 7", setting_music_volume, default_progress_values()[setting_music_volume],
     "Invalid enum value: Setting_music_volume\n"},
    {"setting_music_volume = 4 0", setting_music_volume, default_progress_values()[setting_music_volume],
     "invalid integer: 4 0\n"},
    {"setting_music_volume = -9223372036854775808", setting_music_volume,
     with_int(setting_music_volume, INT64_MIN), ""},
    {"setting_music_volume = 9223372036854775808", setting_music_volume,
     default_progress_values()[setting_music_volume], "Parsed integer outside of valid range\n"},
    {"setting_color_blind = True", setting_color_blind, set_value(setting_color_blind), ""},
    {"setting_language = ", setting_language, with_string(setting_language, ""), ""},
    {"setting_language =", setting_language, default_progress_values()[setting_language], ""},
    {"setting_language = a = b", setting_language, default_progress_values()[setting_language], ""},
    {"setting_hk_menu_custom_leaf = 7:65, -12:66", setting_hk_menu_custom_leaf, with_i2i({{7, 65}, {12, 66}}), ""},
    {"setting_hk_menu_custom_leaf = 7:65,,9:66", setting_hk_menu_custom_leaf, with_i2i({{7, 0}, {9, 66}}), ""},
    {"setting_hk_menu_custom_leaf = 1:99999999999999999999", setting_hk_menu_custom_leaf,
     with_i2i({{1, 0}}, false), "over- or underflow in multiplication\n"},
    {"setting_hk_menu_custom_internal = `a\\`b`:3, `c\\\\d`:4", setting_hk_menu_custom_internal,
     with_s2i({{"a`b", 3}, {"c\\d", 4}}), ""},
};

TEST_F(SettingsFile, ReadingOneLine) {
    for (const LineCase& c : LINE_CASES) {
        SCOPED_TRACE(c.line);
        // Without this reset, list lines would append to the previous case's list, and a value_set
        // left true would break the cases that expect untouched defaults.
        progress_values() = default_progress_values();
        testing::internal::CaptureStdout();
        load_progress_line(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
        EXPECT_EQ(progress_values()[c.key], c.expected);
    }
}

TEST_F(SettingsFile, WrittenValuesReadBack) {
    set_progress_string_to_int(setting_hk_menu_custom_internal, {{"a`b", 3}, {"x\\y", 4}});
    set_progress_int_to_int(setting_hk_menu_custom_leaf, {{7, 65}, {12, 66}});
    set_progress_int(setting_window_position, -5);
    set_progress_string(setting_current_level, "tower");
    set_progress_bool(setting_window_mode, false);
    std::string text = settings_text();
    // The file order is fixed and does not follow the order of the set calls: the list set first
    // lands fourth. Only keys that were set appear. Backticks and backslashes inside names gain a
    // backslash.
    EXPECT_EQ(text,
              "setting_current_level = tower\n"
              "setting_window_mode = false\n"
              "setting_window_position = -5\n"
              "setting_hk_menu_custom_internal = `a\\`b`:3, `x\\\\y`:4\n"
              "setting_hk_menu_custom_leaf = 7:65, 12:66\n");
    ProgressValues written = progress_values();
    // Clears memory so that the checks below can only pass on values read from the file.
    progress_values() = default_progress_values();
    load_progress("English");
    EXPECT_EQ(get_progress_string_to_int(setting_hk_menu_custom_internal),
              (StringToIntList{{"a`b", 3}, {"x\\y", 4}}));
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf), (IntToIntList{{7, 65}, {12, 66}}));
    EXPECT_EQ(get_progress_int(setting_window_position), -5);
    EXPECT_EQ(get_progress_string(setting_current_level), "tower");
}

TEST_F(SettingsFile, TableKeysOnTwoLinesCollectBothAndALineFeedSplitsAString) {
    // The first line holds off the hotkey conversion. The line "second" has no separator, so it is
    // skipped and the level keeps "first".
    scratch.write("settings.txt",
                  "setting_hk_menu_bit = 49\n"
                  "setting_hk_menu_custom_leaf = 1:2\n"
                  "setting_hk_menu_custom_leaf = 3:4\n"
                  "setting_current_level = first\nsecond\n");
    load_progress("English");
    EXPECT_EQ(get_progress_int_to_int(setting_hk_menu_custom_leaf), (IntToIntList{{1, 2}, {3, 4}}));
    EXPECT_EQ(get_progress_string(setting_current_level), "first");
}

// A token line of an old file moves into the credential store and leaves the file.
TEST_F(SettingsFile, OldTokenLineMovesToTheCredentialStore) {
    scratch.write("settings.txt", "setting_hk_menu_bit = 49\nsetting_server_token = old-secret\n");
    testing::internal::CaptureStdout();
    load_progress("English");
    // The token must not leak into the log while it is being moved.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("old-secret"), std::string::npos);
    EXPECT_EQ(tokens.stored, (std::vector<std::string>{"old-secret"}));
    EXPECT_EQ(get_progress_string(setting_server_token), "old-secret");
    EXPECT_EQ(shared_server_token(), "old-secret");
    EXPECT_EQ(settings_text(), "setting_hk_menu_bit = 49\n");
}

TEST_F(SettingsFile, TokenComesFromTheCredentialStore) {
    tokens.held = "kept";
    load_progress("English");
    EXPECT_EQ(get_progress_string(setting_server_token), "kept");
    EXPECT_EQ(shared_server_token(), "kept");
    // The token counts as set although it came from the store, yet it causes no settings file to
    // be written.
    EXPECT_TRUE(progress_values()[setting_server_token].value_set);
    EXPECT_FALSE(scratch.exists("settings.txt"));
}

// Without a Secret Service the token lives for this session only, never in a file.
TEST_F(SettingsFile, WithoutACredentialStoreTheTokenStaysInMemory) {
    // The fake still records the token but reports failure and holds nothing.
    tokens.answers = false;
    set_progress_string(setting_server_token, "session-only");
    // Setting an ordinary key forces a file write, which shows that the token is left out even
    // while it sits in memory.
    set_progress_int(setting_effects_volume, 3);
    EXPECT_EQ(get_progress_string(setting_server_token), "session-only");
    EXPECT_EQ(settings_text(), "setting_effects_volume = 3\n");
}

// The player's file is never replaced after it could not be read.
TEST_F(SettingsFile, UnreadableFileIsNeverOverwritten) {
    // A folder under the file's name makes the read fail even for root, whom permission bits would
    // not stop.
    std::filesystem::create_directories(scratch.path("settings.txt"));
    testing::internal::CaptureStdout();
    load_progress("English");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to read the settings file"), std::string::npos);
    EXPECT_TRUE(settings_writes_blocked());
    // The setter still changes the value in memory while writes are blocked.
    set_progress_int(setting_music_volume, 1);
    EXPECT_EQ(get_progress_int(setting_music_volume), 1);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path("settings.txt")));
}

TEST_F(SettingsFile, WriteFailureKeepsValuesInMemory) {
    // The folder is never created, so the write triggered by the setter fails; the failure is
    // logged and the new value stays.
    global_save_base_path = scratch.path("missing-folder");
    testing::internal::CaptureStdout();
    set_progress_int(setting_music_volume, 7);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to write the settings file"), std::string::npos);
    EXPECT_EQ(get_progress_int(setting_music_volume), 7);
}

struct StoredLanguageCase {
    const char* name;
    const char* settings;  // nullptr: no settings file
    const char* language;
};

// An empty result covers both no stored choice and English, which is stored as an empty value.
// Trimming removes the outer blanks and the carriage return but keeps the space inside "Chinese
// (Simplified)".
const StoredLanguageCase STORED_LANGUAGE_CASES[] = {
    {"no settings file", nullptr, ""},
    {"no language line", "setting_color_blind = true\n", ""},
    {"English chosen", "setting_language = \n", ""},
    {"a language", "setting_color_blind = true\nsetting_language = French\n", "French"},
    {"the last line wins, as when the settings are loaded", "setting_language = German\nsetting_language = Polish\n",
     "Polish"},
    {"blanks around the value", "setting_language =  Chinese (Simplified) \r\n", "Chinese (Simplified)"},
};

// Read before the store is loaded, from the save folder given.
TEST(ReadStoredLanguage, TheLanguageLineOfTheSettingsFile) {
    for (const StoredLanguageCase& c : STORED_LANGUAGE_CASES) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's file from answering the next, which matters
        // for the case without a file.
        ScratchFolder scratch{};
        if (c.settings != nullptr) scratch.write(SETTINGS_FILE_NAME, c.settings);
        EXPECT_EQ(read_stored_language(scratch.path()), c.language);
    }
    // A settings file that cannot be read gives the same empty answer as a missing one.
    ScratchFolder unreadable{};
    std::filesystem::create_directories(unreadable.path(SETTINGS_FILE_NAME));
    EXPECT_EQ(read_stored_language(unreadable.path()), "");
}

}  // namespace
}  // namespace korvella
