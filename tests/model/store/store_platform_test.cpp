/*
 * Checks which language steam_get_language finds in a folder's settings file. Each table case gets
 * a scratch folder of its own, with the given settings text or with no file at all, so no case
 * sees another's settings.
 */
#include "model/store/store_platform.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/store/settings_file.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

struct StoredLanguageCase {
    const char* name;
    const char* settings;  // nullptr: no settings file
    const char* language;
};

const StoredLanguageCase STORED_LANGUAGE_CASES[] = {
    {"no settings file", nullptr, "English"},
    {"no language line", "setting_color_blind = true\n", "English"},
    {"English chosen", "setting_language = \n", "English"},
    {"a language", "setting_color_blind = true\nsetting_language = French\n", "French"},
    {"the last line wins, as when the settings are loaded", "setting_language = German\nsetting_language = Polish\n",
     "Polish"},
    {"blanks around the value", "setting_language =  Chinese (Simplified) \r\n", "Chinese (Simplified)"},
};

TEST(StorePlatform, TheLanguageIsTheOneStoredInTheSettings) {
    for (const StoredLanguageCase& c : STORED_LANGUAGE_CASES) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch{};
        if (c.settings != nullptr) scratch.write(SETTINGS_FILE_NAME, c.settings);
        EXPECT_EQ(steam_get_language(scratch.path()), c.language);
    }
}

TEST(StorePlatform, AnUnreadableSettingsFileGivesEnglish) {
    ScratchFolder scratch{};
    // A directory under the settings file's name exists and yet cannot be read as a file. Unlike
    // cleared permission bits, this stops root too, so the test gives the same answer under any
    // user.
    std::filesystem::create_directories(scratch.path(SETTINGS_FILE_NAME));
    EXPECT_EQ(steam_get_language(scratch.path()), "English");
}

}  // namespace
}  // namespace korvella
