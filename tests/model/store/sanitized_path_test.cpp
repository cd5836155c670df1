/*
 * Checks how free text becomes a typed path, and how such paths are joined, split, compared and
 * made absolute. Each path type wraps a plain string in value; sanitize uses the type to choose
 * the file ending and the default file name. Paths can also be built straight from raw text, so
 * the join operator has to drop dot parts on its own. The tests need no files; only the last one
 * asks for the current folder.
 */
#include "model/store/sanitized_path.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unordered_set>

namespace korvella {
namespace {

const std::string PREFIX = "\\\\?\\";

struct SanitizeCase {
    // A text with a NUL inside needs an explicit length, as in the a\0b case; sanitizing cuts it
    // at the NUL.
    std::string text;
    // The result as SanitizedFolder. A ".." is dropped without removing the name before it:
    // "a/../b" gives "a/b", not "b". The bare name "con" gives an empty folder in any tested
    // letter case, while "a/CON" stays.
    std::string folder;
    // The result as AsmRelativePath. The ending is added unless it is there in any letter case, so
    // "Main.ASM" stays and "ab.as" becomes "ab.as.asm". A text that ends in a separator gets the
    // default name, as "dir/" does, but an empty one becomes just ".asm".
    std::string program;
};

// Leading spaces go before the prefix is removed and not after it, which is why the spaces behind
// the prefix survive. Trailing dots and spaces go at the end of the text only, so "main. ." gives
// "main" but "a. /" keeps "a. ".
const SanitizeCase SANITIZE_CASES[] = {
    {"", "", ".asm"},
    {"/", "", "/new_program.asm"},
    {"a\\\\b//c", "a/b/c", "a/b/c.asm"},
    {"  " + PREFIX + "C:\\Users\\x\\", "C/Users/x", "C/Users/x/new_program.asm"},
    {"x:y*z?.asm", "xyz.asm", "xyz.asm"},
    {std::string("a\0b", 3), "a", "a.asm"},
    {PREFIX + "  x", "  x", "  x.asm"},
    {"con", "", "con.asm"},
    {"Con", "", "Con.asm"},
    {"a/CON", "a/CON", "a/CON.asm"},
    {"CON.asm", "CON.asm", "CON.asm"},
    {"a/../b", "a/b", "a/b.asm"},
    {"a/..", "a", "a/new_program.asm"},
    {"../", "", ".asm"},
    {"../../x", "x", "x.asm"},
    {"./x", "x", "x.asm"},
    {"/../x", "/x", "/x.asm"},
    {"main.", "main", "main.asm"},
    {"main. .", "main", "main.asm"},
    {"a. /", "a. ", "a. /new_program.asm"},
    {"Main.ASM", "Main.ASM", "Main.ASM"},
    {"ab.as", "ab.as", "ab.as.asm"},
    {"a/:/b", "a/b", "a/b.asm"},
    {"dir/", "dir", "dir/new_program.asm"},
    {"tab\there<>|\"", "tabhere", "tabhere.asm"},
    {"/home/user/saves", "/home/user/saves", "/home/user/saves.asm"},
    {"Zażółć/ünï", "Zażółć/ünï", "Zażółć/ünï.asm"},
};

TEST(Sanitize, FoldersAndPrograms) {
    for (const SanitizeCase& c : SANITIZE_CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sanitize<SanitizedFolder>(c.text).value, c.folder);
        EXPECT_EQ(sanitize<AsmRelativePath>(c.text).value, c.program);
    }
}

TEST(Sanitize, KindsAndRootForm) {
    EXPECT_EQ(as_circuit_path("x.DATA").value, "x.DATA");
    // Empty text gives the bare ending; the default name "circuit.data" comes from
    // default_sanitized_file_name.
    EXPECT_EQ(as_circuit_path("").value, ".data");
    EXPECT_EQ(sanitize<IsaSpecPath>("my spec").value, "my spec.isa");
    EXPECT_EQ(sanitize<IsaSpecPath>("d/").value, "d/spec.isa");
    // With true as second argument the colon of a drive survives, as in "C:/Users/x"; with false
    // "C:x" becomes "Cx".
    EXPECT_EQ(as_sanitized_folder_name("  " + PREFIX + "C:\\Users\\x\\", true).value, "C:/Users/x");
    EXPECT_EQ(as_sanitized_folder_name("/home/u/.local/share/Korvella", true).value, "/home/u/.local/share/Korvella");
    EXPECT_EQ(as_sanitized_folder_name("C:x", false).value, "Cx");
    // This variant leaves ".." in place, so such a value depends on the join to remove it.
    EXPECT_EQ(as_sanitized_folder_name_unsafe("a/../b").value, "a/../b");
    EXPECT_EQ(default_path<AsmRelativePath>().value, "new_program.asm");
    EXPECT_EQ(default_sanitized_file_name<CircuitPath>().value, "circuit.data");
    EXPECT_EQ(default_path<IsaSpecPath>().value, "spec.isa");
    EXPECT_EQ(default_path<SanitizedFolder>().value, "");
}

TEST(IsSanitized, AcceptsOnlyCleanProgramPaths) {
    const std::pair<std::string, bool> cases[] = {
        {"b.asm", true},    {"dir/Main.ASM", true}, {" b.asm", false},    {"b.asm ", false},
        {"a//b.asm", false}, {"b.as", false},       {"a\\b.asm", false},  {"../b.asm", false},
        {"", false},         {".asm", true},        {"a:b.asm", false},   {PREFIX + "C:x.asm", true},
    };
    for (const auto& [text, clean] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(is_sanitized(text), clean);
        // What is_sanitized accepts must pass through sanitize unchanged. Text with the Windows
        // prefix is left out, because sanitize removes the prefix.
        if (clean && !text.starts_with("\\\\")) {
            EXPECT_EQ(sanitize<AsmRelativePath>(text).value, text);
        }
    }
}

TEST(JoinBelow, StaysBelowTheFolder) {
    SanitizedFolder root{"/r"};
    // An empty folder adds no slash, so the result stays relative.
    EXPECT_EQ((SanitizedFolder{} / AsmRelativePath{"p.asm"}).value, "p.asm");
    // A leading slash on the right side does not restart at the root, unlike with
    // std::filesystem::path.
    EXPECT_EQ((root / AsmRelativePath{"/p.asm"}).value, "/r/p.asm");
    EXPECT_EQ((root / AsmRelativePath{""}).value, "/r");
    EXPECT_EQ((root / sanitize<AsmRelativePath>("/")).value, "/r/new_program.asm");
    // Paths made without sanitize still cannot climb out.
    EXPECT_EQ((root / AsmRelativePath{"../../etc/passwd"}).value, "/r/etc/passwd");
    // Dot parts are dropped and not resolved, so "a" stays although ".." follows it.
    EXPECT_EQ((root / as_sanitized_folder_name_unsafe("a/./../b")).value, "/r/a/b");
}

TEST(PathParts, ParentNameAndNames) {
    EXPECT_EQ(parent(AsmRelativePath{"a"}).value, "");
    EXPECT_EQ(parent(SanitizedFolder{}).value, "");
    EXPECT_EQ(parent(AsmRelativePath{"a/b/c.asm"}).value, "a/b");
    EXPECT_EQ(file_name(AsmRelativePath{"a/b.asm"}), "b.asm");
    EXPECT_EQ(file_name(AsmRelativePath{"b.asm"}), "b.asm");
    // Splitting an empty path gives one empty name and not an empty list; a leading slash likewise
    // gives an empty first name.
    EXPECT_EQ(names(SanitizedFolder{}), (std::vector<std::string>{""}));
    EXPECT_EQ(names(AsmRelativePath{"/a/b"}), (std::vector<std::string>{"", "a", "b"}));
}

TEST(Ancestry, IgnoresLetterCaseButNotWholeNames) {
    // A folder does not count as above itself.
    EXPECT_FALSE(is_parent_or_above(SanitizedFolder{"a"}, SanitizedFolder{"a"}));
    EXPECT_TRUE(is_parent_or_above(SanitizedFolder{"a"}, AsmRelativePath{"A/b"}));
    EXPECT_FALSE(is_parent_or_above(SanitizedFolder{"a"}, AsmRelativePath{"ab/c"}));
    // The empty folder consists of one empty name. That matches the first name of "/a" but not
    // that of "a/b".
    EXPECT_FALSE(is_parent_or_above(SanitizedFolder{}, AsmRelativePath{"a/b"}));
    EXPECT_TRUE(is_parent_or_above(SanitizedFolder{}, AsmRelativePath{"/a"}));
    EXPECT_EQ((AsmRelativePath{"a/b/c.asm"} - SanitizedFolder{"a"}).value, "b/c.asm");
    // A path that is not below the folder comes back unchanged.
    EXPECT_EQ((AsmRelativePath{"x/c.asm"} - SanitizedFolder{"a"}).value, "x/c.asm");
    EXPECT_EQ(try_replace_parent_or_above(SanitizedFolder{"a"}, SanitizedFolder{"b/c"}, AsmRelativePath{"a/x.asm"}).value,
              "b/c/x.asm");
    // "ab" merely begins with "a", so nothing is replaced.
    EXPECT_EQ(try_replace_parent_or_above(SanitizedFolder{"a"}, SanitizedFolder{"b"}, AsmRelativePath{"ab/x.asm"}).value,
              "ab/x.asm");
}

TEST(Comparison, ByteWiseAndCaseSensitive) {
    EXPECT_FALSE(AsmRelativePath{"A"} == AsmRelativePath{"a"});
    // Upper case letters have the lower byte values, so "B" sorts before "a".
    EXPECT_TRUE(SanitizedFolder{"B"} < SanitizedFolder{"a"});
    EXPECT_TRUE(SanitizedFolder{"a"} < SanitizedFolder{"ab"});
    // Equal values must also hash alike: the repeated "x.isa" collapses, "X.isa" stays, and two
    // remain.
    std::unordered_set<IsaSpecPath> set{IsaSpecPath{"x.isa"}, IsaSpecPath{"x.isa"}, IsaSpecPath{"X.isa"}};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ToAbsolutePath, AbsoluteAsIsOthersBelowTheCurrentFolder) {
    std::string current = std::filesystem::current_path().string();
    EXPECT_EQ(to_absolute_path(SanitizedFolder{"/r/x"}), "/r/x");
    // The empty folder means the current folder itself, with no slash added.
    EXPECT_EQ(to_absolute_path(SanitizedFolder{}), current);
    EXPECT_EQ(to_absolute_path(AsmRelativePath{"campaign/level/a.asm"}), current + "/campaign/level/a.asm");
}

}  // namespace
}  // namespace korvella
