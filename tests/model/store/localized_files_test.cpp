/*
 * Checks how translation marks inside a text are replaced, and how a file with such marks is read
 * from a folder. A mark carries a text id and an English wording; an active translation for that
 * id takes the place of the wording, which otherwise is used itself. The active entries are shared
 * by the whole process, so tests that set them have to clear them again.
 */
#include "model/store/localized_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/core/translations.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

// The mark of "1 byte", id 3133711567406591202.
const std::string ONE_BYTE_MARK = "(31337_115_674_065_912_02, `1 byte`)";

class PreprocessTranslation : public testing::Test {
protected:
    // Entries left active would change the wording that later tests expect, such as `1 byte` in
    // ReadLocalizedFile, which runs without this fixture.
    void TearDown() override { replace_translation_entries({}); }
};

struct MarkCase {
    const char* name;
    std::string text;
    // When true, the result stays between backticks and any backtick inside it is escaped again.
    bool wrap;
    std::string expected;
    std::string log;
};

// A malformed mark is logged and stays in the text as it was, while a good mark before it is still
// replaced. Only a backslash before a backtick is an escape: a\`b\c comes out as a`b\c. The short
// "(3133" does not start a mark, so it logs nothing.
const MarkCase MARK_CASES[] = {
    {"no mark", "plain (3133 text", false, "plain (3133 text", ""},
    {"one mark", "a " + ONE_BYTE_MARK + " b", false, "a 1 byte b", ""},
    {"one mark wrapped", "title = " + ONE_BYTE_MARK + "\n", true, "title = `1 byte`\n", ""},
    {"two marks in a row", ONE_BYTE_MARK + "-" + ONE_BYTE_MARK, false, "1 byte-1 byte", ""},
    {"escaped backtick in the wording", "(31337_1, `a\\`b\\c`)", false, "a`b\\c", ""},
    {"a wrapped backtick is escaped again", "(31337_1, `a\\`b\\nc`)", true, "`a\\`b\\nc`", ""},
    {"space before the parenthesis", "x (31337_1 `a` ) y", false, "x (31337_1 `a` ) y",
     "Malformed translation entry, missing closing parenthesis\n"},
    {"no opening backtick", "x (31337_1 a) y", false, "x (31337_1 a) y",
     "Malformed translation entry, missing opening backtick\n"},
    {"no closing backtick", "x (31337_1 `a) y", false, "x (31337_1 `a) y",
     "Malformed translation entry, missing closing backtick\n"},
    {"a bad mark after a good one", ONE_BYTE_MARK + " (31337_1 x)", false, "1 byte (31337_1 x)",
     "Malformed translation entry, missing opening backtick\n"},
    {"truncated at the end", "end (31337", false, "end (31337",
     "Malformed translation entry, missing opening backtick\n"},
    {"id beyond 64 bits", "(31337_99999999999999999999, `x`)", false, "(31337_99999999999999999999, `x`)",
     "Malformed translation entry, text id out of range\n"},
    {"placeholders stay, {{ becomes {", "(31337_1, `{{n} {n}`)", false, "{n} {n}", ""},
};

TEST_F(PreprocessTranslation, ReplacesMarksAndKeepsEverythingElse) {
    for (const MarkCase& c : MARK_CASES) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        std::string result = preprocess_translation(c.text, c.wrap);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(PreprocessTranslation, UsesTheActiveLanguageAndNeverRescans) {
    // Entry 1 contains a mark itself, entry 2 a bare backtick and entry 3 a final backslash, one
    // for each check below.
    replace_translation_entries({{11567406591202, "1 bajt"}, {1, "see " + ONE_BYTE_MARK}, {2, "a`b"}, {3, "ab\\"}});
    EXPECT_EQ(preprocess_translation("<" + ONE_BYTE_MARK + ">", false), "<1 bajt>");
    // The zeros are needed: 31337 followed by fourteen digits gives TEXT_ID_BASE + 1, hence entry
    // 1. Its wording comes back with the inner mark untouched.
    EXPECT_EQ(preprocess_translation("(31337_00000000000001, `x`)", false), "see " + ONE_BYTE_MARK);
    EXPECT_EQ(preprocess_translation("(31337_00000000000002, `x`)", true), "`a\\`b`");
    // A final backslash of a translation cannot escape the closing backtick.
    EXPECT_EQ(preprocess_translation("(31337_00000000000003, `x`)", true), "`ab\\\\`");
}

TEST(ReadLocalizedFile, MissingEmptyAndUnreadable) {
    ScratchFolder folder;
    folder.write("meta.txt", "title = " + ONE_BYTE_MARK);
    folder.write("empty.txt", "");
    std::filesystem::create_directories(folder.path("folder.txt"));
    EXPECT_EQ(read_localized_file(folder.path(), "meta.txt", true), "title = `1 byte`");
    // An empty file gives an empty text and a missing one gives nullopt, so a caller can tell them
    // apart.
    EXPECT_EQ(read_localized_file(folder.path(), "empty.txt", false), "");
    EXPECT_EQ(read_localized_file(folder.path(), "missing.txt", false), std::nullopt);
    // The name exists but is a folder, which is an error and not a missing file.
    EXPECT_THROW(read_localized_file(folder.path(), "folder.txt", false), FileError);
}

}  // namespace
}  // namespace korvella
