/*
 * Checks what a delete removes, either at a point or for the whole selection, and what it records
 * for undo. At a point a component comes before the wires, wire ends that meet are joined before
 * anything is deleted, and wires passing through go together. Deleted parts stay in their lists as
 * com_none slots or tombstones, so ids remain valid and the tests can look at a part after it is
 * gone. A delete that changes nothing returns false and adds no undo step.
 */
#include "presenter/flows/board/commands/delete_commands.hpp"

#include <gtest/gtest.h>

#include "model/board/board_state.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/editing_commands.hpp"
#include "model/game/utilities/build_services.hpp"
#include "presenter/flows/board/commands/point_commands.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::path_through;
using board_test::place;

class DeleteCommands : public test::HelperTest {
protected:
    // An inverter at (0, 0), its body (0, 0) to (1, 0) in the lookups: input pin (-1, 0), output (2, 0).
    int64_t place_inverter() {
        const int64_t id = place(model_ctx.schematic, com_not_bit, {0, 0});
        // Both body cells are entered by hand, so a delete at (1, 0) finds the inverter although
        // its position is (0, 0).
        set_value(board_lookups.component_at_cell, {0, 0}, id);
        set_value(board_lookups.component_at_cell, {1, 0}, id);
        return id;
    }
    // Reads the board anew at each call, so a check after a delete sees the new state and no
    // reference outlives an edit of the list.
    const Wire& wire(int64_t id) const { return model_ctx.schematic.wires[size_t(id)]; }
    const Component& component(int64_t id) const { return model_ctx.schematic.components[size_t(id)]; }
};

TEST_F(DeleteCommands, TheComponentAtThePointGoesFirst) {
    const int64_t inverter = place_inverter();
    add_plain_wire(model_ctx.schematic, path_through({{1, -3}, {1, 3}}));  // across the body
    // The wire also passes through (1, 0), but one call removes the component alone; the wire
    // would take a second call.
    EXPECT_TRUE(delete_at_point(model_ctx, {1, 0}));
    EXPECT_EQ(component(inverter).kind, com_none);
    EXPECT_FALSE(is_tombstone(wire(0)));
    EXPECT_EQ(undo_history.size(), 1u);
}

TEST_F(DeleteCommands, AFixedComponentShieldsThePoint) {
    const int64_t inverter = place_inverter();
    component_slot(model_ctx.schematic, inverter).is_immutable = true;
    add_plain_wire(model_ctx.schematic, path_through({{1, -3}, {1, 3}}));
    // A fixed component ends the search: the delete does not fall through to the wire that crosses
    // the same cell.
    EXPECT_FALSE(delete_at_point(model_ctx, {1, 0}));
    EXPECT_EQ(component(inverter).kind, com_not_bit);
    EXPECT_FALSE(is_tombstone(wire(0)));
    EXPECT_TRUE(undo_history.empty());
}

TEST_F(DeleteCommands, TwoWiresMeetingEndToEndAreJoinedThenDeleted) {
    add_plain_wire(model_ctx.schematic, path_through({{0, 5}, {3, 5}}), 0, "first");
    add_plain_wire(model_ctx.schematic, path_through({{3, 5}, {6, 5}}));
    // Both wires end at (3, 5), so the first call only joins them: wire 0 takes the full path and
    // wire 1 becomes a tombstone.
    EXPECT_TRUE(delete_at_point(model_ctx, {3, 5}));
    EXPECT_EQ(wire(0).path, path_through({{0, 5}, {6, 5}}));
    EXPECT_TRUE(is_tombstone(wire(1)));
    EXPECT_EQ(undo_history.size(), 1u);
    // The point now lies inside wire 0 and is no end any more, so the same call deletes it, as an
    // undo step of its own.
    EXPECT_TRUE(delete_at_point(model_ctx, {3, 5}));
    EXPECT_TRUE(is_tombstone(wire(0)));
    EXPECT_EQ(undo_history.size(), 2u);
}

TEST_F(DeleteCommands, OfThreeWireEndsTheTwoLowestIdsAreJoined) {
    add_plain_wire(model_ctx.schematic, path_through({{3, 5}, {3, 9}}));
    add_plain_wire(model_ctx.schematic, path_through({{0, 5}, {3, 5}}));
    add_plain_wire(model_ctx.schematic, path_through({{3, 5}, {6, 5}}));
    // Wires 1 and 2 would make a straight line, yet 0 and 1 are joined: the ids decide, not the
    // shape. Wire 0 survives, and wire 2 keeps its path.
    EXPECT_TRUE(delete_at_point(model_ctx, {3, 5}));
    EXPECT_FALSE(is_tombstone(wire(0)));
    EXPECT_TRUE(is_tombstone(wire(1)));
    EXPECT_EQ(wire(2).path, path_through({{3, 5}, {6, 5}}));
}

TEST_F(DeleteCommands, WiresThroughThePointAndNothingThere) {
    add_plain_wire(model_ctx.schematic, path_through({{0, 5}, {6, 5}}));
    add_plain_wire(model_ctx.schematic, path_through({{3, 2}, {3, 8}}));
    add_plain_wire(model_ctx.schematic, path_through({{0, 9}, {6, 9}}));
    // Nothing lies at (10, 10), so the call reports no change and leaves the history empty.
    EXPECT_FALSE(delete_at_point(model_ctx, {10, 10}));
    EXPECT_TRUE(undo_history.empty());
    // Wires 0 and 1 cross here without an end, so both go in a single undo step. Wire 2 at y = 9
    // is clear of the point.
    EXPECT_TRUE(delete_at_point(model_ctx, {3, 5}));
    EXPECT_TRUE(is_tombstone(wire(0)));
    EXPECT_TRUE(is_tombstone(wire(1)));
    EXPECT_FALSE(is_tombstone(wire(2)));
    EXPECT_EQ(undo_history.size(), 1u);
}

TEST_F(DeleteCommands, AComponentSelectedWithItsPinsTakesThoseWiresWhole) {
    const int64_t inverter = place_inverter();
    add_plain_wire(model_ctx.schematic, path_through({{2, 0}, {6, 0}}));    // on the output
    add_plain_wire(model_ctx.schematic, path_through({{-5, 0}, {-1, 0}}));  // on the input
    add_plain_wire(model_ctx.schematic, path_through({{0, 5}, {6, 5}}));    // elsewhere
    // Selects the inverter and just the one end of each wire that lies on a pin; the far ends at
    // (6, 0) and (-5, 0) stay unselected. One selected end is enough here for the whole wire to
    // go.
    select_component_pins(model_ctx, inverter);
    ASSERT_EQ(selected_wires.size(), 2u);
    EXPECT_TRUE(try_delete_selected(model_ctx));
    EXPECT_EQ(component(inverter).kind, com_none);
    EXPECT_TRUE(is_tombstone(wire(0)));
    EXPECT_TRUE(is_tombstone(wire(1)));
    EXPECT_FALSE(is_tombstone(wire(2)));
    EXPECT_TRUE(selected_components.empty());
    EXPECT_TRUE(selected_wires.empty());
    // One step holds the component and both wires, so a single undo covers the whole delete.
    EXPECT_EQ(undo_history.size(), 1u);
    EXPECT_FALSE(try_delete_selected(model_ctx)) << "nothing left selected";
}

TEST_F(DeleteCommands, AReadOnlyCircuitDeletesNothing) {
    const int64_t inverter = place_inverter();
    add_plain_wire(model_ctx.schematic, path_through({{0, 5}, {6, 5}}));
    // Selected while the circuit can still be edited, so that the refusal below has something it
    // could have deleted.
    select_all(model_ctx);
    board_test::set_loaded_level_kind(LevelKind::misc);
    EXPECT_FALSE(try_delete_selected(model_ctx));
    EXPECT_EQ(selected_components.size(), 1u) << "the selection stays";
    // Tried on a component's cell and then on a wire, since deleting at a point handles the two
    // separately.
    EXPECT_FALSE(delete_at_point(model_ctx, {0, 0}));
    EXPECT_FALSE(delete_at_point(model_ctx, {3, 5}));
    EXPECT_EQ(component(inverter).kind, com_not_bit);
    EXPECT_FALSE(is_tombstone(wire(0)));
}

}  // namespace
}  // namespace korvella
