/*
 * Checks that edits to a schematic are recorded as Change lists which can be undone and redone.
 * board_commit_change receives the ids of new components and new wires, trims wires that lie under
 * component bodies, and returns the records; board_undo and board_redo then apply such a list
 * backwards or forwards. Some tests commit a real placement, while others build an UndoStep by
 * hand and replay it. A replay expects the schematic to be in the state the step left, so tests
 * that already made the edit undo first, and those that only describe it redo first.
 */
#include "model/board/change_commit.hpp"

#include <gtest/gtest.h>

#include "model/board/board_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::BoardTest;
using board_test::empty_schematic;
using board_test::path_through;
using board_test::place;
using board_test::visible_board;

constexpr int64_t COMMIT_SLAB_ID = 0xC0881701;  // body cells (0, 0) to (4, 0)

class CommitTest : public BoardTest {
protected:
    // The base fixture is set up first, then the slab is registered, because a custom component
    // gets its body from the prototype list by id. The radius of 6 more than covers the farthest
    // body cell, which is 4 away.
    void SetUp() override {
        BoardTest::SetUp();
        Prototype slab{};
        slab.shape = {{0, 0, 5, 1}};
        slab.max_radius = 6;
        ASSERT_EQ(custom_prototypes_set(COMMIT_SLAB_ID, slab), "");
    }
    Schematic schematic = empty_schematic();
};

TEST_F(CommitTest, PlacingAcrossWiresAndUndoingIt) {
    add_plain_wire(schematic, path_through({{2, -3}, {2, 3}}), 1, "cut");   // crosses the slab's middle
    add_plain_wire(schematic, path_through({{1, 0}, {3, 0}}), 2, "under");  // lies wholly under it
    // Copied before the slab is placed, so undoing has to take the slab away as well as restore
    // both wires.
    const Schematic before = schematic;
    int64_t slab = board_test::place_custom(schematic, COMMIT_SLAB_ID, {0, 0});

    // Placing the slab leaves the wires alone; the commit cuts them. "cut" loses cell (2, 0) and
    // falls into (2, -3) to (2, -1), which keeps id 0, and (2, 1) to (2, 3), which becomes wire 2.
    // "under" has no cell left and is deleted.
    std::vector<Change> changes = board_commit_change(schematic, {slab}, {});

    Path kept = path_through({{2, -3}, {2, -1}});
    ASSERT_EQ(wires_len(schematic), 3);
    // Id 0 with an empty Component stands for "no component", so this first record is an addition.
    // The wire records carry the old paths from the copy, since the schematic no longer has them.
    EXPECT_EQ(changes, (std::vector<Change>{
                           make_component_change(0, Component{}, slab, schematic.components[1]),
                           make_wire_add(2, schematic.wires[2]),
                           make_wire_path(0, before.wires[0].path, kept),
                           make_wire_del(1, before.wires[1].path, 2, "under"),
                       }));
    EXPECT_EQ(schematic.wires[1].path, Path{});  // deleted, not only emptied

    board_undo(schematic, changes);
    EXPECT_EQ(visible_board(schematic), before);
    // Redoing must bring the second piece back at id 2 and leave slot 1 a tombstone, so that ids
    // held by other records still match.
    board_redo(schematic, changes);
    EXPECT_EQ(schematic.wires[0].path, kept);
    EXPECT_EQ(schematic.wires[2].path, path_through({{2, 1}, {2, 3}}));
    EXPECT_TRUE(is_tombstone(schematic.wires[1]));
    EXPECT_EQ(schematic.components[1].kind, com_custom);
}

TEST_F(CommitTest, NewWiresAreRecordedOnceInTheirFinalForm) {
    board_test::place_custom(schematic, COMMIT_SLAB_ID, {0, 0});
    // Both cells lie on the slab, so nothing remains of this wire and it gets no record at all.
    int64_t emptied = add_plain_wire(schematic, path_through({{1, 0}, {2, 0}}));
    // Cell (4, 0) is the slab's last one. The wire is recorded as a single addition that already
    // has the trimmed path, not as an addition followed by a path change.
    int64_t trimmed = add_plain_wire(schematic, path_through({{4, 0}, {4, 3}}));
    std::vector<Change> changes = board_commit_change(schematic, {}, {emptied, trimmed});
    EXPECT_EQ(changes, (std::vector<Change>{make_wire_add(trimmed, schematic.wires[1])}));
    EXPECT_EQ(schematic.wires[1].path, path_through({{4, 1}, {4, 3}}));
    // An id beyond the components in the schematic is rejected.
    EXPECT_THROW(board_commit_change(schematic, {5}, {}), IndexError);
}

TEST_F(CommitTest, RotationUndoPutsTheOldComponentBackInItsSlot) {
    int64_t gate = place(schematic, com_and_bit, {0, 0});
    // A copy, because rotating changes the component in its slot and the record needs the old
    // state.
    Component before = schematic.components[static_cast<size_t>(gate)];
    select_component(gate, before);
    ASSERT_TRUE(board_try_rotate_component(schematic, gate));
    // The same id on both sides describes a replacement in place, so the component keeps its slot
    // number in both directions.
    UndoStep step{make_component_change(gate, before, gate, schematic.components[static_cast<size_t>(gate)])};
    Component after = schematic.components[static_cast<size_t>(gate)];
    board_undo(schematic, step);
    EXPECT_EQ(schematic.components[static_cast<size_t>(gate)], before);
    board_redo(schematic, step);
    EXPECT_EQ(schematic.components[static_cast<size_t>(gate)], after);
}

TEST_F(CommitTest, AllRemovalsOfAStepComeBeforeItsReCreations) {
    // One step that replaced the component in slot 1 by another.
    int64_t slot = place(schematic, com_off, {0, 0});
    Component replaced = schematic.components[static_cast<size_t>(slot)];
    board_delete_component(schematic, slot);
    // The freed slot is handed out again, which gives two records in one step that compete for the
    // same slot.
    ASSERT_EQ(place(schematic, com_on, {3, 3}), slot);
    Component replacement = schematic.components[static_cast<size_t>(slot)];
    // The addition is listed before the removal. Redone strictly in list order, com_on would go
    // into a slot com_off still holds, and the removal would then clear it. Taking the removals
    // first makes the list order harmless.
    UndoStep step{make_component_change(0, Component{}, slot, replacement),
                  make_component_change(slot, replaced, 0, Component{})};
    board_undo(schematic, step);
    EXPECT_EQ(schematic.components[static_cast<size_t>(slot)], replaced);
    board_redo(schematic, step);
    EXPECT_EQ(schematic.components[static_cast<size_t>(slot)], replacement);
}

TEST_F(CommitTest, ComponentRecordWithoutIdsDoesNothing) {
    place(schematic, com_off, {0, 0});
    const Schematic before = schematic;
    // Id 0 on both sides names no component, so neither direction has anything to remove or
    // create.
    UndoStep step{make_component_change(0, Component{}, 0, Component{})};
    board_undo(schematic, step);
    board_redo(schematic, step);
    EXPECT_EQ(schematic, before);
}

TEST_F(CommitTest, DeletedComponentComesBackWhole) {
    // Many fields are given distinctive values, so that one lost by the record or by the
    // re-creation shows up in the comparison.
    int64_t probe = board_add_component(schematic, {
                                                       .kind = com_probe_memory_word,
                                                       .position = {4, 4},
                                                       .rotation = 3,
                                                       .user_label = "watch",
                                                       .selected_programs = {{"main", {"prog/main.asm"}}},
                                                       .settings = {7},
                                                       .ui_order = 12,
                                                       .linked_components = {{id(77), id(5), "ram", 16, bits(8)}},
                                                   });
    Component before = schematic.components[static_cast<size_t>(probe)];
    UndoStep step{make_component_change(probe, before, 0, Component{})};
    board_delete_component(schematic, probe);
    board_undo(schematic, step);
    EXPECT_EQ(schematic.components[static_cast<size_t>(probe)], before);
    board_redo(schematic, step);
    // Deleting leaves an empty Component in the slot instead of closing the gap, so the ids of
    // later components do not shift.
    EXPECT_EQ(schematic.components[static_cast<size_t>(probe)], Component{});
}

TEST_F(CommitTest, WireComesBackAtItsIdWithOneBit) {
    // Eight bits wide on purpose: the deletion record takes a path, a colour and a comment but no
    // width, so the wire comes back one bit wide.
    add_plain_wire(schematic, path_through({{0, 0}, {0, 4}}), 6, "bus", bits(8));
    // Copied because the redo below empties the wire's path.
    Path path = schematic.wires[0].path;
    UndoStep step{make_wire_del(0, path, 6, "bus")};
    board_redo(schematic, step);
    EXPECT_TRUE(is_tombstone(schematic.wires[0]));
    board_undo(schematic, step);
    EXPECT_EQ(schematic.wires[0].path, path);
    EXPECT_EQ(schematic.wires[0].color, 6);
    EXPECT_EQ(schematic.wires[0].comment, "bus");
    EXPECT_EQ(schematic.wires[0].word_size, bits(1));
}

TEST_F(CommitTest, ColourAndCommentRecordsSwapValues) {
    add_plain_wire(schematic, path_through({{0, 0}, {0, 4}}), 1, "a");
    Change color{};
    color.wire_id = 0;
    color.kind = ChangeKind::wire_color;
    color.from_color = 1;
    color.to_color = 9;
    // One step may change several properties of the same wire. Redo writes the "to" values 9 and
    // "b", undo the "from" values 1 and "a".
    UndoStep step{color, make_wire_comment(0, "a", "b")};
    board_redo(schematic, step);
    EXPECT_EQ(schematic.wires[0].color, 9);
    EXPECT_EQ(schematic.wires[0].comment, "b");
    board_undo(schematic, step);
    EXPECT_EQ(schematic.wires[0].color, 1);
    EXPECT_EQ(schematic.wires[0].comment, "a");
}

}  // namespace
}  // namespace korvella
