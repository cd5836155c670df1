/*
 * Checks how translation text becomes a map from entry number to wording, which language names
 * lead to a file, and how single texts are looked up through a cache. The parser cases run on
 * strings in memory, while the file tests write into a scratch folder and pass its path with a
 * trailing slash as the base. Callers of translate pass the large text id; files and the cache use
 * that id minus TEXT_ID_BASE.
 */
#include "model/store/language_files.hpp"

#include <gtest/gtest.h>

#include <set>

#include "model/files/save_monger/file_access.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

constexpr int64_t ONE_BYTE_ID = 3133711567406591202;
// The files below write this entry as $11567406591202, which is the id without its leading 31337.
constexpr int64_t ONE_BYTE_ENTRY = ONE_BYTE_ID - TEXT_ID_BASE;

struct LanguageFileCase {
    const char* name;
    std::string text;
    TranslationEntries expected;
    std::string log;
};

// The log is compared to the last line end, so an empty log means the parser must stay silent. An
// entry with a bad key is dropped and its neighbours survive, but a text that ends right after
// "$5\n" loses even the good entries 1 and 2. A wording on the key's own line keeps a trailing
// escaped line end; one that starts on the next line loses all line ends at its end.
const LanguageFileCase LANGUAGE_FILE_CASES[] = {
    {"empty", "", {}, ""},
    {"single line", "$123 Hello\n", {{123, "Hello"}}, ""},
    {"multi-line then last line without line end", "$123\nHello\nWorld\n$124 x", {{123, "Hello\nWorld"}, {124, "x"}}, ""},
    {"leading zeros", "$00123 abc\n", {{123, "abc"}}, ""},
    {"entry zero is skipped silently", "$0 abc\n", {}, ""},
    {"key without digits", "$abc def\n", {}, "Invalid translation entry key: \n"},
    {"key without digits after a good one", "$7 seven\n$abc def\n", {{7, "seven"}},
     "Invalid translation entry key: \nLast valid key: 7\n"},
    {"key too large for 64 bits", "$99999999999999999999 x\n$8 y\n", {{8, "y"}},
     "Invalid translation entry key: 99999999999999999999\n"},
    {"ends inside an entry", "$1 a\n$2 b\n$5\n", {}, "Translation file is corrupted\n"},
    {"key running to the end is no key", "$1 a\n$5", {{1, "a"}}, ""},
    {"single line keeps a trailing \\n", "$1 a\\n\n", {{1, "a\n"}}, ""},
    {"multi-line loses trailing line ends", "$1\na\\n\n\n\n$2 b\n", {{1, "a"}, {2, "b"}}, ""},
    {"escaped entry starts at line starts only", "$1\nfirst\n\\$ kept\nmid \\$ stays\n\\= eq\n\\# hash\n",
     {{1, "first\n$ kept\nmid \\$ stays\n= eq\n# hash"}}, ""},
    {"a line starting with = ends the value up to the next $", "$1\nabc\n= skipped\ntext\n$2 x\n",
     {{1, "abc"}, {2, "x"}}, ""},
    {"a line starting with # ends the value and is a comment", "$1\nabc\n# note $3 not\n$2 x\n",
     {{1, "abc"}, {2, "x"}}, ""},
    {"section headers and comments", "=== Menu ===\n# comment\n$4 four\n", {{4, "four"}}, ""},
    {"later entry wins", "$4 a\n$4 b\n", {{4, "b"}}, ""},
    {"nbsp stored as U+00A0", "$4 a[nbsp]b\n", {{4, "a\xC2\xA0"
                                                     "b"}},
     ""},
    {"CR LF and CR line ends", "$1 a\r\n$2\rb\rc\r$3 d", {{1, "a"}, {2, "b\nc"}, {3, "d"}}, ""},
    {"star after the key", "$5* five\n", {{5, "five"}}, ""},
    {"only spaces are skipped after the key", "$5\tx\n$6  \ty\n$7\t\n", {{5, "\tx"}, {6, "\ty"}, {7, "\t"}}, ""},
};

TEST(ParseLanguageFile, EntriesAndLogLines) {
    for (const LanguageFileCase& c : LANGUAGE_FILE_CASES) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        TranslationEntries entries = parse_language_file(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
        EXPECT_EQ(entries, c.expected);
    }
}

TEST(LanguageCodes, TableIsPinned) {
    EXPECT_EQ(LANGUAGE_CODES.front().name, "English");
    EXPECT_EQ(LANGUAGE_CODES.back().name, "Turkish");
    std::set<int> numbers;
    // A number used twice would collapse into one element and leave the set smaller than
    // LANGUAGE_COUNT.
    for (const LanguageCode& language : LANGUAGE_CODES) numbers.insert(language.number);
    EXPECT_EQ(numbers.size(), LANGUAGE_COUNT);
    // 28 is a gap in the numbering, so the numbers cannot be taken for positions in the table.
    EXPECT_FALSE(numbers.contains(28));
    std::optional<LanguageCode> polish = find_language("Polish");
    ASSERT_TRUE(polish);
    EXPECT_EQ(polish->code, "pl");
    EXPECT_EQ(polish->number, 24);
    EXPECT_EQ(polish->own_name, "Polski");
    EXPECT_EQ(polish->percentage, 80);
    // The lookup takes the exact English name: neither the code nor another letter case matches.
    EXPECT_FALSE(find_language("pl"));
    EXPECT_FALSE(find_language("polish"));
}

// Only names from the table become a file name, whatever the settings file holds.
TEST(LanguageFilePath, OnlyKnownLanguages) {
    EXPECT_EQ(language_file_path("Polish", "/t/"), "/t/Polish.txt");
    EXPECT_EQ(language_file_path("Chinese (Simplified)", "/t/"), "/t/Chinese (Simplified).txt");
    EXPECT_FALSE(language_file_path("../../etc/passwd", "/t/"));
    EXPECT_FALSE(language_file_path("", "/t/"));
}

TEST(ReadLanguageEntries, ReadsKnownFilesOnly) {
    ScratchFolder folder;
    folder.write("Polish.txt", "$11567406591202 1 bajt\n");
    folder.write("Klingon.txt", "$11567406591202 x\n");
    std::string base = folder.path() + "/";
    EXPECT_EQ(read_language_entries("Polish", base), (TranslationEntries{{ONE_BYTE_ENTRY, "1 bajt"}}));
    EXPECT_TRUE(read_language_entries("Klingon", base).empty());
    // A known language without a file gives no entries instead of an error.
    EXPECT_TRUE(read_language_entries("German", base).empty());  // no file
    EXPECT_TRUE(read_language_entries("", base).empty());
    // A folder under the file's name exists but cannot be read as a file, which must throw and not
    // pass for a missing one.
    std::filesystem::create_directories(folder.path("French.txt"));
    EXPECT_THROW(read_language_entries("French", base), FileError);
}

TEST(TranslateInLanguage, ReadsOnDemandAndCachesSingleTexts) {
    ScratchFolder folder;
    // The second line end after $5 matters: with only one the whole text would count as corrupted
    // and the Polish wording would be lost.
    folder.write("Polish.txt", "$11567406591202 {n} bajt\n$5\n\n");
    LanguageCache cache{folder.path() + "/"};
    EXPECT_EQ(translate(cache, "Polish", ONE_BYTE_ID, "1 byte", {{"n", "1"}}), "1 bajt");
    // Changing the file after the first lookup shows whether the second one still reads it.
    folder.write("Polish.txt", "$11567406591202 changed\n");
    EXPECT_EQ(translate(cache, "Polish", ONE_BYTE_ID, "1 byte", {{"n", "1"}}), "1 bajt");  // cached
    // Entry 6 is not in the file, so the given wording is used, and its "{{" becomes a plain "{"
    // without starting a placeholder.
    EXPECT_EQ(translate(cache, "Polish", TEXT_ID_BASE + 6, "six {{n}"), "six {n}");
    // The fallback wording gets the same treatment as a translated one: {n} is filled in and
    // [nbsp] becomes U+00A0.
    EXPECT_EQ(translate(cache, "German", ONE_BYTE_ID, "{n} byte[nbsp]", {{"n", "1"}}), "1 byte\xC2\xA0");
    // A lookup that found nothing is remembered as an empty text under language and entry number.
    EXPECT_EQ(cache.texts.at({"German", ONE_BYTE_ENTRY}), "");
    EXPECT_EQ(cache.texts.at({"Polish", 6}), "");
}

}  // namespace
}  // namespace korvella
