/*
 * Drags selected components and wire ends over a small board and then commits the move as a list
 * of changes. A test selects parts, takes a movement id, calls drag one or more times and checks
 * the schematic together with the shared selection maps. A refused step has to leave both
 * untouched. board_commit_move compares the moved board with the origins in the selection and with
 * the wire paths recorded when the ends were selected, so selecting must come before dragging. The
 * resulting changes are then undone and redone to show that they describe the whole move.
 */
#include "model/board/drag_move.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "model/board/board_fixture.hpp"
#include "model/board/change_commit.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/editing_commands.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::BoardTest;
using board_test::empty_schematic;
using board_test::path_through;
using board_test::place;

constexpr int64_t DRAG_WALL_ID = 0xD4A60001;  // body cells (0, -4) to (0, 4)
constexpr int64_t RING_ID = 0xD4A60002;       // body cells around a free centre cell
constexpr int64_t DRAG_SLAB_ID = 0xD4A60003;  // body cells (0, 0) to (4, 0)

class DragTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Prototype wall{};
        // A shape entry is x, y, width, height: {0, -4, 1, 9} covers x = 0 and y from -4 to 4.
        wall.shape = {{0, -4, 1, 9}};
        wall.max_radius = 5;
        ASSERT_EQ(custom_prototypes_set(DRAG_WALL_ID, wall), "");
        Prototype ring{};
        // Two rows of three and one cell on either side close the ring, corners included, so no
        // wire can reach the centre (0, 0) even diagonally.
        ring.shape = {{-1, -1, 3, 1}, {-1, 1, 3, 1}, {-1, 0, 1, 1}, {1, 0, 1, 1}};
        ring.max_radius = 3;
        ASSERT_EQ(custom_prototypes_set(RING_ID, ring), "");
        Prototype slab{};
        slab.shape = {{0, 0, 5, 1}};
        slab.max_radius = 6;
        ASSERT_EQ(custom_prototypes_set(DRAG_SLAB_ID, slab), "");
    }

    void select(int64_t component_id) { select_component(component_id, component(component_id)); }
    // Goes through the editing command because it also records the wire's current path, which the
    // commit needs as the state before the drag.
    void select_ends(int64_t wire_id, bool start, bool finish) { select_wire_ends(state, wire_id, start, finish); }
    const Component& component(int64_t id) const { return state.schematic.components[static_cast<size_t>(id)]; }
    const Path& path(int64_t wire_id) const { return state.schematic.wires[static_cast<size_t>(wire_id)].path; }
    // Hands over the shared selection maps themselves, since an accepted step updates the
    // positions kept in them.
    bool drag(int64_t movement_id, Point offset) {
        return board_can_multi_drag(movement_id, state.schematic, offset, selected_components, selected_wires);
    }
    // Commits the way the editing commands do, storing one undo step.
    void commit() {
        std::vector<Change> changes = board_commit_move(state.schematic);
        add_undo_changes(changes);
    }

    ModelContext state{empty_schematic(20)};
};

TEST_F(DragTest, MovementIdsCountUpAndNeverWrap) {
    EXPECT_EQ(get_movement_id(), 1);
    EXPECT_EQ(get_movement_id(), 2);
    // With the counter at the largest int64_t, taking one more id has to throw instead of wrapping
    // round to ids that were used before.
    next_cache_id = std::numeric_limits<int64_t>::max();
    EXPECT_THROW(get_movement_id(), OverflowError);
}

TEST_F(DragTest, ZeroOffsetChangesNothing) {
    select(place(state.schematic, com_off, {0, 0}));
    const Schematic before = state.schematic;
    EXPECT_FALSE(drag(get_movement_id(), {0, 0}));
    EXPECT_EQ(state.schematic, before);
}

TEST_F(DragTest, ComponentsMoveWithoutTouchingUnselectedWires) {
    int64_t gate = place(state.schematic, com_not_bit, {0, 0});
    // The wire starts right beside the gate's body cells (0, 0) and (1, 0), yet it stays where it
    // is because it isn't selected.
    add_plain_wire(state.schematic, path_through({{2, 0}, {5, 0}}));
    const Path wire_before = path(0);
    select(gate);
    int64_t id = get_movement_id();
    ASSERT_TRUE(drag(id, {0, 3}));
    // Offsets are relative to the step before, not to the start of the drag: (0, 3) and then (1,
    // 0) end at (1, 3).
    ASSERT_TRUE(drag(id, {1, 0}));
    EXPECT_EQ(component(gate).position, (Point{1, 3}));
    EXPECT_EQ(path(0), wire_before);
    // The origin keeps the position from before the drag until the commit, while the center
    // follows the part. The center counts in quarter cells: (6, 12) is (1.5, 3), the middle of the
    // body cells (1, 3) and (2, 3).
    EXPECT_EQ(selected_components.at(gate).origin, (Point{0, 0}));
    EXPECT_EQ(selected_components.at(gate).center, (Point{1 * 4 + 2, 3 * 4}));
}

TEST_F(DragTest, WireWithBothEndsSelectedIsRoutedAnew) {
    board_test::place_custom(state.schematic, DRAG_WALL_ID, {2, 5});  // cells (2, 1) to (2, 9)
    add_plain_wire(state.schematic, path_through({{0, 0}, {4, 0}}));
    select_ends(0, true, true);
    // Shifted by three rows, the straight wire would run through (2, 3), which belongs to the
    // wall, so it needs a new route even though both ends move by the same offset.
    ASSERT_TRUE(drag(get_movement_id(), {0, 3}));
    EXPECT_EQ(get_start(path(0)), (Point{0, 3}));
    EXPECT_EQ(get_finish(path(0)), (Point{4, 3}));
    EXPECT_GT(path(0).segments.size(), 1u);  // around the wall, not shifted across it
    EXPECT_EQ(selected_wires.at(0), (WireSelection{true, true, {0, 3}, {4, 3}}));
}

TEST_F(DragTest, OneUnroutableWireRefusesTheWholeStep) {
    int64_t gate = place(state.schematic, com_off, {-5, -5});
    board_test::place_custom(state.schematic, RING_ID, {10, 10});
    add_plain_wire(state.schematic, path_through({{0, 0}, {3, 0}}));
    add_plain_wire(state.schematic, path_through({{10, 5}, {10, 10}}));  // its finish sits inside the ring
    select(gate);
    select_ends(0, true, false);
    // Moving the start of wire 1 calls for a new route to (10, 10), which the ring encloses. The
    // gate and wire 0 are not blocked themselves, so they show that nothing is moved halfway.
    select_ends(1, true, false);
    const Schematic before = state.schematic;
    const ComponentSelections components_before = selected_components;
    const WireSelections wires_before = selected_wires;

    EXPECT_FALSE(drag(get_movement_id(), {1, 0}));
    EXPECT_EQ(state.schematic, before);
    EXPECT_EQ(selected_components, components_before);
    EXPECT_EQ(selected_wires, wires_before);
}

TEST_F(DragTest, GhostMayLandOnABodyButWireEndsMayNot) {
    place(state.schematic, com_not_bit, {5, 0});  // body (5, 0) and (6, 0)
    int64_t ghost = place(state.schematic, com_off, {0, 0});
    // The flag is what lets this part be dropped on the gate's body cell (5, 0).
    state.schematic.components[static_cast<size_t>(ghost)].is_overlap_ghost = true;
    select(ghost);
    int64_t id = get_movement_id();
    EXPECT_TRUE(drag(id, {5, 0}));
    EXPECT_EQ(component(ghost).position, (Point{5, 0}));

    add_plain_wire(state.schematic, path_through({{3, 3}, {3, 1}}));
    // Without this the ghost would still be selected and take part in the wire drags below.
    clear_selections();
    select_ends(0, false, true);
    EXPECT_FALSE(drag(get_movement_id(), {3, -1}));  // the end would land on (6, 0)
    EXPECT_TRUE(drag(get_movement_id(), {1, -1}));   // (4, 0) is the gate's input pin
}

TEST_F(DragTest, MovingEndsMustStayOnTheMap) {
    add_plain_wire(state.schematic, path_through({{17, 0}, {19, 0}}));
    select_ends(0, false, true);
    // The end at (19, 0) would reach x = 20, which is already outside a board made with 20; the
    // second drag stays in column 19 and is accepted.
    EXPECT_FALSE(drag(get_movement_id(), {1, 0}));
    EXPECT_TRUE(drag(get_movement_id(), {0, 1}));
}

TEST_F(DragTest, CommitRecordsTheDragAndUndoRedoRestoreIt) {
    // The gate drags the start of wire 0 along; the moved gate lands on the unselected finish of wire 1,
    // which the wire update then pulls back out of its body.
    int64_t gate = place(state.schematic, com_off, {0, 0});  // body (0, 0), pin (1, 0)
    add_plain_wire(state.schematic, path_through({{1, 0}, {4, 0}}));
    add_plain_wire(state.schematic, path_through({{-4, 2}, {1, 2}}));
    select(gate);
    select_ends(0, true, false);
    select_ends(1, true, false);
    const Schematic before = state.schematic;
    const Path wire0_before = path(0);
    const Path wire1_before = path(1);

    int64_t id = get_movement_id();
    ASSERT_TRUE(drag(id, {1, 1}));
    // The second step adds to the first, so the gate has moved by (1, 2) in total and its body now
    // covers the finish of wire 1 at (1, 2).
    ASSERT_TRUE(drag(id, {0, 1}));
    ASSERT_EQ(component(gate).position, (Point{1, 2}));
    const Path wire1_dragged = path(1);

    std::vector<Change> changes = board_commit_move(state.schematic);
    const Schematic after = state.schematic;
    const Path wire1_trimmed = path(1);
    ASSERT_NE(wire1_trimmed, wire1_dragged);  // the update took its finish out of the gate's body

    Component gate_before = before.components[static_cast<size_t>(gate)];
    // One change for the gate, one for either dragged wire, and a second one for wire 1 from the
    // wire update. Both entries for wire 1 hold the same two paths, so undoing them one after the
    // other still ends at the path from before the drag.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0], make_component_change(gate, gate_before, gate, component(gate)));
    EXPECT_EQ(changes[1], make_wire_path(0, wire0_before, path(0)));
    EXPECT_EQ(changes[2], make_wire_path(1, wire1_before, wire1_trimmed));
    EXPECT_EQ(changes[3], make_wire_path(1, wire1_before, wire1_trimmed));  // the update's own, from before the drag
    // The commit moves the origin to the new position, so a following drag is measured from there.
    EXPECT_EQ(selected_components.at(gate).origin, (Point{1, 2}));

    add_undo_changes(changes);
    ASSERT_TRUE(undo_board(state));
    EXPECT_EQ(state.schematic, before);
    ASSERT_TRUE(redo_board(state));
    EXPECT_EQ(state.schematic, after);
}

TEST_F(DragTest, SelectedWireEmptiedByTheUpdateComesBackWithItsPreDragPath) {
    int64_t gate = place(state.schematic, com_off, {3, 4});  // body (3, 4)
    add_plain_wire(state.schematic, path_through({{3, 5}, {4, 5}}));
    select(gate);
    select_ends(0, true, false);
    const Schematic before = state.schematic;

    // The selected start moves from (3, 5) to (4, 6) while the finish stays at (4, 5) under the
    // gate. Taking the finish out of the body leaves nothing of this one-cell wire, so it is
    // deleted.
    ASSERT_TRUE(drag(get_movement_id(), {1, 1}));  // the body lands on the wire's unselected finish (4, 5)
    std::vector<Change> changes = board_commit_move(state.schematic);

    ASSERT_EQ(changes.size(), 2u);
    // A single deletion stands for both the drag and the removal. It has to carry the old path
    // from (3, 5) to (4, 5), not the dragged one, or undo would bring the wire back in the wrong
    // place.
    EXPECT_EQ(changes[1], make_wire_del(0, before.wires[0].path, 0, ""));
    EXPECT_TRUE(is_tombstone(state.schematic.wires[0]));
    EXPECT_TRUE(selected_wires.empty());
    board_undo(state.schematic, changes);
    EXPECT_EQ(state.schematic, before);
}

TEST_F(DragTest, StaleRecordedPathOfAnUnselectedWireIsIgnored) {
    int64_t slab = board_test::place_custom(state.schematic, DRAG_SLAB_ID, {8, 3});
    add_plain_wire(state.schematic, path_through({{10, 0}, {12, 0}}), 2, "old");
    // Entries can outlive the selection that made them, so the commit must go by the wires
    // selected now and not by what the map happens to hold.
    drag_move_original_wire_paths[0] = path_through({{0, 9}, {5, 9}});  // left from an earlier selection
    select(slab);
    const Schematic before = state.schematic;

    // The slab moves from row 3 to row 0 and covers x from 8 to 12, which includes the wire from
    // (10, 0) to (12, 0).
    ASSERT_TRUE(drag(get_movement_id(), {0, -3}));  // the slab covers the whole wire
    std::vector<Change> changes = board_commit_move(state.schematic);

    ASSERT_EQ(changes.size(), 2u);
    // The deletion holds the path the wire really had, not the recorded one in row 9; with that
    // one, undo would restore a different wire.
    EXPECT_EQ(changes[1], make_wire_del(0, before.wires[0].path, 2, "old"));
    board_undo(state.schematic, changes);
    EXPECT_EQ(state.schematic, before);
}

TEST_F(DragTest, CommitWithoutARecordedPathIsRefusedBeforeAnyChange) {
    int64_t gate = place(state.schematic, com_off, {0, 0});
    add_plain_wire(state.schematic, path_through({{5, 5}, {7, 5}}));
    select(gate);
    // Writing the entry by hand skips the recording of the path that select_ends would do.
    selected_wires[0] = {true, false, {5, 5}, {7, 5}};
    ASSERT_TRUE(drag(get_movement_id(), {0, 1}));
    const Schematic moved = state.schematic;
    const ComponentSelections selection = selected_components;
    // The missing path has to be noticed before the first write: the schematic keeps its dragged
    // state and the selection its old origins.
    EXPECT_THROW(board_commit_move(state.schematic), InternalError);
    EXPECT_EQ(state.schematic, moved);
    EXPECT_EQ(selected_components, selection);
}

TEST_F(DragTest, DrawingAWireDragsItsStart) {
    add_wire_from_pos(state, {0, 0}, 5);
    int64_t id = get_movement_id();
    ASSERT_TRUE(drag(id, {3, 0}));
    ASSERT_TRUE(drag(id, {0, 2}));
    const Path drawn = path(0);
    // The steps add up to (3, 2). The start of the path is the end being dragged, and the finish
    // stays at (0, 0) where drawing began.
    EXPECT_EQ(drawn, path_through({{3, 2}, {2, 2}, {0, 0}}));
    commit();
    // Drawing and dragging form one undo step, so a single undo removes the wire altogether and
    // redo brings it back with its final path.
    ASSERT_EQ(undo_history.size(), 1u);
    ASSERT_TRUE(undo_board(state));
    EXPECT_TRUE(is_tombstone(state.schematic.wires[0]));
    ASSERT_TRUE(redo_board(state));
    EXPECT_EQ(path(0), drawn);
}

}  // namespace
}  // namespace korvella
