/*
 * Exercises listing, creating, cloning, renaming, removing, reading and writing of player files
 * against a real scratch folder. Some functions take a path already joined to the root, others a
 * relative path plus the root, and the fixture serves both. Name clashes ignore letter case even
 * where the file system does not, and ordinary refusals come back as return values, while a folder
 * that cannot be made or a file that cannot be read throws FileError.
 */
#include "model/store/file_ops.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "model/files/save_monger/file_access.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

class FileOps : public testing::Test {
protected:
    ScratchFolder scratch{};
    // Built from scratch.path(), so it must stay declared after scratch: members are initialised
    // in declaration order.
    SanitizedFolder root = as_sanitized_folder_name(scratch.path(), true);

    AsmRelativePath program(const std::string& name) const { return root / sanitize<AsmRelativePath>(name); }
    SanitizedFolder folder(const std::string& name) const { return root / sanitize<SanitizedFolder>(name); }
};

TEST_F(FileOps, ListDirCreatesAMissingFolder) {
    EXPECT_EQ(list_dir(folder("new/deep")), FolderListing{});
    EXPECT_TRUE(fs::is_directory(scratch.path("new/deep")));
}

// Folders whose names sanitizing would not accept, such as "CON" or "ends.", are left out, yet the
// file "odd:name.txt" is listed. Links are skipped whether they lead to a folder or a file. Byte
// order puts "B.asm" before "a.asm".
TEST_F(FileOps, ListDirKeepsCleanFolderNamesAndAllFilesInByteOrder) {
    for (const char* name : {"b", "A", "ends.", "ends ", "has:colon", "CON", "sub"})
        fs::create_directories(scratch.path(name));
    for (const char* name : {"a.asm", "B.asm", "odd:name.txt"}) scratch.write(name, "");
    fs::create_symlink(scratch.path("sub"), scratch.path("link_to_folder"));
    fs::create_symlink(scratch.path("a.asm"), scratch.path("link_to_file.asm"));
    FolderListing listing = list_dir(root);
    EXPECT_EQ(listing.folders, (std::vector<SanitizedFolder>{{"A"}, {"b"}, {"sub"}}));
    EXPECT_EQ(listing.files, (std::vector<std::string>{"B.asm", "a.asm", "odd:name.txt"}));
}

// A file where a folder should be: the file system refuses, whoever runs the test.
TEST_F(FileOps, FoldersThatCannotBeMadeAreFileErrors) {
    scratch.write("plain", "");
    EXPECT_THROW(list_dir(folder("plain")), FileError);
    // Here the obstacle is a parent of the wanted folder, not the folder itself; the file must
    // come through unchanged in both cases.
    EXPECT_THROW(list_dir(folder("plain/below")), FileError);
    EXPECT_THROW(create_folder(folder("plain/below")), FileError);
    EXPECT_EQ(scratch.read("plain"), "");
}

TEST_F(FileOps, CheckExistsIgnoresLetterCaseAndKind) {
    scratch.write("prog.asm", "");
    fs::create_directories(scratch.path("dir"));
    EXPECT_TRUE(check_exists(program("Prog.asm")));
    EXPECT_TRUE(check_exists(folder("prog.asm")));  // a file stands in the way of a folder
    EXPECT_TRUE(check_exists(folder("DIR")));
    // Upper and lower case differ in length here: "ß" matches "SS", so comparing character by
    // character would miss it.
    scratch.write("Straße.asm", "");
    EXPECT_TRUE(check_exists(program("STRASSE.asm")));  // beyond ASCII too
    EXPECT_FALSE(check_exists(program("other.asm")));
    // A missing parent folder simply means the name is free; it is not an error.
    EXPECT_FALSE(check_exists(program("missing/x.asm")));
}

// A name that differs only in letter case already counts as taken, for files and folders alike.
// create_folder makes missing parents, whereas create_file returns false when its folder is
// missing.
TEST_F(FileOps, CreateNeverReplaces) {
    scratch.write("prog.asm", "mine");
    EXPECT_FALSE(create_file(program("PROG.asm"), "new"));
    EXPECT_FALSE(create_folder(folder("Prog.asm")));
    EXPECT_EQ(scratch.read("prog.asm"), "mine");
    EXPECT_TRUE(create_file(program("fresh.asm"), "text"));
    EXPECT_EQ(scratch.read("fresh.asm"), "text");
    EXPECT_TRUE(create_folder(folder("x/y")));
    EXPECT_TRUE(fs::is_directory(scratch.path("x/y")));
    EXPECT_FALSE(create_file(program("nowhere/a.asm"), ""));  // no folder there
}

// Numbers are tried from 0 upwards, and "PROG_2.ASM" blocks 2 despite its letter case, so the copy
// becomes prog_3.asm. An existing number is treated as part of the name: prog_0.asm is cloned to
// prog_0_0.asm.
TEST_F(FileOps, CloneTakesTheFirstFreeNumber) {
    scratch.write("prog.asm", "code");
    scratch.write("prog_0.asm", "");
    scratch.write("prog_1.asm", "");
    scratch.write("PROG_2.ASM", "");
    EXPECT_EQ(clone_file(program("prog.asm")), scratch.path("prog_3.asm"));
    EXPECT_EQ(scratch.read("prog_3.asm"), "code");
    EXPECT_EQ(clone_file(program("prog_0.asm")), scratch.path("prog_0_0.asm"));
}

TEST_F(FileOps, CloneFailuresAreLogged) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(clone_file(program("missing.asm")), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File does not exist,  " + scratch.path("missing.asm") + "\n");
    scratch.write("full.asm", "");
    // Takes the numbers 0 to 127, which are all that clone_file tries before it gives up.
    for (int n = 0; n < 128; ++n) scratch.write("full_" + std::to_string(n) + ".asm", "");
    // Reading the captured output ended the first capture, so the second message needs its own.
    testing::internal::CaptureStdout();
    EXPECT_EQ(clone_file(program("full.asm")), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Clone count exceeded,  " + scratch.path("full.asm") + "\n");
}

TEST_F(FileOps, RenameFile) {
    scratch.write("a.asm", "A");
    scratch.write("taken.asm", "T");
    fs::create_directories(scratch.path("folder.asm"));
    AsmRelativePath a{"a.asm"};
    // Changing only the letter case is refused too, because the file finds itself as the existing
    // target.
    EXPECT_EQ(rename_file(a, AsmRelativePath{"A.asm"}, root), rename_target_exists);
    EXPECT_EQ(rename_file(a, AsmRelativePath{"Taken.asm"}, root), rename_target_exists);
    EXPECT_EQ(rename_file(AsmRelativePath{"gone.asm"}, AsmRelativePath{"free.asm"}, root), rename_source_missing);
    // Both problems apply here, and the taken target is reported before the missing source.
    EXPECT_EQ(rename_file(AsmRelativePath{"gone.asm"}, AsmRelativePath{"taken.asm"}, root), rename_target_exists);
    EXPECT_EQ(rename_file(a, AsmRelativePath{"folder.asm"}, root), rename_target_exists);  // a folder is there
    EXPECT_EQ(rename_file(a, AsmRelativePath{"b.asm"}, root), rename_done);
    EXPECT_EQ(scratch.read("b.asm"), "A");
    EXPECT_EQ(scratch.read("taken.asm"), "T");
}

// The refused calls come first, as they need "src" still in place; the last call then moves it
// with its contents. An empty name stands for the root, which can be neither source nor target.
TEST_F(FileOps, RenameFolderRefusesTheRootAndItsOwnInside) {
    scratch.write("src/inner/p.asm", "p");
    fs::create_directories(scratch.path("other"));
    EXPECT_EQ(rename_folder(SanitizedFolder{"src"}, SanitizedFolder{"src/inner/x"}, root), rename_failed);
    EXPECT_EQ(rename_folder(SanitizedFolder{""}, SanitizedFolder{"x"}, root), rename_failed);
    EXPECT_EQ(rename_folder(SanitizedFolder{"src"}, SanitizedFolder{""}, root), rename_failed);
    EXPECT_EQ(rename_folder(SanitizedFolder{"src"}, SanitizedFolder{"other"}, root), rename_target_exists);
    EXPECT_EQ(rename_folder(SanitizedFolder{"none"}, SanitizedFolder{"x"}, root), rename_source_missing);
    EXPECT_EQ(rename_folder(SanitizedFolder{"src"}, SanitizedFolder{"other/moved"}, root), rename_done);
    EXPECT_EQ(scratch.read("other/moved/inner/p.asm"), "p");
}

// The link inside "tree" points to a folder outside it, so a removal that followed links would
// delete keep.asm as well.
TEST_F(FileOps, RemoveFileAndFolder) {
    scratch.write("a.asm", "");
    scratch.write("tree/x/y/z.asm", "");
    scratch.write("outside/keep.asm", "keep");
    fs::create_symlink(scratch.path("outside"), scratch.path("tree/link"));
    EXPECT_FALSE(remove_file(AsmRelativePath{"missing.asm"}, root));
    EXPECT_TRUE(remove_file(AsmRelativePath{"a.asm"}, root));
    EXPECT_FALSE(scratch.exists("a.asm"));
    EXPECT_FALSE(remove_folder(SanitizedFolder{"missing"}, root));
    EXPECT_FALSE(remove_folder(SanitizedFolder{""}, root));  // never the root
    EXPECT_TRUE(remove_folder(SanitizedFolder{"tree"}, root));
    EXPECT_FALSE(scratch.exists("tree"));
    EXPECT_EQ(scratch.read("outside/keep.asm"), "keep");  // a link is removed, not followed
}

TEST_F(FileOps, ReadAndWriteWholeFiles) {
    EXPECT_EQ(read_from_sanitized_file_path(IsaSpecPath{"spec.isa"}, root, "default"), "default");
    scratch.write("empty.isa", "");
    // An empty file is still a file: its empty text is returned, not the default.
    EXPECT_EQ(read_from_sanitized_file_path(root / IsaSpecPath{"empty.isa"}, "default"), "");
    // Missing parent folders are created, and the line ending must reach the disk unchanged,
    // without any text conversion.
    write_to_sanitized_file_path(AsmRelativePath{"deep/er/q.asm"}, "code\r\n", root);
    EXPECT_EQ(scratch.read("deep/er/q.asm"), "code\r\n");
    write_to_sanitized_file_path(root / IsaSpecPath{"spec.isa"}, "new");
    EXPECT_EQ(read_from_sanitized_file_path(IsaSpecPath{"spec.isa"}, root, "default"), "new");
    EXPECT_EQ(list_dir(root).files, (std::vector<std::string>{"empty.isa", "spec.isa"}));  // no temporary left
}

// A file that is there but cannot be read is not "missing": nobody may save a default over it.
TEST_F(FileOps, UnreadableFileIsAnError) {
    // Permission bits do not stop root from reading, so under root a folder in the file's place
    // provides the failure. Other users get a real file without any permissions.
    if (::geteuid() == 0) {
        fs::create_directories(scratch.path("spec.isa"));
    } else {
        scratch.write("spec.isa", "player's");
        fs::permissions(scratch.path("spec.isa"), fs::perms::none);
    }
    EXPECT_THROW(read_from_sanitized_file_path(IsaSpecPath{"spec.isa"}, root, "default"), FileError);
}

}  // namespace
}  // namespace korvella
