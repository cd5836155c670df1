/*
 * Runs the board commands for deleting, colouring, picking a colour and setting a word size on a
 * small board, and checks both the board and undo_history after them. One command that changes
 * something adds one step, which may hold several entries; a refused command adds none. The
 * history, dev_mode and current_word_size are globals shared between tests, so the fixture resets
 * state before and after each one.
 */
#include "model/game/utilities/board_commands.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/board/editing_commands.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::path_through;
using board_test::place;

class BoardCommands : public testing::Test {
protected:
    void SetUp() override {
        board_test::reset_board_globals();
        model_ctx.schematic = board_test::empty_schematic(100);
    }
    void TearDown() override {
        board_test::reset_board_globals();
        // SettingTheWordSize leaves its last choice, 100 bits, in this global, so 8 bits are put
        // back for the tests that follow.
        current_word_size = bits(8);
    }

    // Lists the numbers in slot order. A deleted input has kind com_none and drops out, so the
    // length of the list is the count of live inputs.
    std::vector<uint16_t> input_numbers() const {
        std::vector<uint16_t> numbers{};
        for (const Component& component : model_ctx.schematic.components) {
            if (component.kind == com_level_input_1_pin) numbers.push_back(component.global_input_start);
        }
        return numbers;
    }
    std::vector<uint8_t> colors() const {
        std::vector<uint8_t> result{};
        for (const Wire& wire : model_ctx.schematic.wires) result.push_back(wire.color);
        return result;
    }

    ModelContext model_ctx{};
};

TEST_F(BoardCommands, DeleteSkipsFixedComponentsAndDeletedWires) {
    const int64_t fixed = board_add_component(model_ctx.schematic, {.kind = com_and_bit, .is_immutable = true});
    const int64_t wire = add_plain_wire(model_ctx.schematic, path_through({{10, 10}, {14, 10}}), 3, "note");
    // The call succeeds because the wire was deleted, although the fixed component was passed
    // over. The history then holds an entry for the wire alone.
    EXPECT_TRUE(try_delete(model_ctx, {fixed}, {wire}));
    EXPECT_EQ(model_ctx.schematic.components[size_t(fixed)].kind, com_and_bit);
    EXPECT_TRUE(is_tombstone(model_ctx.schematic.wires[size_t(wire)]));
    ASSERT_EQ(undo_history.size(), 1u);
    ASSERT_EQ(undo_history[0].size(), 1u);
    // The entry carries path, colour and comment, since the deleted wire no longer has them and
    // undo must bring them back.
    EXPECT_EQ(undo_history[0][0], make_wire_del(wire, path_through({{10, 10}, {14, 10}}), 3, "note"));

    EXPECT_FALSE(try_delete(model_ctx, {}, {wire}));  // already deleted
    EXPECT_EQ(undo_history.size(), 1u);

    // With dev_mode on, the same fixed component can be deleted.
    dev_mode = true;
    EXPECT_TRUE(try_delete(model_ctx, {fixed}, {}));
    EXPECT_EQ(model_ctx.schematic.components[size_t(fixed)].kind, com_none);
    EXPECT_FALSE(try_delete(model_ctx, {fixed}, {}));  // an empty slot
    // An index outside the list throws, unlike an empty slot or a deleted wire, which is skipped.
    EXPECT_THROW(try_delete(model_ctx, {99}, {}), IndexError);
    EXPECT_THROW(try_delete(model_ctx, {}, {99}), IndexError);
}

// Six level inputs numbered 0 to 5; deleting number 3 lowers 4 and 5, each in the same undo step, so undo
// and redo never leave two inputs with one number.
TEST_F(BoardCommands, DeletingALevelInputLowersTheNumbersAfterIt) {
    std::vector<int64_t> inputs{};
    for (int16_t i = 0; i < 6; ++i) inputs.push_back(place(model_ctx.schematic, com_level_input_1_pin, {0, int16_t(5 * i)}));
    place(model_ctx.schematic, com_and_bit, {20, 0});
    // Numbers follow the order of placing, and the and gate gets none.
    ASSERT_EQ(input_numbers(), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));

    EXPECT_TRUE(try_delete(model_ctx, {inputs[3]}, {}));
    EXPECT_EQ(input_numbers(), (std::vector<uint16_t>{0, 1, 2, 3, 4}));
    ASSERT_EQ(undo_history.size(), 1u);
    EXPECT_EQ(undo_history[0].size(), 3u);  // the deletion and two lowered numbers

    // Sorting a copy brings equal numbers next to each other, where adjacent_find sees them.
    auto unique = [](std::vector<uint16_t> numbers) {
        std::sort(numbers.begin(), numbers.end());
        return std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
    };
    ASSERT_TRUE(undo_board(model_ctx));
    // After undo the count and the absence of duplicates are checked, not the order of the
    // numbers.
    EXPECT_EQ(input_numbers().size(), 6u);
    EXPECT_TRUE(unique(input_numbers()));
    ASSERT_TRUE(redo_board(model_ctx));
    EXPECT_EQ(input_numbers(), (std::vector<uint16_t>{0, 1, 2, 3, 4}));
}

// Wires 0 and 1 cross at (5, 0); 2 and 3 join 0 end to end; 4 ends on the middle of 0; 5 is elsewhere.
TEST_F(BoardCommands, ColouringAWireOrItsNetwork) {
    Schematic& board = model_ctx.schematic;
    add_plain_wire(board, path_through({{0, 0}, {10, 0}}), 1);
    add_plain_wire(board, path_through({{5, -5}, {5, 5}}), 2);
    add_plain_wire(board, path_through({{10, 0}, {10, 8}}), 3);
    add_plain_wire(board, path_through({{10, 8}, {20, 8}}), 4);
    add_plain_wire(board, path_through({{2, -5}, {2, -1}, {2, 0}}), 5);
    add_plain_wire(board, path_through({{30, 30}, {35, 30}}), 6);
    ASSERT_EQ(colors(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

    // Without the network flag each wire through the point is coloured: 0 and 1 both pass (5, 0).
    color_wire_point(model_ctx, {5, 0}, 9, false);
    EXPECT_EQ(colors(), (std::vector<uint8_t>{9, 9, 3, 4, 5, 6}));
    // With the flag the colour spreads over shared end points, from wire 0 to 2 at (10, 0) and on
    // to 3 at (10, 8). Wire 4 meets wire 0 at (2, 0), which is not an end of wire 0, so it keeps
    // colour 5.
    color_wire_point(model_ctx, {5, 0}, 7, true);
    EXPECT_EQ(colors(), (std::vector<uint8_t>{7, 7, 7, 7, 5, 6}));
    ASSERT_EQ(undo_history.size(), 2u);
    EXPECT_EQ(undo_history[1].size(), 4u);
    // The entry holds the wire, the old colour and the new one. The old one is 9 from the first
    // call, so undo goes back one step and not to the first colours.
    EXPECT_EQ(undo_history[1][0], make_wire_color(0, 9, 7));

    color_wire_point(model_ctx, {50, 50}, 1, true);  // no wire there: no step
    EXPECT_EQ(undo_history.size(), 2u);
    ASSERT_TRUE(undo_board(model_ctx));
    EXPECT_EQ(colors(), (std::vector<uint8_t>{9, 9, 3, 4, 5, 6}));
}

TEST_F(BoardCommands, PipetteTakesTheFirstLiveWire) {
    Schematic& board = model_ctx.schematic;
    add_plain_wire(board, path_through({{0, 0}, {10, 0}}), 4);
    add_plain_wire(board, path_through({{5, -5}, {5, 5}}), 9);
    // Both wires pass (5, 0), and the one with the lower index gives the colour. At (5, 4) there
    // is only the second.
    EXPECT_EQ(pipette_wire(model_ctx, {5, 0}), 4);
    EXPECT_EQ(pipette_wire(model_ctx, {5, 4}), 9);
    EXPECT_EQ(pipette_wire(model_ctx, {40, 40}), 0);
    try_delete(model_ctx, {}, {0});
    // Wire 0 is still in the list as a tombstone, so the search must pass over it to reach wire 1.
    EXPECT_EQ(pipette_wire(model_ctx, {5, 0}), 9);
}

TEST_F(BoardCommands, SettingTheWordSize) {
    // Each case starts from a component added with 8 bits. The field set is the expected return
    // value and steps the expected length of the history.
    struct SizeCase {
        const char* name;
        ComponentKind kind;
        bool is_immutable;
        Bits chosen;
        bool set;
        Bits word_size;  // afterwards
        size_t steps;
    };
    const SizeCase cases[] = {
        {"adder clamped up", com_add, false, bits(1), true, bits(2), 1},
        {"word gate as chosen", com_and_word, false, bits(16), true, bits(16), 1},
        {"automatic stays for word-sized kinds", com_add, false, AUTO_SIZE, true, AUTO_SIZE, 1},
        {"automatic is 8 bits where a size is needed", com_register_word, false, AUTO_SIZE, true, bits(8), 1},
        {"memory ports take whole bytes", com_load_port, false, bits(13), true, bits(16), 1},
        {"a one-bit gate has no word size", com_and_bit, false, bits(16), false, bits(1), 0},
        {"a fixed component", com_add, true, bits(16), false, bits(8), 0},
        {"static values take it unclamped, unrecorded", com_static_value, false, bits(100), true, bits(100), 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        board_test::reset_board_globals();
        model_ctx.schematic = board_test::empty_schematic(100);
        const int64_t id = board_add_component(
            model_ctx.schematic, {.kind = c.kind, .word_size = bits(8), .is_immutable = c.is_immutable});
        // A copy, because the call below changes the component in place.
        const Component before = model_ctx.schematic.components[size_t(id)];
        current_word_size = c.chosen;
        EXPECT_EQ(set_component_size(model_ctx, id), c.set);
        const Component& after = model_ctx.schematic.components[size_t(id)];
        EXPECT_EQ(after.word_size, c.word_size);
        // The computed size follows the new word size only where the change is recorded; static
        // values and refused changes leave it as it was.
        if (c.kind == com_static_value || !c.set) {
            EXPECT_EQ(after.computed_word_size, before.computed_word_size);
        } else {
            EXPECT_EQ(after.computed_word_size, c.word_size);
        }
        EXPECT_EQ(undo_history.size(), c.steps);
    }
    EXPECT_THROW(set_component_size(model_ctx, 50), IndexError);
}

}  // namespace
}  // namespace korvella
