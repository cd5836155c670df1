#include "model/isa_spec/include_files.hpp"

#include <gtest/gtest.h>

#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

TEST(NormalizeProgramPath, FoldsDotsAndSlashes) {
    struct Case {
        const char* path;
        const char* normalized;
    } cases[] = {
        {"a/b", "a/b"},  {"a\\b", "a/b"},  {"a/./b", "a/b"},      {"a//b/", "a/b"},
        {"a/../b", "b"}, {"../a", "../a"}, {"a/../../b", "../b"}, {"/etc/x", "/etc/x"},
        {"\\x", "/x"},   {"", ""},         {"..", ".."},          {"a/b/../..", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(normalize_program_path(c.path), c.normalized);
    }
    EXPECT_EQ(folder_of("a/b/c.asm"), "a/b/");
    EXPECT_EQ(folder_of("c.asm"), "");
}

TEST(ReadInclude, OnlyFilesInsideTheFolder) {
    ScratchFolder folder;
    folder.write("prog/a.asm", "nop\n");
    EXPECT_EQ(read_include(folder.path(), "prog/a.asm"), (IncludeLookup{il_found, "nop\n"}));
    EXPECT_EQ(read_include(folder.path(), "prog/b.asm").kind, il_missing);
    EXPECT_EQ(read_include(folder.path(), "prog").kind, il_missing);
    EXPECT_EQ(read_include(folder.path(), "../a.asm").kind, il_outside);
    EXPECT_EQ(read_include(folder.path(), "/etc/hostname").kind, il_outside);
    std::filesystem::create_symlink(folder.path("prog"), folder.path("inside"));
    EXPECT_EQ(read_include(folder.path(), "inside/a.asm").kind, il_found);
}

}  // namespace
}  // namespace korvella
