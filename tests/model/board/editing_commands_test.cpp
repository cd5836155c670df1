/*
 * Exercises the commands around the undo history and the selection. The tests put changes into the
 * history with add_undo_changes and then watch how undo and redo move undo_pointer, replace wire
 * paths, clear the selection and reset the compile error. The selection tests check what lands in
 * the shared selection maps and which wire paths are recorded with them, as a later drag commit
 * relies on those paths.
 */
#include "model/board/editing_commands.hpp"

#include <gtest/gtest.h>

#include "model/board/board_fixture.hpp"
#include "model/board/drag_move.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::BoardTest;
using board_test::empty_schematic;
using board_test::path_through;
using board_test::place;

class CommandsTest : public BoardTest {
protected:
    // One stored step: a wire whose path went from A to B.
    void record_path_step() {
        // The wire is placed with path B already, because the history describes changes that have
        // been made; undoing the step then turns the path into A.
        add_plain_wire(state.schematic, B);
        std::vector<Change> step{make_wire_path(0, A, B)};
        add_undo_changes(step);
    }
    const Path A = path_through({{0, 0}, {2, 0}});
    const Path B = path_through({{0, 0}, {0, 2}});
    ModelContext state{empty_schematic()};
};

TEST_F(CommandsTest, NothingToUndoOrRedoLeavesEverything) {
    selected_wires[3] = {true, false, {}, {}};
    EXPECT_FALSE(undo_board(state));
    EXPECT_FALSE(redo_board(state));
    EXPECT_EQ(selected_wires.size(), 1u);
}

TEST_F(CommandsTest, UndoAndRedoWalkTheHistory) {
    record_path_step();
    selected_wires[0] = {true, false, {}, {}};
    ASSERT_TRUE(undo_board(state));
    // undo_pointer is the index of the last applied step: 0 after one step and -1 when nothing is
    // left to undo.
    EXPECT_EQ(undo_pointer, -1);
    EXPECT_EQ(state.schematic.wires[0].path, A);
    EXPECT_TRUE(selected_wires.empty());
    EXPECT_FALSE(undo_board(state));
    ASSERT_TRUE(redo_board(state));
    EXPECT_EQ(undo_pointer, 0);
    EXPECT_EQ(state.schematic.wires[0].path, B);
    EXPECT_FALSE(redo_board(state));
}

TEST_F(CommandsTest, UndoForgetsTheReportedCompileErrorAndRedoDoesNotBringItBack) {
    record_path_step();
    state.compile_error = circular_dependency;
    EXPECT_FALSE(redo_board(state));
    EXPECT_EQ(state.compile_error, circular_dependency) << "a refused redo changes nothing";
    ASSERT_TRUE(undo_board(state));
    EXPECT_EQ(state.compile_error, no_error);
    ASSERT_TRUE(redo_board(state));
    EXPECT_EQ(state.compile_error, no_error);
    state.compile_error = wire_mix;
    // Puts the pointer before the only step, so that undo has nothing to do and must leave the
    // error alone.
    undo_pointer = -1;
    EXPECT_FALSE(undo_board(state));
    EXPECT_EQ(state.compile_error, wire_mix) << "a refused undo changes nothing";
}

TEST_F(CommandsTest, FailedUndoKeepsThePointerAndFailedRedoHasMovedIt) {
    std::vector<Change> step{make_wire_path(4, A, B)};  // no wire 4 on this board
    add_undo_changes(step);
    // Undo moves the pointer after the changes are applied, so a throw leaves it at 0. Redo moves
    // it first, so after the throw it already stands at 0 instead of -1.
    EXPECT_THROW(undo_board(state), IndexError);
    EXPECT_EQ(undo_pointer, 0);
    undo_pointer = -1;
    EXPECT_THROW(redo_board(state), IndexError);
    EXPECT_EQ(undo_pointer, 0);
}

TEST_F(CommandsTest, StashRecordsOnlyTheSelectedWires) {
    add_plain_wire(state.schematic, A);
    add_plain_wire(state.schematic, B);
    // Both entries start out wrong on purpose. Wire 0 is selected and gets its current path A;
    // wire 1 isn't, so its outdated entry stays.
    drag_move_original_wire_paths[0] = B;
    drag_move_original_wire_paths[1] = A;
    selected_wires[0] = {true, false, {}, {}};
    stash_move(state);
    EXPECT_EQ(drag_move_original_wire_paths.at(0), A);
    EXPECT_EQ(drag_move_original_wire_paths.at(1), A);
    selected_wires[7] = {true, false, {}, {}};
    EXPECT_THROW(stash_move(state), IndexError);
}

TEST_F(CommandsTest, SelectAllTakesPlacedPartsAndLiveWires) {
    int64_t gate = place(state.schematic, com_off, {0, 0});
    int64_t port = place(state.schematic, com_pipelined_load_port, {5, 5});
    add_plain_wire(state.schematic, A);
    add_plain_wire(state.schematic, B);
    make_tombstone(state.schematic, 1);
    // The load port is skipped for its kind and wire 1 because it is a tombstone; neither may show
    // up in the selection or among the recorded paths.
    select_all(state);
    EXPECT_EQ(selected_components.size(), 1u);
    EXPECT_TRUE(selected_components.contains(gate));
    EXPECT_FALSE(selected_components.contains(port));
    EXPECT_EQ(selected_wires, (WireSelections{{0, {true, true, {0, 0}, {2, 0}}}}));
    EXPECT_EQ(drag_move_original_wire_paths.at(0), A);
    EXPECT_FALSE(drag_move_original_wire_paths.contains(1));
    for (ComponentKind kind : {com_none, com_cc_input_buffer, com_pipelined_load_port, com_deleted_1}) {
        EXPECT_FALSE(is_selectable(kind)) << to_text(kind);
    }
    EXPECT_TRUE(is_selectable(com_custom));
}

TEST_F(CommandsTest, SelectingWireEndsAddsToTheEntry) {
    add_plain_wire(state.schematic, A);
    select_wire_ends(state, 0, false, true);
    EXPECT_EQ(selected_wires.at(0), (WireSelection{false, true, {0, 0}, {2, 0}}));
    // The flags are merged with the entry: selecting the start must not drop the finish that was
    // selected before.
    select_wire_ends(state, 0, true, false);
    EXPECT_EQ(selected_wires.at(0), (WireSelection{true, true, {0, 0}, {2, 0}}));
    EXPECT_EQ(drag_move_original_wire_paths.at(0), A);
}

}  // namespace
}  // namespace korvella
