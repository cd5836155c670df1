/*
 * Checks how translate picks a text: the active table's entry for the id if there is one,
 * otherwise the English wording passed in, with placeholders filled in afterwards. The table is
 * shared by the whole process and swapped by replace_translation_entries, so each test has to
 * leave it empty for the next.
 */
#include "model/core/translations.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

constexpr int64_t ONE_BYTE_ID = 3133711567406591202;

// Each test starts and ends in English.
class Translate : public testing::Test {
protected:
    void TearDown() override { replace_translation_entries({}); }
};

TEST_F(Translate, FallsBackToTheEnglishWording) {
    EXPECT_EQ(translate(ONE_BYTE_ID, "1 byte"), "1 byte");
    EXPECT_EQ(translate(TranslatableText{ONE_BYTE_ID, "1 byte"}), "1 byte");
    EXPECT_EQ(to_raw(TranslatableText{ONE_BYTE_ID, "1 byte"}), (RawText{ONE_BYTE_ID, "1 byte"}));
}

TEST_F(Translate, UsesTheActiveLanguageByEntryNumber) {
    // Entries are keyed by the distance from TEXT_ID_BASE, not by the full id.
    replace_translation_entries({{ONE_BYTE_ID - TEXT_ID_BASE, "1 bajt"}, {5, ""}});
    EXPECT_EQ(translate(ONE_BYTE_ID, "1 byte"), "1 bajt");
    EXPECT_EQ(translate(TEXT_ID_BASE + 5, "English"), "");  // an empty entry is still the language's text
    EXPECT_EQ(translate(TEXT_ID_BASE + 6, "English"), "English");
}

TEST_F(Translate, NbspOnlyInTheEnglishWording) {
    // The literal is split because \xA0 followed by B would be read as one longer hex escape.
    EXPECT_EQ(translate(TEXT_ID_BASE + 1, "A[nbsp]B[nbsp]"),
              "A\xC2\xA0"
              "B\xC2\xA0");
    replace_translation_entries({{1, "C[nbsp]D"}});
    EXPECT_EQ(translate(TEXT_ID_BASE + 1, "A[nbsp]B"), "C[nbsp]D");
}

struct PlaceholderCase {
    const char* text;
    std::vector<Placeholder> placeholders;
    const char* expected;
};

// "{{" gives one brace while "}}" stays as it is, so "{{{size}" becomes "{" and then "5". Inserted
// values are not scanned again, the first of two equal names wins, and an unknown or unclosed name
// is left standing.
TEST_F(Translate, FillsPlaceholdersInOnePass) {
    const PlaceholderCase cases[] = {
        {"{size}", {{"size", "5"}}, "5"},
        {"{size}", {}, "{size}"},
        {"{{size}}", {{"size", "5"}}, "{size}}"},
        {"{{{size}", {{"size", "5"}}, "{5"},
        {"{a}{b}", {{"a", "{b}"}, {"b", "x"}}, "{b}x"},
        {"{ab}", {{"ab", "first"}, {"ab", "second"}}, "first"},
        {"{size} of {size}", {{"size", "{{[nbsp]"}}, "{{[nbsp] of {{[nbsp]"},
        {"no braces", {{"size", "5"}}, "no braces"},
        {"{ unclosed {size", {{"size", "5"}}, "{ unclosed {size"},
    };
    for (const PlaceholderCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(translate(TEXT_ID_BASE, c.text, c.placeholders), c.expected);
    }
}

// The entry number is the id minus the base: from the lowest int64_t that does not fit, while from
// 0 it is merely negative and finds no entry.
TEST_F(Translate, OnlyAnIdFarBelowTheBaseOverflows) {
    EXPECT_THROW(translate(std::numeric_limits<int64_t>::min(), "x"), OverflowError);
    EXPECT_EQ(translate(0, "unnamed"), "unnamed");
}

TEST_F(Translate, ReadersSeeWholeTablesWhileTheyAreReplaced) {
    std::thread reader([] {
        for (int i = 0; i < 2000; ++i) {
            std::string text = translate(TEXT_ID_BASE + 1, "english");
            EXPECT_TRUE(text == "english" || text == "one" || text == "two") << text;
        }
    });
    // Starts with "two" at i = 0. The reader may also run before the first swap, which is why
    // "english" counts as a valid result.
    for (int i = 0; i < 200; ++i) replace_translation_entries({{1, i % 2 ? "one" : "two"}});
    reader.join();
}

}  // namespace
}  // namespace korvella
