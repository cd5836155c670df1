/*
 * Checks how a typed language name, code or number is resolved to a translation file and loaded.
 * Each test writes files into a scratch folder, switches, and then looks at three things: the
 * returned result, the stored language setting and the text of one greeting. The setting and the
 * translation entries are globals, so the fixture resets both before and after each test. Several
 * tests load French first, so that a greeting left over from it can be told from a new one.
 */
#include "model/game/utilities/language_switch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/core/translations.hpp"
#include "model/game/test_campaign.hpp"
#include "model/store/progress_store.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

// The id of the entry written as "$1" in the test files.
const int64_t GREETING = TEXT_ID_BASE + 1;

class LanguageSwitch : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        progress_values() = default_progress_values();
        replace_translation_entries({});
    }

    // Ends in a slash because file names are appended to it directly.
    std::string folder() const { return scratch.path("translations") + "/"; }
    void write(const std::string& name, const std::string& text) const { game_test::write_text(folder() + name, text); }
    // In the result, the text is the path that was not found, empty on success, and the flag tells
    // that an empty file was made.
    LanguageSwitchResult switch_to(const std::string& language) const { return set_language(language, folder()); }
    static std::string greeting() { return translate(GREETING, "Hello"); }

    ScratchFolder scratch{};
};

TEST_F(LanguageSwitch, AFileIsFoundInAnyLetterCase) {
    write("French.txt", "$1 Bonjour\n");
    EXPECT_EQ(switch_to("french"), (LanguageSwitchResult{"", false}));
    EXPECT_EQ(get_progress_string(setting_language), "French");
    EXPECT_EQ(greeting(), "Bonjour");
    EXPECT_EQ(switch_to("FRENCH"), (LanguageSwitchResult{"", false}));
    EXPECT_EQ(get_progress_string(setting_language), "French");
}

TEST_F(LanguageSwitch, AnUnknownLanguageChangesNothing) {
    write("French.txt", "$1 Bonjour\n");
    switch_to("French");
    // The path reported has the typed name in lower case, and the language loaded before stays in
    // force.
    EXPECT_EQ(switch_to("Klingon"), (LanguageSwitchResult{folder() + "klingon.txt", false}));
    EXPECT_EQ(get_progress_string(setting_language), "French");
    EXPECT_EQ(greeting(), "Bonjour");
}

// "pl" and 24 both name Polish; its file is made empty and the texts are English until it is filled.
TEST_F(LanguageSwitch, AKnownLanguageWithoutAFileGetsAnEmptyOne) {
    write("French.txt", "$1 Bonjour\n");
    for (const char* typed : {"pl", "24", "Chinese (Simplified)"}) {
        SCOPED_TRACE(typed);
        // Loads "Bonjour" again in every round, so "Hello" below proves that the French entries
        // were dropped.
        switch_to("French");
        // The "pl" round creates this file. Left in place, it would be found in the "24" round and
        // the flag would be false.
        fs::remove(folder() + "Polish.txt");
        const LanguageSwitchResult result = switch_to(typed);
        EXPECT_EQ(result, (LanguageSwitchResult{"", true}));
        const std::string language = get_progress_string(setting_language);
        EXPECT_TRUE(language == "Polish" || language == "Chinese (Simplified)");
        EXPECT_EQ(game_test::read_text(folder() + language + ".txt"), "");
        EXPECT_EQ(greeting(), "Hello");
    }
}

// Typed as its code, a language whose file is there loads that file as it is.
TEST_F(LanguageSwitch, ACodeLoadsTheLanguagesOwnFile) {
    write("German.txt", "$1 Hallo\n");
    EXPECT_EQ(switch_to("DE"), (LanguageSwitchResult{"", false}));
    EXPECT_EQ(get_progress_string(setting_language), "German");
    EXPECT_EQ(greeting(), "Hallo");
    EXPECT_EQ(game_test::read_text(folder() + "German.txt"), "$1 Hallo\n");
    // The number finds the same file: a language without one would have set the flag, an unknown
    // one would have returned a path.
    EXPECT_EQ(switch_to("1"), (LanguageSwitchResult{"", false}));
}

// The setting is cleared for the next start; the texts on screen stay until then.
TEST_F(LanguageSwitch, NoLanguageMeansEnglishFromTheNextStart) {
    write("French.txt", "$1 Bonjour\n");
    switch_to("French");
    EXPECT_EQ(switch_to(""), (LanguageSwitchResult{"", false}));
    EXPECT_EQ(get_progress_string(setting_language), "");
    EXPECT_EQ(greeting(), "Bonjour");
}

TEST_F(LanguageSwitch, OfTwoFilesDifferingInCaseTheFirstInByteOrderIsTaken) {
    // Upper-case letters come before lower-case ones in byte order, so "French.txt" is taken, even
    // when the typed name matches neither file exactly.
    write("french.txt", "$1 Salut\n");
    write("French.txt", "$1 Bonjour\n");
    switch_to("FRENCH");
    EXPECT_EQ(get_progress_string(setting_language), "French");
    EXPECT_EQ(greeting(), "Bonjour");
}

TEST_F(LanguageSwitch, ADamagedFileSwitchesToEnglishTexts) {
    write("French.txt", "$1 Bonjour\n");
    switch_to("French");
    // An entry that breaks off after its number. The switch still counts as done and the setting
    // becomes German, but neither German nor the earlier French texts remain.
    write("German.txt", "$1 ");
    testing::internal::CaptureStdout();
    EXPECT_EQ(switch_to("German"), (LanguageSwitchResult{"", false}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Translation file is corrupted\n");
    EXPECT_EQ(get_progress_string(setting_language), "German");
    EXPECT_EQ(greeting(), "Hello");
}

}  // namespace
}  // namespace korvella
