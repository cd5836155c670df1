/*
 * Feeds lists of change records to add_undo_changes and checks the shared undo_history and
 * undo_pointer afterwards. A call that stores something appends one step and moves the pointer
 * onto it, and the caller's own vector is filtered in place. The last test covers the text names
 * of the change kinds.
 */
#include "model/board/undo_history.hpp"

#include <gtest/gtest.h>

#include "model/board/board_fixture.hpp"

namespace korvella {
namespace {

using board_test::BoardTest;
using board_test::path_through;

const Path A = path_through({{0, 0}, {2, 0}});
const Path B = path_through({{0, 0}, {0, 2}});

using AddUndoChangesTest = BoardTest;

TEST_F(AddUndoChangesTest, NothingIsStoredForAnEditThatChangesNothing) {
    std::vector<Change> empty{};
    add_undo_changes(empty);
    std::vector<Change> unchanged{make_wire_path(0, A, A), make_wire_path(1, B, B)};
    add_undo_changes(unchanged);
    // The filtering shows in the argument too: both records have equal old and new paths, so the
    // caller's vector ends up empty.
    EXPECT_TRUE(unchanged.empty());
    EXPECT_TRUE(undo_history.empty());
    EXPECT_EQ(undo_pointer, -1);
}

TEST_F(AddUndoChangesTest, ReadOnlyCircuitStoresNothing) {
    board_test::set_loaded_level_kind(LevelKind::preview_foundry);
    std::vector<Change> changes{make_wire_path(0, A, B)};
    add_undo_changes(changes);
    EXPECT_TRUE(undo_history.empty());
}

// Removal does not keep the order. Record 0 changes nothing, so the last record moves into its
// slot and the list shrinks from three to two, giving wires 2, 1.
TEST_F(AddUndoChangesTest, UnchangedPathRecordIsReplacedByTheLastRecord) {
    std::vector<Change> changes{make_wire_path(0, A, A), make_wire_path(1, A, B), make_wire_path(2, B, A)};
    add_undo_changes(changes);
    UndoStep expected{make_wire_path(2, B, A), make_wire_path(1, A, B)};
    EXPECT_EQ(changes, expected);
    ASSERT_EQ(undo_history.size(), 1u);
    EXPECT_EQ(undo_history[0], expected);
    EXPECT_EQ(undo_pointer, 0);
}

TEST_F(AddUndoChangesTest, NewStepDropsTheRedoTail) {
    for (int64_t i = 0; i < 5; ++i) {
        std::vector<Change> step{make_wire_path(i, A, B)};
        add_undo_changes(step);
    }
    // Steps 0 to 4 are stored and the pointer steps back to 2, so steps 3 and 4 are the redo tail.
    // The next step takes index 3.
    undo_pointer = 2;
    std::vector<Change> step{make_wire_path(9, B, A)};
    add_undo_changes(step);
    ASSERT_EQ(undo_history.size(), 4u);
    EXPECT_EQ(undo_pointer, 3);
    EXPECT_EQ(undo_history[3][0].wire_id, 9);
    EXPECT_EQ(undo_history[2][0].wire_id, 2);
}

TEST(ChangeKindText, NamesAndUnknownValues) {
    EXPECT_EQ(to_text(ChangeKind::component_change), "component_change");
    EXPECT_EQ(to_text(ChangeKind::wire_add), "wire_add");
    EXPECT_EQ(to_text(ChangeKind::wire_del), "wire_del");
    EXPECT_EQ(to_text(ChangeKind::wire_path), "wire_path");
    EXPECT_EQ(to_text(ChangeKind::wire_color), "wire_color");
    EXPECT_EQ(to_text(ChangeKind::wire_comment), "wire_comment");
    EXPECT_EQ(to_text(static_cast<ChangeKind>(6)), "");
}

}  // namespace
}  // namespace korvella
