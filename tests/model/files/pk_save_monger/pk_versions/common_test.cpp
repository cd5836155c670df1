/*
 * Checks the name rules shared by packing and unpacking: which relative names may be used below a
 * folder, which names count as circuit files, and how result kinds and joined paths are spelled.
 */
#include "model/files/pk_save_monger/pk_versions/common.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

struct NameCase {
    std::string name;
    bool confined;
};

TEST(PackageNames, OnlyRelativeNamesBelowTheirFolderPass) {
    // Whole parts are judged, not substrings: "..hidden.." passes although it contains dots, while
    // "a/.." fails although it would not climb above its folder. Empty parts, as in "a//b" and
    // "a/", fail too.
    const NameCase cases[] = {
        {"circuit.data", true},
        {"sandbox/prog.asm", true},
        {"lib/alu/x", true},
        {"..hidden..", true},
        {"", false},
        {"..", false},
        {"../evil", false},
        {"a/../../evil", false},
        {"a/..", false},
        {".", false},
        {"./a", false},
        {"a/./b", false},
        {"/etc/passwd", false},
        {"a//b", false},
        {"a/", false},
        {"a\\b", false},
        {"..\\evil", false},
        {"C:evil", false},
        {"c:/evil", false},
        {std::string("a\0b", 3), false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_confined_name(c.name), c.confined);
    }
}

TEST(PackageNames, SchematicFilesByTheirLastPart) {
    EXPECT_TRUE(is_schematic_file_name("circuit.data"));
    EXPECT_TRUE(is_schematic_file_name("circuit_3.data"));
    EXPECT_TRUE(is_schematic_file_name("sandbox/circuit.data"));
    EXPECT_FALSE(is_schematic_file_name("circuit.data/x"));
    EXPECT_FALSE(is_schematic_file_name("my_circuit.data"));
    EXPECT_FALSE(is_schematic_file_name("circuit.dat"));
}

TEST(PackageResults, NamesOfKinds) {
    EXPECT_EQ(to_text(PkSer_Error_MainNotFound), "PkSer_Error_MainNotFound");
    EXPECT_EQ(to_text(PkDeser_Error_IndexDefect), "PkDeser_Error_IndexDefect");
    // A number without a named kind gives empty text.
    EXPECT_EQ(to_text(static_cast<PkDeserResultKind>(9)), "");
    // join_path adds no second slash, and an empty name adds none at all.
    EXPECT_EQ(join_path("a/", "b"), "a/b");
    EXPECT_EQ(join_path("a", ""), "a");
}

}  // namespace
}  // namespace korvella
