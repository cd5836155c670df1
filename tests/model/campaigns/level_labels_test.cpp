/*
 * Runs a table of short texts through parse_level_localized_labels and compares the resulting
 * pairs and the exact standard output. The level holds one old pair beforehand, which tells the
 * two outcomes apart: a good table replaces it, even when empty, while a failed read keeps it and
 * logs the level name and a message.
 */
#include "model/campaigns/level_labels.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

using Labels = std::vector<std::pair<std::string, std::string>>;
const std::string LABELS_LEVEL_NAME = "campaign/level_x";

struct LabelCase {
    const char* name;
    const char* text;
    Labels expected;
    std::string log;
};

const Labels BEFORE = {{"old", "kept"}};

// A pair with an empty text is removed by putting the last pair in its place, so A, B, C, D
// without B becomes A, D, C. Order is therefore kept only up to the removed pair.
const LabelCase LABEL_CASES[] = {
    {"empty table", "{}", {}, ""},
    {"entries in order", "{`In`: `Wejście`, \"Out\": 'Wyjście',}", {{"In", "Wejście"}, {"Out", "Wyjście"}}, ""},
    {"empty text moves the last pair forward",
     "{`A`: `a`, `B`: ``, `C`: `c`, `D`: `d`}",
     {{"A", "a"}, {"D", "d"}, {"C", "c"}},
     ""},
    {"three entries, second empty", "{`A`: `a`, `B`: ``, `C`: `c`}", {{"A", "a"}, {"C", "c"}}, ""},
    {"escapes resolved", "{`A`: `x\\ny`}", {{"A", "x\ny"}}, ""},
    {"repeated key stays twice", "{`A`: `1`, `A`: `2`}", {{"A", "1"}, {"A", "2"}}, ""},
    {"comment closes the table early", "{`A`: `1`, ; }\n `B`: `2`}", {{"A", "1"}}, ""},
    {"leading line feed", "\n{`A`: `a`}", BEFORE,
     LABELS_LEVEL_NAME + "\nExpected an opening parantheses (one of '(', '[' or '{'), got '\n'\n"},
    {"last entry without comma before a line feed", "{`A`: `a`\n}", BEFORE,
     LABELS_LEVEL_NAME + "\nExpected a ',' or end of table\n"},
    {"bare element", "{A: `a`}", BEFORE, LABELS_LEVEL_NAME + "\nExpected an opening quote (one of \", ' or `)\n"},
    {"unknown escape", "{`A`: `\\q`}", BEFORE, LABELS_LEVEL_NAME + "\nInvalid escape character 'q'\n"},
};

TEST(ParseLevelLocalizedLabels, PairsAndLogLines) {
    for (const LabelCase& c : LABEL_CASES) {
        SCOPED_TRACE(c.name);
        Level level{};
        level.localized_labels = BEFORE;
        testing::internal::CaptureStdout();
        parse_level_localized_labels(level, LABELS_LEVEL_NAME, c.text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
        // Compares vectors, so order and repeated keys count.
        EXPECT_EQ(level.localized_labels, c.expected);
    }
}

}  // namespace
}  // namespace korvella
