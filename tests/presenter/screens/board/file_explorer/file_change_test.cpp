/*
 * Checks the change records that the explorer reports: each kind's text, and that a record yields
 * its own kind's fields while asking for others throws InternalError.
 */
#include "presenter/screens/board/file_explorer/file_change.hpp"

#include <gtest/gtest.h>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

TEST(ExistedFileChange, KindsAreNamedAndOthersGiveNothing) {
    const char* names[] = {"SelectLeafNode", "CreateLeafNode", "MoveLeafNode", "CloneLeafNode",
                           "DeleteLeafNode", "MoveFolder",     "DeleteFolder"};
    // Kinds are made from their numbers, so this fixes the order of the enumeration as well as the
    // names.
    for (uint8_t value = 0; value < 7; ++value) {
        EXPECT_EQ(to_text(ExistedFileChangeKind(value)), names[value]);
    }
    // 7 is the first value past the last kind, 255 the largest a byte holds.
    EXPECT_EQ(to_text(ExistedFileChangeKind(7)), "");
    EXPECT_EQ(to_text(ExistedFileChangeKind(255)), "");
}

TEST(ExistedFileChange, CopiesKeepTheirKindsFieldsAndOnlyThose) {
    const auto move = move_leaf_change(AsmRelativePath{"a/old.asm"}, AsmRelativePath{"b/new.asm"});
    const ExistedFileChange<AsmRelativePath> moved = move;
    EXPECT_EQ(get_old_path(moved).value, "a/old.asm");
    EXPECT_EQ(get_new_path(moved).value, "b/new.asm");
    EXPECT_THROW(get_path(moved), InternalError);

    const auto deleted = delete_folder_change<SanitizedFolder>(SanitizedFolder{"a/b"});
    const ExistedFileChange<SanitizedFolder> copy = deleted;
    EXPECT_EQ(get_folder(copy).value, "a/b");
    EXPECT_THROW(get_old_folder(copy), InternalError);
    EXPECT_THROW(get_path(copy), InternalError);

    // The leaf path type may itself be a folder type. The kind decides which getter works, so this
    // is read with get_path and not get_folder.
    const auto chosen = leaf_change(ExistedFileChangeKind::SelectLeafNode, SanitizedFolder{"s"});
    EXPECT_EQ(get_path(chosen).value, "s");
    EXPECT_THROW(get_folder(chosen), InternalError);
    EXPECT_EQ(get_new_folder(move_folder_change<SanitizedFolder>({"x/a"}, {"a"})).value, "a");
}

}  // namespace
}  // namespace korvella
