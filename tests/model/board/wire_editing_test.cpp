/*
 * Places wires and components on a schematic, runs the wire editing functions and compares both
 * the wires left behind and the change records returned. Wire ids are indices into
 * schematic.wires, so a removed wire stays as a tombstone and a new piece goes to the end. The
 * update tests need components and wires in place before board_update_wires runs. The later tests
 * cover starting and deleting a wire directly, which also touches the global selection maps.
 */
#include "model/board/wire_editing.hpp"

#include <gtest/gtest.h>

#include "model/board/board_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::BoardTest;
using board_test::empty_schematic;
using board_test::path_through;
using board_test::place;

// A custom component that is all body: a vertical bar of three cells centred on its position.
constexpr int64_t BAR_ID = 0x3A11B001;
// All body, five cells wide from its position to the right.
constexpr int64_t SLAB_ID = 0x3A11B002;

// Registers the two custom prototypes before the test body runs. The ASSERT checks matter here: a
// fatal failure in SetUp keeps the test body from running with a missing prototype.
class WireUpdateTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Prototype bar{};
        // The rectangle is x offset, y offset, width and height. Placed at (3, 0) it covers (3,
        // -1), (3, 0) and (3, 1).
        bar.shape = {{0, -1, 1, 3}};
        bar.max_radius = 2;
        ASSERT_EQ(custom_prototypes_set(BAR_ID, bar), "");
        Prototype slab{};
        slab.shape = {{0, 0, 5, 1}};
        slab.max_radius = 6;
        ASSERT_EQ(custom_prototypes_set(SLAB_ID, slab), "");
    }
    Schematic schematic = empty_schematic();
};

// The cell under the body, (3, 0), belongs to neither part afterwards. The part at the old start
// keeps the wire's id and comment, while the part behind the body becomes wire 1 with the same
// colour and width but an empty comment.
TEST_F(WireUpdateTest, BodyAcrossTheMiddleCutsOutItsCells) {
    int64_t wire = add_plain_wire(schematic, path_through({{0, 0}, {6, 0}}), 3, "bus", bits(8));
    // The path is copied first because the update rewrites the wire in place, and the expected
    // record needs the old value.
    Path before = schematic.wires[0].path;
    ASSERT_GT(board_test::place_custom(schematic, BAR_ID, {3, 0}), 0);

    std::vector<Change> changes = board_update_wires(schematic);

    Path kept = path_through({{0, 0}, {1, 0}, {2, 0}});
    Path piece = path_through({{4, 0}, {5, 0}, {6, 0}});
    ASSERT_EQ(wires_len(schematic), 2);
    EXPECT_EQ(schematic.wires[0].path, kept);
    EXPECT_EQ(schematic.wires[0].comment, "bus");
    EXPECT_EQ(schematic.wires[0].word_size, bits(8));
    EXPECT_EQ(schematic.wires[1].path, piece);
    EXPECT_EQ(schematic.wires[1].color, 3);
    EXPECT_EQ(schematic.wires[1].comment, "");
    EXPECT_EQ(schematic.wires[1].word_size, bits(8));
    // Vector equality makes the record order part of the check: the added piece comes before the
    // shortened path of the wire it was cut from.
    EXPECT_EQ(changes, (std::vector<Change>{make_wire_add(1, schematic.wires[1]), make_wire_path(wire, before, kept)}));
}

TEST_F(WireUpdateTest, EndInsideABodyIsPulledBack) {
    // The last two cells, (3, 0) and (3, 1), both lie in the bar placed below, so the trim goes
    // back past the bend to (2, 0). Nothing is left beyond the body, so no wire is added.
    add_plain_wire(schematic, path_through({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}));
    Path before = schematic.wires[0].path;
    board_test::place_custom(schematic, BAR_ID, {3, 0});

    std::vector<Change> changes = board_update_wires(schematic);

    Path trimmed = path_through({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(schematic.wires[0].path, trimmed);
    EXPECT_EQ(changes, (std::vector<Change>{make_wire_path(0, before, trimmed)}));
}

// The slab covers x from 0 to 4 on row 0, and the wire runs from x 1 to 3, so no cell survives.
// The delete record carries the path, colour and comment needed to bring the wire back.
TEST_F(WireUpdateTest, WireInsideABodyBecomesATombstoneWithItsOldPath) {
    add_plain_wire(schematic, path_through({{1, 0}, {3, 0}}), 5, "gone");
    Path before = schematic.wires[0].path;
    board_test::place_custom(schematic, SLAB_ID, {0, 0});

    std::vector<Change> changes = board_update_wires(schematic);

    EXPECT_TRUE(is_tombstone(schematic.wires[0]));
    EXPECT_EQ(changes, (std::vector<Change>{make_wire_del(0, before, 5, "gone")}));
}

// A cut at a pin differs from a cut by a body: no cell is lost, and both halves contain the pin
// cell (2, 0).
TEST_F(WireUpdateTest, PinOnTheInteriorCutsTheWireThere) {
    place(schematic, com_not_bit, {0, 0});  // output pin (2, 0)
    add_plain_wire(schematic, path_through({{2, -2}, {2, 2}}));

    std::vector<Change> changes = board_update_wires(schematic);

    ASSERT_EQ(wires_len(schematic), 2);
    EXPECT_EQ(schematic.wires[0].path, path_through({{2, -2}, {2, -1}, {2, 0}}));
    EXPECT_EQ(schematic.wires[1].path, path_through({{2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(changes.size(), 2u);
}

// An end resting on another wire's interior cuts that wire, so wire 0 is split at (2, 0) and its
// far half is appended as wire 4. Wires 2 and 3 merely cross at (2, 3), where neither ends, and
// stay whole.
TEST_F(WireUpdateTest, WiresJoinAtEndsNotAtCrossings) {
    add_plain_wire(schematic, path_through({{0, 0}, {4, 0}}));
    add_plain_wire(schematic, path_through({{2, -2}, {2, 0}}));  // ends on the first wire's interior
    add_plain_wire(schematic, path_through({{0, 3}, {4, 3}}));
    add_plain_wire(schematic, path_through({{2, 1}, {2, 5}}));  // crosses the third wire's interior

    board_update_wires(schematic);

    ASSERT_EQ(wires_len(schematic), 5);
    EXPECT_EQ(schematic.wires[0].path, path_through({{0, 0}, {2, 0}}));
    EXPECT_EQ(schematic.wires[4].path, path_through({{2, 0}, {4, 0}}));
    EXPECT_EQ(schematic.wires[2].path, path_through({{0, 3}, {4, 3}}));
    EXPECT_EQ(schematic.wires[3].path, path_through({{2, 1}, {2, 5}}));
}

// A real gate here would cut the first wire at its output pin (2, 0) and trim the second, whose
// end (0, 0) lies in the body. With the overlap flag set, neither wire changes.
TEST_F(WireUpdateTest, GhostsNeitherCutNorTrim) {
    int64_t gate = place(schematic, com_not_bit, {0, 0});
    schematic.components[static_cast<size_t>(gate)].is_overlap_ghost = true;
    add_plain_wire(schematic, path_through({{2, -2}, {2, 2}}));
    add_plain_wire(schematic, path_through({{-3, 0}, {0, 0}}));
    const Schematic before = schematic;

    EXPECT_TRUE(board_update_wires(schematic).empty());
    EXPECT_EQ(schematic, before);
}

// The pins cut the wire into x 0 to 2, 2 to 5 and 5 to 7. The middle piece runs through the body
// and ends as a tombstone in slot 1, so the last piece has id 2. Slot 1 gets no record, although
// it takes up an id.
TEST_F(WireUpdateTest, PieceTrimmedToNothingLeavesOnlyATombstone) {
    place(schematic, com_not_bit, {3, 0});  // body (3, 0) and (4, 0), pins (2, 0) and (5, 0)
    add_plain_wire(schematic, path_through({{0, 0}, {7, 0}}));
    Path before = schematic.wires[0].path;

    std::vector<Change> changes = board_update_wires(schematic);

    Path kept = path_through({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_EQ(wires_len(schematic), 3);
    EXPECT_TRUE(is_tombstone(schematic.wires[1]));
    EXPECT_EQ(schematic.wires[2].path, path_through({{5, 0}, {6, 0}, {7, 0}}));
    EXPECT_EQ(changes, (std::vector<Change>{make_wire_add(2, schematic.wires[2]), make_wire_path(0, before, kept)}));
}

TEST_F(WireUpdateTest, UntouchedWiresGiveNoRecords) {
    EXPECT_TRUE(board_update_wires(schematic).empty());
    place(schematic, com_not_bit, {0, 0});
    // The wire ends exactly on the input pin (-1, 0). A pin at an end is a plain connection and
    // cuts nothing.
    add_plain_wire(schematic, path_through({{-5, 0}, {-1, 0}}));
    const Schematic before = schematic;
    EXPECT_TRUE(board_update_wires(schematic).empty());
    EXPECT_EQ(schematic, before);
}

using StartWireTest = BoardTest;

// With INVALID_WIRE_ID the wire is appended, and with an existing id that slot is overwritten. The
// return value is the id in both cases.
TEST_F(StartWireTest, AppendsOrReplacesWithFreshFields) {
    Schematic schematic = empty_schematic();
    Path path = path_through({{0, 0}, {2, 0}});
    EXPECT_EQ(board_start_wire(schematic, path, 4, "note", INVALID_WIRE_ID, bits(8)), 0);
    // These two fields are set by hand to show that a replacement starts from a default Wire: the
    // comparison with expected fails if either value survives.
    schematic.wires[0].delay = 9;
    schematic.wires[0].critical_path = true;

    Path other = path_through({{1, 1}, {1, 3}});
    EXPECT_EQ(board_start_wire(schematic, other, 2, "", 0, bits(1)), 0);
    Wire expected{};
    expected.color = 2;
    expected.path = other;
    expected.word_size = bits(1);
    EXPECT_EQ(schematic.wires[0], expected);
    // One wire exists, so id 1 is just past the end. Appending has to be asked for with
    // INVALID_WIRE_ID.
    EXPECT_THROW(board_start_wire(schematic, path, 0, "", 1, bits(1)), IndexError);
}

// Deleting empties the path but leaves the comment in the slot. The id must also leave both
// selection maps, or they would still refer to a wire that has no path.
TEST_F(StartWireTest, DeletingLeavesATombstoneAndDropsTheSelection) {
    Schematic schematic = empty_schematic();
    add_plain_wire(schematic, path_through({{0, 0}, {2, 0}}), 6, "kept");
    selected_wires[0] = {true, true, {0, 0}, {2, 0}};
    prev_selected_wires[0] = {};
    board_delete_wire(schematic, 0);
    EXPECT_EQ(schematic.wires[0].path, Path{});
    EXPECT_EQ(schematic.wires[0].comment, "kept");
    EXPECT_TRUE(selected_wires.empty());
    EXPECT_TRUE(prev_selected_wires.empty());
    EXPECT_THROW(board_delete_wire(schematic, 1), IndexError);
}

using NewWireTest = BoardTest;

TEST_F(NewWireTest, WhereAWireMayStart) {
    ModelContext state{empty_schematic(10)};
    place(state.schematic, com_not_bit, {0, 0});
    add_plain_wire(state.schematic, path_through({{-5, 3}, {5, 3}}));
    EXPECT_TRUE(can_add_wire_from_pos(state, {2, 0}));   // pin outside the body
    EXPECT_TRUE(can_add_wire_from_pos(state, {0, 3}));   // on a wire
    EXPECT_TRUE(can_add_wire_from_pos(state, {4, 4}));   // free
    EXPECT_FALSE(can_add_wire_from_pos(state, {1, 0}));  // inside the body
    EXPECT_FALSE(can_add_wire_from_pos(state, {10, 0}));
    // Cell (4, 4) was accepted a few lines earlier, so the refusal comes from the level kind
    // alone.
    board_test::set_loaded_level_kind(LevelKind::misc);
    EXPECT_FALSE(can_add_wire_from_pos(state, {4, 4}));
}

// The new wire takes its width from a wire lying under the start cell, here 8 bits at (0, 3).
// Without one it gets 1 bit.
TEST_F(NewWireTest, StartsSelectedAtItsStartWithTheWidthOfTheWireBelow) {
    ModelContext state{empty_schematic(10)};
    add_plain_wire(state.schematic, path_through({{-5, 3}, {5, 3}}), 0, "", bits(8));
    add_plain_wire(state.schematic, path_through({{1, 1}, {2, 2}}), 0, "", bits(16));
    make_tombstone(state.schematic, 1);  // a tombstone lies at (0, 0)
    select_component(1, Component{});

    // The wire gets id 2 because the tombstone in slot 1 still counts and is not reused. Its start
    // is selected and its end is not, and the earlier component selection is dropped. The empty
    // path is also stored as the original path for the drag.
    add_wire_from_pos(state, {0, 3}, 7);
    EXPECT_EQ(new_wire_id, 2);
    EXPECT_EQ(state.schematic.wires[2].word_size, bits(8));
    EXPECT_EQ(state.schematic.wires[2].color, 7);
    EXPECT_EQ(state.schematic.wires[2].path, empty_path({0, 3}));
    EXPECT_TRUE(selected_components.empty());
    EXPECT_EQ(selected_wires, (WireSelections{{2, {true, false, {0, 3}, {0, 3}}}}));
    EXPECT_EQ(drag_move_original_wire_paths.at(2), empty_path({0, 3}));

    // A tombstone's empty path sits at (0, 0), so a lookup that did not skip tombstones would
    // return 16 bits here. The second call also replaces the selection instead of adding to it.
    add_wire_from_pos(state, {0, 0}, 7);
    EXPECT_EQ(state.schematic.wires[3].word_size, bits(1));
    EXPECT_EQ(selected_wires.size(), 1u);
}

}  // namespace
}  // namespace korvella
