/*
 * Checks how a finished drag becomes one undo step, both for moved components and for a newly
 * drawn wire. A move needs stash_move first, then the drag, then commit_drag_move, which records
 * what changed since the stash. Drawing starts with add_wire_from_pos instead, and its commit
 * records the finished wire as an addition and ends the drawing. Selection, new_wire_id and
 * undo_history are globals that these steps share.
 */
#include "presenter/flows/board/commands/drag_moves.hpp"

#include <gtest/gtest.h>

#include "model/board/board_state.hpp"
#include "model/board/drag_move.hpp"
#include "model/board/editing_commands.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::path_through;
using board_test::place;

class DragMoves : public test::HelperTest {
protected:
    // Stands in for the pointer: it moves the selected parts by the offset. commit_drag_move takes
    // no offset itself, so it relies on what this call has done.
    bool drag(Point offset) {
        return board_can_multi_drag(movement, model_ctx.schematic, offset, selected_components, selected_wires);
    }
    const Wire& wire(int64_t id) const { return model_ctx.schematic.wires[size_t(id)]; }
    // Fetched once for each fixture object, so the drags of one test belong to the same movement.
    int64_t movement = get_movement_id();
};

TEST_F(DragMoves, AnUnchangedMoveRecordsNothing) {
    const int64_t gate = place(model_ctx.schematic, com_not_bit, {0, 0});
    select_component(gate, model_ctx.schematic.components[size_t(gate)]);
    stash_move(model_ctx);
    // No drag happened, so the board still equals the stash and there is nothing to record.
    EXPECT_FALSE(commit_drag_move(model_ctx));
    EXPECT_TRUE(undo_history.empty());
    EXPECT_TRUE(selected_components.contains(gate)) << "an ordinary drag keeps the selection";
}

TEST_F(DragMoves, AMoveIsOneUndoStep) {
    const int64_t gate = place(model_ctx.schematic, com_not_bit, {0, 0});
    select_component(gate, model_ctx.schematic.components[size_t(gate)]);
    // Has to come before the drag, as it keeps the state that the commit compares with and that
    // undo goes back to.
    stash_move(model_ctx);
    const Schematic before = model_ctx.schematic;
    ASSERT_TRUE(drag({0, 3}));
    ASSERT_TRUE(commit_drag_move(model_ctx));
    ASSERT_EQ(undo_history.size(), 1u);
    EXPECT_EQ(undo_history[0].size(), 1u);
    ASSERT_TRUE(undo_board(model_ctx));
    // The raw board can be compared here: a move changes a component in its slot and leaves no
    // empty one behind.
    EXPECT_EQ(model_ctx.schematic, before);
}

TEST_F(DragMoves, ADrawnWireIsRecordedAsItsCreation) {
    add_wire_from_pos(model_ctx, {0, 0}, 5);
    // Kept in a local, because the commit resets new_wire_id.
    const int64_t drawn = new_wire_id;
    set_wire_comment(model_ctx.schematic, drawn, "note");
    ASSERT_TRUE(drag({4, 0}));
    ASSERT_TRUE(commit_drag_move(model_ctx));

    ASSERT_EQ(undo_history.size(), 1u);
    // The step holds an addition of the wire as it stands after the commit, comment included, and
    // not a start of zero length followed by a move.
    EXPECT_EQ(undo_history[0], (UndoStep{make_wire_add(drawn, wire(drawn))}));
    // The dragged end comes first in the path and the starting point last.
    EXPECT_EQ(wire(drawn).path, path_through({{4, 0}, {0, 0}}));
    EXPECT_EQ(wire(drawn).color, 5);
    EXPECT_EQ(new_wire_id, INVALID_WIRE_ID);
    EXPECT_TRUE(selected_wires.empty());
    EXPECT_TRUE(selected_components.empty());

    ASSERT_TRUE(undo_board(model_ctx));
    // Undoing an addition leaves a tombstone, so the id stays taken and redo can bring the wire
    // back in the same slot.
    EXPECT_TRUE(is_tombstone(wire(drawn)));
    ASSERT_TRUE(redo_board(model_ctx));
    EXPECT_EQ(wire(drawn).path, path_through({{4, 0}, {0, 0}}));
}

TEST_F(DragMoves, OnlyTheFirstChangeOfTheDrawnWireIsRecorded) {
    add_wire_from_pos(model_ctx, {0, 0}, 0);
    const int64_t drawn = new_wire_id;
    ASSERT_TRUE(drag({4, 0}));
    // An input pin at (2, 0), inside the drawn wire: the wire update cuts the wire there in the commit.
    place(model_ctx.schematic, com_not_bit, {2, 1}, 1);
    ASSERT_TRUE(commit_drag_move(model_ctx));
    ASSERT_EQ(wires_len(model_ctx.schematic), 2) << "the drawn wire and the piece cut from it";
    ASSERT_EQ(undo_history.size(), 1u);
    // Both entries are additions of the wires as they end up: the drawn wire already shortened,
    // and the piece under id 1. The cut is not listed as a later change of the drawn wire.
    EXPECT_EQ(undo_history[0], (UndoStep{make_wire_add(drawn, wire(drawn)), make_wire_add(1, wire(1))}));
    ASSERT_TRUE(undo_board(model_ctx));
    EXPECT_TRUE(is_tombstone(wire(0)));
    EXPECT_TRUE(is_tombstone(wire(1)));
}

TEST_F(DragMoves, AWireReleasedWhereItStartedLeavesNoStep) {
    add_wire_from_pos(model_ctx, {3, 3}, 0);
    // The wire never got any length, so it leaves no trace in the history, but the drawing still
    // has to end: new_wire_id is reset all the same.
    EXPECT_FALSE(commit_drag_move(model_ctx));
    EXPECT_TRUE(undo_history.empty());
    EXPECT_EQ(new_wire_id, INVALID_WIRE_ID);
}

TEST_F(DragMoves, AReadOnlyCircuitCommitsNothing) {
    board_test::set_loaded_level_kind(LevelKind::misc);
    const int64_t gate = place(model_ctx.schematic, com_not_bit, {0, 0});
    select_component(gate, model_ctx.schematic.components[size_t(gate)]);
    stash_move(model_ctx);
    EXPECT_FALSE(commit_drag_move(model_ctx));
    EXPECT_TRUE(undo_history.empty());
}

}  // namespace
}  // namespace korvella
