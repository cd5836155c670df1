/*
 * Tests the list diff and the report of changed English wording built in the same module, from
 * single hunks up to the file on disk. Expected hunks give a start index in the old list, the
 * removed and added items, and the unchanged neighbour on either side, empty at the ends. The
 * report tests compare whole strings, so spacing and blank lines count too.
 */
#include "model/store/english_diff.hpp"

#include <gtest/gtest.h>

#include "model/files/save_monger/file_access.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

using Lines = std::vector<std::string>;

const std::string HEADER =
    "=== The text inside -- is deprecated, while the text inside ++ is the replacement ===\n\n";

TEST(LcsDiff, Hunks) {
    EXPECT_TRUE(lcs_diff({"a", "b"}, {"a", "b"}).empty());
    EXPECT_EQ(lcs_diff({}, {"x", "y"}), (std::vector<DiffHunk>{{0, {}, {"x", "y"}, std::nullopt, std::nullopt}}));
    EXPECT_EQ(lcs_diff({"a", "b", "c"}, {"a", "x", "c"}), (std::vector<DiffHunk>{{1, {"b"}, {"x"}, "a", "c"}}));
    // A tie takes the removal first: the removed item stands before the added one's place.
    EXPECT_EQ(lcs_diff({"a"}, {"b"}), (std::vector<DiffHunk>{{0, {"a"}, {"b"}, std::nullopt, std::nullopt}}));
    // Only one item can be kept when two swap places. Here "a" stays: "b" is added before it at 0,
    // and the old "b" at index 1 is removed.
    EXPECT_EQ(lcs_diff({"a", "b"}, {"b", "a"}),
              (std::vector<DiffHunk>{{0, {}, {"b"}, std::nullopt, "a"}, {1, {"b"}, {}, "a", std::nullopt}}));
}

// Past the table's bound the diff still answers, with one hunk between the common ends.
TEST(LcsDiff, LargeInputsAreBounded) {
    // A full table would need about 4.9 billion cells. The first 100 lines match and the last ones
    // differ, which leaves 70000 - 100 = 69900 removed and 70001 - 100 = 69901 added lines in one
    // hunk.
    Lines a(70000, "same");
    Lines b = a;
    a[100] = "old";
    b[100] = "new";
    b.push_back("extra");
    std::vector<DiffHunk> hunks = lcs_diff(a, b);
    ASSERT_EQ(hunks.size(), 1u);
    EXPECT_EQ(hunks[0].start, 100);
    EXPECT_EQ(hunks[0].removed.size(), 69900u);
    EXPECT_EQ(hunks[0].added.size(), 69901u);
    EXPECT_EQ(hunks[0].before, "same");
    EXPECT_EQ(hunks[0].after, std::nullopt);
}

// Each change holds the entry's id, its old text and its new text; an empty old text marks a new
// entry.
struct DiffCase {
    const char* name;
    std::vector<EnglishChange> changes;
    std::string expected;  // after the header
};

const DiffCase DIFF_CASES[] = {
    {"new single-line entry", {{"123", "", "Hello"}}, "$123 Hello\n\n\n"},
    {"new multi-line entry", {{"7", "", "a\nb"}}, "$7\na\nb\n\n\n"},
    {"unchanged wording", {{"5", "same", "same"}}, "$5\n\n\n"},
    {"one word changed", {{"1", "one two three", "one four three"}}, "$1\nLine 1: one --two--++four++ three\n\n\n"},
    {"two words changed", {{"1", "a b c d", "a x c y"}}, "$1\nLine 1: a --b--++x++ c\nLine 1: c --d--++y++\n\n\n"},
    {"line added at the end", {{"2", "first\nsecond", "first\nsecond\nthird"}}, "$2\nLine 2-2:\n  second\n+ third\n\n\n"},
    {"line removed in the middle", {{"3", "a\nb\nc", "a\nc"}}, "$3\nLine 1-3:\n  a\n- b\n  c\n\n\n"},
    {"two entries", {{"1", "", "x"}, {"2", "y", "z"}}, "$1 x\n\n\n$2\nLine 1: --y--++z++\n\n\n"},
};

TEST(EnglishDiffText, ReportLines) {
    for (const DiffCase& c : DIFF_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(english_diff_text(c.changes), HEADER + c.expected);
    }
}

TEST(GenerateEnglishDiffFile, WritesTheReportBesideTheExecutable) {
    ScratchFolder folder;
    std::string exe_dir = folder.path() + "/";
    // Without changes the function returns before touching the disk, so the missing translations
    // folder does not matter yet.
    EXPECT_EQ(generate_english_diff_file({}, exe_dir), "");
    EXPECT_FALSE(folder.exists("translations/_english_diff.txt"));
    EXPECT_THROW(generate_english_diff_file({{"1", "", "x"}}, exe_dir), FileError);  // no translations folder
    std::filesystem::create_directories(folder.path("translations"));
    folder.write("translations/_english_diff.txt", "old report");
    // The returned path is relative to the executable's folder, and the old report is replaced,
    // not extended.
    EXPECT_EQ(generate_english_diff_file({{"123", "", "Hello"}}, exe_dir), "translations/_english_diff.txt");
    EXPECT_EQ(folder.read("translations/_english_diff.txt"), HEADER + "$123 Hello\n\n\n");
}

}  // namespace
}  // namespace korvella
