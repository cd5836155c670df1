/*
 * Exercises two opposite edits at one cell: split_wire_at_point cuts the wires running through it,
 * and board_try_wire_fusion joins two wires ending on it. A split puts its records into
 * undo_history itself, while the fusion tests work with the records it returns. In both, the lower
 * wire id survives in its slot, new pieces are appended, and a wire that was joined away leaves a
 * tombstone.
 */
#include "model/board/wire_fusion.hpp"

#include <gtest/gtest.h>

#include "model/board/board_fixture.hpp"
#include "model/board/change_commit.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::BoardTest;
using board_test::empty_schematic;
using board_test::path_through;
using board_test::place;

using SplitTest = BoardTest;

// Both wires have (2, 2) in their interior, so one click cuts both. The new pieces are appended in
// the order of the wires they came from: wire 0 gives wire 2 and wire 1 gives wire 3.
TEST_F(SplitTest, ClickOnACrossingCutsBothWires) {
    Schematic schematic = empty_schematic();
    add_plain_wire(schematic, path_through({{0, 2}, {4, 2}}));
    add_plain_wire(schematic, path_through({{2, 0}, {2, 4}}));
    const Schematic before = schematic;

    ASSERT_TRUE(split_wire_at_point(schematic, {2, 2}));

    ASSERT_EQ(wires_len(schematic), 4);
    EXPECT_EQ(schematic.wires[0].path, path_through({{0, 2}, {2, 2}}));
    EXPECT_EQ(schematic.wires[1].path, path_through({{2, 0}, {2, 2}}));
    EXPECT_EQ(schematic.wires[2].path, path_through({{2, 2}, {4, 2}}));
    EXPECT_EQ(schematic.wires[3].path, path_through({{2, 2}, {2, 4}}));
    ASSERT_EQ(undo_history.size(), 1u);
    // Both cuts form a single undo step. Each wire's shortened path comes directly before the
    // piece cut from it, the reverse of the order board_update_wires returns for a body cut.
    EXPECT_EQ(undo_history[0], (UndoStep{
                                   make_wire_path(0, before.wires[0].path, schematic.wires[0].path),
                                   make_wire_add(2, schematic.wires[2]),
                                   make_wire_path(1, before.wires[1].path, schematic.wires[1].path),
                                   make_wire_add(3, schematic.wires[3]),
                               }));
}

TEST_F(SplitTest, NothingToCutRecordsNothing) {
    Schematic schematic = empty_schematic();
    add_plain_wire(schematic, path_through({{0, 2}, {4, 2}}));
    add_plain_wire(schematic, path_through({{4, 2}, {4, 5}}));
    const Schematic before = schematic;
    EXPECT_FALSE(split_wire_at_point(schematic, {4, 2}));  // only ends lie there
    EXPECT_FALSE(split_wire_at_point(schematic, {9, 9}));
    EXPECT_EQ(schematic, before);
    EXPECT_TRUE(undo_history.empty());
}

// The first part keeps width, comment and colour, and the new piece inherits the colour alone.
// This differs from board_update_wires, where a piece cut off by a body keeps the width as well.
TEST_F(SplitTest, NewPieceStartsAtOneBitWithoutTheComment) {
    Schematic schematic = empty_schematic();
    add_plain_wire(schematic, path_through({{0, 0}, {4, 0}}), 9, "data", bits(16));
    ASSERT_TRUE(split_wire_at_point(schematic, {1, 0}));
    EXPECT_EQ(schematic.wires[0].word_size, bits(16));
    EXPECT_EQ(schematic.wires[0].comment, "data");
    EXPECT_EQ(schematic.wires[0].color, 9);
    EXPECT_EQ(schematic.wires[1].word_size, bits(1));
    EXPECT_EQ(schematic.wires[1].comment, "");
    EXPECT_EQ(schematic.wires[1].color, 9);
}

using FusionTest = BoardTest;

// Both wires end at (2, 0) and would otherwise qualify, but the gate's output pin lies there. The
// out-of-budget mark does not lift the block.
TEST_F(FusionTest, PinAtTheCellPreventsFusionEvenOfAGhost) {
    Schematic schematic = empty_schematic();
    int64_t gate = place(schematic, com_not_bit, {0, 0});
    schematic.components[static_cast<size_t>(gate)].out_of_budget_ghost_kind = com_not_bit;
    add_plain_wire(schematic, path_through({{2, -3}, {2, 0}}));
    add_plain_wire(schematic, path_through({{2, 0}, {2, 3}}));
    const Schematic before = schematic;
    EXPECT_TRUE(board_try_wire_fusion({2, 0}, schematic).empty());
    EXPECT_EQ(schematic, before);
}

// At (2, 0) a single wire ends. At (1, 0) two wires cross but none ends, and a wire passing
// through does not count towards the two that are needed.
TEST_F(FusionTest, OneWireAtTheCellIsNotEnough) {
    Schematic schematic = empty_schematic();
    add_plain_wire(schematic, path_through({{0, 0}, {2, 0}}));
    add_plain_wire(schematic, path_through({{1, -1}, {1, 1}}));  // passes through, does not end there
    const Schematic before = schematic;
    EXPECT_TRUE(board_try_wire_fusion({2, 0}, schematic).empty());
    EXPECT_TRUE(board_try_wire_fusion({1, 0}, schematic).empty());
    EXPECT_EQ(schematic, before);
}

// In each case the wires meet at (2, 0). Wire a is added first and so has the lower id, which
// makes it the survivor and fixes where the joined path starts.
struct JoinCase {
    const char* name;
    Path a;
    Path b;
    Path joined;
};

TEST_F(FusionTest, JoinedPathRunsFromTheFirstWiresFarEnd) {
    // A segment is a length and a direction; here 0 runs towards larger x, 2 towards larger y and
    // 4 towards smaller x. Straight runs merge, so lengths 2 and 3 become one segment of 5, while
    // a corner keeps two. In the third case a's far end is (5, 0), so the path runs back from
    // there with direction 4.
    const JoinCase cases[] = {
        {"straight, a ends there", path_through({{0, 0}, {2, 0}}), path_through({{2, 0}, {5, 0}}),
         new_path({0, 0}, {new_segment(5, 0)})},
        {"straight, both reversed", path_through({{2, 0}, {0, 0}}), path_through({{5, 0}, {2, 0}}),
         new_path({0, 0}, {new_segment(5, 0)})},
        {"straight, from the right", path_through({{5, 0}, {2, 0}}), path_through({{0, 0}, {2, 0}}),
         new_path({5, 0}, {new_segment(5, 4)})},
        {"corner keeps its bend", path_through({{0, 0}, {2, 0}}), path_through({{2, 0}, {2, 3}}),
         new_path({0, 0}, {new_segment(2, 0), new_segment(3, 2)})},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        Schematic schematic = empty_schematic();
        add_plain_wire(schematic, c.a, 3, "a");
        add_plain_wire(schematic, c.b, 4, "b");
        std::vector<Change> changes = board_try_wire_fusion({2, 0}, schematic);
        // Wire 0 already has the comment "a", so no comment record appears and "b" survives only
        // in the delete record.
        EXPECT_EQ(changes, (std::vector<Change>{make_wire_path(0, c.a, c.joined), make_wire_del(1, c.b, 4, "b")}));
        EXPECT_EQ(schematic.wires[0].path, c.joined);
        EXPECT_EQ(schematic.wires[0].color, 3);
        // The joined wire's slot is reset to a default Wire, comment included, unlike
        // board_delete_wire, which leaves the comment.
        EXPECT_EQ(schematic.wires[1], Wire{});
    }
}

// Wires 0 and 1 are joined by id order, although 0 and 2 would form a straight line. Wire 1 is
// stored from (2, 3) to (2, 0), so it is walked backwards to continue from the meeting cell.
TEST_F(FusionTest, LowestTwoOfThreeWiresAreJoined) {
    Schematic schematic = empty_schematic();
    add_plain_wire(schematic, path_through({{0, 0}, {2, 0}}));
    add_plain_wire(schematic, path_through({{2, 3}, {2, 0}}));
    add_plain_wire(schematic, path_through({{2, 0}, {5, 0}}));
    ASSERT_EQ(board_try_wire_fusion({2, 0}, schematic).size(), 2u);
    EXPECT_EQ(schematic.wires[0].path, path_through({{0, 0}, {2, 0}, {2, 3}}));
    EXPECT_TRUE(is_tombstone(schematic.wires[1]));
    EXPECT_EQ(schematic.wires[2].path, path_through({{2, 0}, {5, 0}}));
}

TEST_F(FusionTest, SurvivorTakesTheOtherCommentWhenItHasNone) {
    Schematic schematic = empty_schematic();
    Path a = path_through({{0, 0}, {2, 0}});
    Path b = path_through({{2, 0}, {2, 2}});
    add_plain_wire(schematic, a, 1, "");
    add_plain_wire(schematic, b, 2, "clock");
    std::vector<Change> changes = board_try_wire_fusion({2, 0}, schematic);
    Path joined = path_through({{0, 0}, {2, 0}, {2, 2}});
    // The comment record comes first, then the new path, then the deletion. The delete record
    // still holds "clock", so undoing can give it back to wire 1.
    EXPECT_EQ(changes, (std::vector<Change>{make_wire_comment(0, "", "clock"), make_wire_path(0, a, joined),
                                            make_wire_del(1, b, 2, "clock")}));
    EXPECT_EQ(schematic.wires[0].comment, "clock");
}

// After a join only the two far ends exist. Wire 0 contributes the selection state of (0, 0) and
// wire 1 that of (4, 0), which together form one entry under id 0.
TEST_F(FusionTest, SelectionFollowsTheFarEnds) {
    Schematic schematic = empty_schematic();
    add_plain_wire(schematic, path_through({{0, 0}, {2, 0}}));
    add_plain_wire(schematic, path_through({{2, 0}, {4, 0}}));
    selected_wires[0] = {true, true, {0, 0}, {2, 0}};
    selected_wires[1] = {true, true, {2, 0}, {4, 0}};
    board_try_wire_fusion({2, 0}, schematic);
    EXPECT_EQ(selected_wires, (WireSelections{{0, {true, true, {0, 0}, {4, 0}}}}));

    Schematic other = empty_schematic();
    add_plain_wire(other, path_through({{0, 0}, {2, 0}}));
    add_plain_wire(other, path_through({{2, 0}, {4, 0}}));
    // Now just the two ends at the meeting cell (2, 0) are selected. They vanish in the join, so
    // no entry remains. The whole map is assigned because the first half left one behind.
    selected_wires = {{0, {false, true, {0, 0}, {2, 0}}}, {1, {true, false, {2, 0}, {4, 0}}}};
    board_try_wire_fusion({2, 0}, other);
    EXPECT_TRUE(selected_wires.empty());
}

TEST_F(FusionTest, UndoAndRedoRestoreBothWires) {
    Schematic schematic = empty_schematic();
    add_plain_wire(schematic, path_through({{0, 0}, {2, 0}}), 1, "");
    add_plain_wire(schematic, path_through({{2, 0}, {2, 2}}), 2, "clock");
    const Schematic before = schematic;
    UndoStep step = board_try_wire_fusion({2, 0}, schematic);
    const Schematic after = schematic;

    board_undo(schematic, step);
    EXPECT_EQ(schematic, before);
    board_redo(schematic, step);
    // Undo must restore the schematic exactly, but after redo slot 1 is required only to be a
    // tombstone, not to equal the cleared wire that the fusion left.
    EXPECT_EQ(schematic.wires[0], after.wires[0]);
    EXPECT_TRUE(is_tombstone(schematic.wires[1]));
}

}  // namespace
}  // namespace korvella
