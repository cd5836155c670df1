/*
 * Exercises adding, fitting, deleting and rotating components on small boards, where a component's
 * id is its index in schematic.components. Tests build a board with empty_schematic, put parts on
 * it through place or board_add_component, then read the slots back or ask whether another part
 * would fit. The selection maps and the undo history are globals shared with the code under test,
 * so selecting a part changes later answers: its cells stop blocking. Fixtures derive from
 * BoardTest, whose SetUp has to run before a derived fixture places anything.
 */
#include "model/board/placing.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/board/board_fixture.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::BoardTest;
using board_test::empty_schematic;
using board_test::place;

using AddComponentTest = BoardTest;

// The size is 2 after one placement because empty_schematic already holds slot 0. Real components
// therefore start at id 1.
TEST_F(AddComponentTest, FirstComponentIsAppendedAsOne) {
    Schematic schematic = empty_schematic();
    EXPECT_EQ(place(schematic, com_not_bit, {0, 0}), 1);
    EXPECT_EQ(schematic.components.size(), 2u);
}

// Deleting id 3 of 1 to 5 leaves a default Component in its slot instead of closing the gap, so
// ids 4 and 5 keep their meaning. The next placement fills slot 3, and with no free slot left the
// one after is appended as 6.
TEST_F(AddComponentTest, FreedSlotsAreReusedLowestFirst) {
    Schematic schematic = empty_schematic();
    for (int16_t i = 1; i <= 5; ++i) ASSERT_EQ(place(schematic, com_off, {static_cast<int16_t>(i * 3), 0}), i);
    board_delete_component(schematic, 3);
    EXPECT_EQ(schematic.components[3], Component{});
    EXPECT_EQ(place(schematic, com_on, {0, 5}), 3);
    EXPECT_EQ(place(schematic, com_on, {3, 5}), 6);
}

TEST_F(AddComponentTest, ExplicitIdOverwritesItsSlotAndMustExist) {
    Schematic schematic = empty_schematic();
    for (int16_t i = 1; i <= 5; ++i) place(schematic, com_off, {static_cast<int16_t>(i * 3), 0});
    // An explicit id replaces what the slot holds, here a com_off with a com_on. The slot has to
    // exist already: the components take up ids 0 to 5, so id 9 throws instead of growing the
    // list.
    EXPECT_EQ(board_add_component(schematic, {.kind = com_on, .position = {9, 9}, .component_id = 4}), 4);
    EXPECT_EQ(schematic.components[4].kind, com_on);
    EXPECT_THROW(board_add_component(schematic, {.kind = com_on, .component_id = 9}), IndexError);

    // A Schematic that did not come from empty_schematic is refused with InternalError, unlike the
    // IndexError for a bad id.
    Schematic without_slot_zero{};
    EXPECT_THROW(place(without_slot_zero, com_on, {0, 0}), InternalError);
}

// One row of the settings table; name goes to SCOPED_TRACE so that a failure tells which row
// broke.
struct SettingsCase {
    const char* name;
    ComponentKind kind;
    std::vector<uint64_t> given;
    std::vector<uint64_t> expected;
};

// Kinds with a fixed settings count are padded with zeros or cut at the end: ram holds three, so
// {5} becomes {5, 0, 0} and {1, 2, 3, 4} loses its 4. An and gate has no such count, and its two
// values pass through unchanged.
TEST_F(AddComponentTest, DefaultSettingsFillAndCut) {
    const SettingsCase cases[] = {
        {"ram, none", com_ram, {}, {0, 0, 0}},
        {"ram, one", com_ram, {5}, {5, 0, 0}},
        {"ram, four", com_ram, {1, 2, 3, 4}, {1, 2, 3}},
        {"indexer, none", com_static_indexer, {}, {0}},
        {"and gate keeps its own", com_and_bit, {7, 8}, {7, 8}},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Schematic schematic = empty_schematic(100);
        int64_t id = board_add_component(schematic, {.kind = c.kind, .settings = c.given});
        EXPECT_EQ(schematic.components[static_cast<size_t>(id)].settings, c.expected);
    }
}

TEST_F(AddComponentTest, KindRulesOfTheNewComponent) {
    Schematic schematic = empty_schematic(100);
    // This is a reference into schematic.components, so it is read before the next placement
    // appends to that container and may move its elements.
    const Component& ram = schematic.components[static_cast<size_t>(place(schematic, com_ram, {0, 0}))];
    EXPECT_EQ(ram.buffer, DEFAULT_BUFFER);
    EXPECT_EQ(DEFAULT_BUFFER.size, Bytes{256});
    EXPECT_FALSE(DEFAULT_BUFFER.is_little_endian);

    int64_t indexer = place(schematic, com_static_indexer, {40, 0});
    EXPECT_EQ(schematic.components[static_cast<size_t>(indexer)].custom_string, "0");

    // The requested word size of 8 bits does not survive for this kind; the stored gate has 1 bit.
    // No permanent id is given, yet the stored one is valid, whereas the com_off further down
    // keeps the id 42 it was given.
    int64_t gate = board_add_component(schematic, {.kind = com_and_bit, .position = {50, 0}, .word_size = bits(8)});
    EXPECT_EQ(schematic.components[static_cast<size_t>(gate)].word_size, bits(1));
    EXPECT_EQ(schematic.components[static_cast<size_t>(gate)].inputs.size(), 2u);
    EXPECT_EQ(schematic.components[static_cast<size_t>(gate)].outputs.size(), 1u);
    EXPECT_TRUE(is_valid(schematic.components[static_cast<size_t>(gate)].permanent_id));

    // The probe is placed without any links and still gets one entry in both lists, so the two
    // stay the same length.
    int64_t probe = place(schematic, com_probe_memory_bit, {60, 0});
    EXPECT_EQ(schematic.components[static_cast<size_t>(probe)].linked_components.size(), 1u);
    EXPECT_EQ(schematic.components[static_cast<size_t>(probe)].linked_indexes.size(), 1u);

    int64_t kept = board_add_component(schematic, {.kind = com_off, .position = {70, 0}, .permanent_id = id(42)});
    EXPECT_EQ(schematic.components[static_cast<size_t>(kept)].permanent_id, id(42));
}

// next_global_input is a running counter: the first input takes 0 and moves it to 1, the second
// takes 1 and moves it to 2. The gate leaves it at 2 and has a start of 0, so a start of 0 does
// not by itself identify the first level input.
TEST_F(AddComponentTest, LevelInputsTakeTheNextGlobalInput) {
    Schematic schematic = empty_schematic(100);
    int64_t first = place(schematic, com_level_input_1_pin, {0, 0});
    EXPECT_EQ(schematic.next_global_input, 1);
    int64_t second = place(schematic, com_level_input_1_pin, {0, 10});
    EXPECT_EQ(schematic.next_global_input, 2);
    int64_t gate = place(schematic, com_and_bit, {10, 0});
    EXPECT_EQ(schematic.next_global_input, 2);
    EXPECT_EQ(schematic.components[static_cast<size_t>(first)].global_input_start, 0);
    EXPECT_EQ(schematic.components[static_cast<size_t>(second)].global_input_start, 1);
    EXPECT_EQ(schematic.components[static_cast<size_t>(gate)].global_input_start, 0);
}

TEST_F(AddComponentTest, RefusalsChangeNothing) {
    Schematic schematic = empty_schematic();
    // A full copy lets the last check catch any side effect of a refused placement, such as an
    // appended slot or a moved counter. Refusals are reported as -1, not thrown.
    const Schematic before = schematic;
    EXPECT_EQ(place(schematic, com_none, {0, 0}), -1);
    EXPECT_EQ(place(schematic, com_deleted_1, {0, 0}), -1);
    EXPECT_EQ(place(schematic, static_cast<ComponentKind>(200), {0, 0}), -1);
    // No prototype is registered under this id here; the tests that need a custom component
    // register different ids first.
    EXPECT_EQ(board_test::place_custom(schematic, 0x91ACE001, {0, 0}), -1);
    // A body that would leave the 16-bit grid, as a damaged file could ask for.
    EXPECT_EQ(place(schematic, com_and_bit, {32767, 0}), -1);
    EXPECT_EQ(schematic, before);
}

TEST_F(AddComponentTest, RotationIsTakenModuloFour) {
    Schematic schematic = empty_schematic();
    // 6 modulo 4 is 2, and the reduced value is what gets stored.
    int64_t gate = place(schematic, com_and_bit, {0, 0}, 6);
    EXPECT_EQ(schematic.components[static_cast<size_t>(gate)].rotation, 2);
}

// Both maps are keyed by component id. Since freed ids are reused, an entry left behind would
// apply to whatever component takes the slot next.
TEST_F(AddComponentTest, DeletingDropsTheSelectionAndTheStash) {
    Schematic schematic = empty_schematic();
    int64_t gate = place(schematic, com_off, {0, 0});
    select_component(gate, schematic.components[static_cast<size_t>(gate)]);
    prev_selected_components[gate] = {};
    board_delete_component(schematic, gate);
    EXPECT_FALSE(selected_components.contains(gate));
    EXPECT_FALSE(prev_selected_components.contains(gate));
    EXPECT_THROW(board_delete_component(schematic, 9), IndexError);
}

// A NOT gate at (0, 0): body (0, 0) and (1, 0), input pin (-1, 0), output pin (2, 0).
class CanPlaceTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        schematic = empty_schematic(10);
        gate = place(schematic, com_not_bit, {0, 0});
    }
    // Asks about an ordinary, non-ghost component with custom id 0. An empty occupied set makes
    // the check work out the occupied cells from the board itself.
    bool fits(ComponentKind kind, Point position, bool check_wires = false, const PointSet& occupied = {}) {
        return board_can_place_component(schematic, kind, 0, false, position, 0, check_wires, occupied);
    }
    Schematic schematic{};
    int64_t gate = 0;
};

// A com_off covers its position and has a pin one cell to the right, so at (1, 0) both its cells
// hit the gate. Selecting the gate takes its body and pins out of the way together, and the same
// spot then fits.
TEST_F(CanPlaceTest, BodiesAndVisiblePinsBlockUnlessSelected) {
    EXPECT_FALSE(fits(com_off, {1, 0}));   // on the body
    EXPECT_FALSE(fits(com_off, {2, 0}));   // on the output pin
    EXPECT_FALSE(fits(com_off, {-2, 0}));  // its own pin (-1, 0) lands on the input pin
    EXPECT_TRUE(fits(com_off, {3, 0}));
    select_component(gate, schematic.components[static_cast<size_t>(gate)]);
    EXPECT_TRUE(fits(com_off, {1, 0}));
}

TEST_F(CanPlaceTest, WiresBlockOnlyWhenChecked) {
    int64_t wire = board_test::add_plain_wire(schematic, board_test::path_through({{4, 2}, {4, 3}, {4, 4}}));
    EXPECT_TRUE(fits(com_off, {4, 3}));
    EXPECT_FALSE(fits(com_off, {4, 3}, true));
    EXPECT_FALSE(fits(com_off, {3, 4}, true));  // a pin on the wire's end
    // The two flags stand for the start and the finish of the wire. Selecting just the start is
    // enough to stop the whole wire from blocking, even at its middle cell (4, 3).
    selected_wires[wire] = {true, false, {4, 2}, {4, 4}};
    EXPECT_TRUE(fits(com_off, {4, 3}, true));
    selected_wires.clear();
    // The selection is cleared first, so that the tombstone alone is what makes the wire stop
    // blocking.
    make_tombstone(schematic, wire);
    EXPECT_TRUE(fits(com_off, {4, 3}, true));
}

// With a level size of 10 the usable coordinates run from -9 to 9. The pin counts as well as the
// body, which is why x = 9 fails on the right although x = -9 is accepted on the left.
TEST_F(CanPlaceTest, CellsAndPinsMustStayOnTheMap) {
    EXPECT_TRUE(fits(com_off, {8, 5}));   // body (8, 5), pin (9, 5)
    EXPECT_FALSE(fits(com_off, {9, 5}));  // pin at x = 10
    EXPECT_FALSE(fits(com_off, {-10, 5}));
    EXPECT_TRUE(fits(com_off, {-9, 5}));
}

// The ghost flag overrides both an overlap with the gate's body at (1, 0) and a position far off
// this map at x = 50, even with the wire check on.
TEST_F(CanPlaceTest, GhostFitsAnywhere) {
    EXPECT_TRUE(board_can_place_component(schematic, com_off, 0, true, {1, 0}, 0, true, {}));
    EXPECT_TRUE(board_can_place_component(schematic, com_off, 0, true, {50, 0}, 0, true, {}));
}

// A set that is not empty replaces the board's own cells instead of adding to them: (1, 0) lies on
// the gate and is accepted, while (7, 7) is free on the board and refused.
TEST_F(CanPlaceTest, GivenOccupiedSetIsUsedAsItIs) {
    PointSet occupied = make_point_set({{7, 7}});
    EXPECT_TRUE(fits(com_off, {1, 0}, false, occupied));
    EXPECT_FALSE(fits(com_off, {7, 7}, false, occupied));
}

TEST_F(CanPlaceTest, HiddenPinsNeitherBlockNorAreBlocked) {
    const int64_t custom_id = 0x91ACE002;
    Prototype prototype{};
    prototype.shape = {{0, 0, 1, 1}};
    prototype.max_radius = 2;
    prototype.early_input_pins = {board_test::pin_at({-1, 0}, true)};
    prototype.output_pins = {board_test::pin_at({1, 0})};
    ASSERT_EQ(custom_prototypes_set(custom_id, prototype), "");
    // Its hidden pin would land on the gate's output pin.
    EXPECT_TRUE(board_can_place_component(schematic, com_custom, custom_id, false, {3, 0}, 0, false, {}));
    int64_t custom = board_test::place_custom(schematic, custom_id, {3, 3});
    // A refused placement returns -1, which would make the checks below run against a board
    // without the custom component.
    ASSERT_GT(custom, 0);
    EXPECT_TRUE(fits(com_off, {1, 3}));   // the off gate's pin on the hidden pin (2, 3)
    EXPECT_FALSE(fits(com_off, {4, 3}));  // the off gate's body on the visible pin
}

using RotateTest = BoardTest;

TEST_F(RotateTest, AndGateTurnsAboutItsOrigin) {
    Schematic schematic = empty_schematic();
    int64_t gate = place(schematic, com_and_bit, {0, 0});
    select_component(gate, schematic.components[static_cast<size_t>(gate)]);
    ASSERT_TRUE(board_try_rotate_component(schematic, gate));
    const Component& turned = schematic.components[static_cast<size_t>(gate)];
    EXPECT_EQ(turned.rotation, 1);
    EXPECT_EQ(turned.position, (Point{0, 0}));
    // The cells are sorted by row and then column because their order is not part of what is
    // tested. The turned gate is three cells wide and two high.
    std::vector<Point> cells = component_shape_cells(turned);
    std::sort(cells.begin(), cells.end(), [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    EXPECT_EQ(cells, (std::vector<Point>{{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}));
}

// The turned body overlaps the cells the gate covers now, and an unselected component counts as an
// obstacle to itself. The refusal leaves the rotation at 0.
TEST_F(RotateTest, UnselectedComponentBlocksItsOwnTurn) {
    Schematic schematic = empty_schematic();
    int64_t gate = place(schematic, com_and_bit, {0, 0});
    EXPECT_FALSE(board_try_rotate_component(schematic, gate));
    EXPECT_EQ(schematic.components[static_cast<size_t>(gate)].rotation, 0);
    EXPECT_THROW(board_try_rotate_component(schematic, 5), IndexError);
}

TEST_F(RotateTest, CustomTurnsAboutItsDesignOffset) {
    const int64_t custom_id = 0x91ACE003;
    Prototype prototype{};
    prototype.shape = {{0, 0, 1, 1}};
    prototype.max_radius = 2;
    prototype.design_offset = {-1, 0};
    ASSERT_EQ(custom_prototypes_set(custom_id, prototype), "");
    Schematic schematic = empty_schematic();
    int64_t custom = board_test::place_custom(schematic, custom_id, {10, 10});
    // The offset (-1, 0) puts the component one cell left of a pivot at (11, 10). A quarter turn
    // takes (x, y) to (-y, x), so (-1, 0) becomes (0, -1) and the position becomes (11, 9). It
    // needs no selection because its new cell does not touch the old one.
    ASSERT_TRUE(board_try_rotate_component(schematic, custom));
    EXPECT_EQ(schematic.components[static_cast<size_t>(custom)].position, (Point{11, 9}));
    EXPECT_EQ(schematic.components[static_cast<size_t>(custom)].rotation, 1);
}

// The turn needs a single selected component and no selected wire. Two components, then one
// component with a wire, are both refused without leaving an undo step.
TEST_F(RotateTest, TurningTheSelectionRecordsOneStep) {
    ModelContext state{empty_schematic()};
    int64_t gate = place(state.schematic, com_and_bit, {0, 0});
    int64_t other = place(state.schematic, com_off, {5, 5});
    int64_t wire = board_test::add_plain_wire(state.schematic, board_test::path_through({{-5, 5}, {-4, 5}}));
    select_component(gate, state.schematic.components[static_cast<size_t>(gate)]);
    select_component(other, state.schematic.components[static_cast<size_t>(other)]);
    EXPECT_FALSE(try_rotate_component(state));
    selected_components.erase(other);
    selected_wires[wire] = {true, true, {-5, 5}, {-4, 5}};
    EXPECT_FALSE(try_rotate_component(state));
    selected_wires.clear();
    EXPECT_TRUE(undo_history.empty());

    // Copied before the turn, since the undo step has to hold the old state next to the new one
    // under the same id.
    Component before = state.schematic.components[static_cast<size_t>(gate)];
    ASSERT_TRUE(try_rotate_component(state));
    ASSERT_EQ(undo_history.size(), 1u);
    EXPECT_EQ(
        undo_history[0],
        (UndoStep{make_component_change(gate, before, gate, state.schematic.components[static_cast<size_t>(gate)])}));
}

}  // namespace
}  // namespace korvella
