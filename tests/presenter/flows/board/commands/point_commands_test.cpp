/*
 * Checks the commands and queries that act on one point or one component: selecting pins and wire
 * ends, starting a wire, recolouring and setting the word size. Selecting works on the global
 * selected_components and selected_wires, where each wire keeps a flag and a position for either
 * end. The point queries answer from board_lookups, while the editing commands change the
 * schematic and refuse in a read-only circuit.
 */
#include "presenter/flows/board/commands/point_commands.hpp"

#include <gtest/gtest.h>

#include "model/board/board_state.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/wire_editing.hpp"
#include "model/game/utilities/build_services.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

using board_test::add_plain_wire;
using board_test::path_through;
using board_test::place;

constexpr int64_t PINLESS_ID = 0x9A1E0001;  // a custom component with a body and no pins

class PointCommands : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        Prototype pinless{};
        // A body and nothing else: leaving the pins out is what the toggle test depends on.
        pinless.shape = {{0, 0, 2, 2}};
        pinless.max_radius = 2;
        ASSERT_EQ(custom_prototypes_set(PINLESS_ID, pinless), "");
    }
    void TearDown() override {
        custom_prototypes_del(PINLESS_ID);
        HelperTest::TearDown();
    }
    // An inverter at (0, 0): input pin (-1, 0), output pin (2, 0).
    int64_t place_inverter() { return place(model_ctx.schematic, com_not_bit, {0, 0}); }
    const Wire& wire(int64_t id) const { return model_ctx.schematic.wires[size_t(id)]; }
};

TEST_F(PointCommands, AComponentWithoutPinsToggles) {
    const int64_t custom = board_test::place_custom(model_ctx.schematic, PINLESS_ID, {5, 5});
    select_component_pins(model_ctx, custom);
    EXPECT_TRUE(selected_components.contains(custom));
    // A second call deselects once every pin has its wire end selected; with no pins that holds at
    // once.
    select_component_pins(model_ctx, custom);
    EXPECT_FALSE(selected_components.contains(custom));
}

TEST_F(PointCommands, SelectingTakesTheWireEndsOnThePins) {
    const int64_t inverter = place_inverter();
    const Path out = path_through({{2, 0}, {6, 0}});
    add_plain_wire(model_ctx.schematic, out);
    add_plain_wire(model_ctx.schematic, path_through({{-5, 0}, {-1, 0}}));
    add_plain_wire(model_ctx.schematic, path_through({{2, 4}, {6, 4}}));
    select_component_pins(model_ctx, inverter);
    EXPECT_TRUE(selected_components.contains(inverter));
    EXPECT_EQ(selected_wires,
              (WireSelections{{0, {true, false, {2, 0}, {0, 0}}}, {1, {false, true, {0, 0}, {-1, 0}}}}));
    // Selecting also keeps the path from before a drag. Wire 2 touches no pin, so it has no entry.
    EXPECT_EQ(drag_move_original_wire_paths.at(0), out);
    EXPECT_FALSE(drag_move_original_wire_paths.contains(2));

    select_component_pins(model_ctx, inverter);
    EXPECT_FALSE(selected_components.contains(inverter)) << "every pin had its end: the second call deselects";
    EXPECT_TRUE(selected_wires.empty());
}

TEST_F(PointCommands, AnUnconnectedPinSelectsAgain) {
    const int64_t inverter = place_inverter();
    add_plain_wire(model_ctx.schematic, path_through({{2, 0}, {6, 0}}));  // the input stays free
    select_component_pins(model_ctx, inverter);
    // The input has no wire end to select, so the selection never counts as complete and this call
    // selects again instead of toggling off. The wire on the output is still listed only once.
    select_component_pins(model_ctx, inverter);
    EXPECT_TRUE(selected_components.contains(inverter));
    EXPECT_EQ(selected_wires.size(), 1u);
}

TEST_F(PointCommands, DeselectingKeepsTheOtherEndOfAWire) {
    const int64_t a = place_inverter();
    const int64_t b = place(model_ctx.schematic, com_not_bit, {8, 0});  // input pin (7, 0)
    add_plain_wire(model_ctx.schematic, path_through({{2, 0}, {7, 0}}));
    add_plain_wire(model_ctx.schematic, path_through({{-5, 0}, {-1, 0}}));
    select_component_pins(model_ctx, b);
    select_component_pins(model_ctx, a);
    // The two calls, one for each inverter, add up in a single entry for the wire between them.
    ASSERT_EQ(selected_wires.at(0), (WireSelection{true, true, {2, 0}, {7, 0}}));
    // Takes the pin positions of a. Only ends on those points are released, so the end at (7, 0),
    // which belongs to b, has to stay.
    deselect_component_pins(model_ctx, a, {{-1, 0}, {2, 0}});
    EXPECT_FALSE(selected_components.contains(a));
    // Wire 0 loses its first flag but keeps the position stored with it. Wire 1 has no end left
    // selected, so its entry is gone.
    EXPECT_EQ(selected_wires, (WireSelections{{0, {false, true, {2, 0}, {7, 0}}}}));
}

TEST_F(PointCommands, WireHeadsFlipAtAPoint) {
    add_plain_wire(model_ctx.schematic, path_through({{0, 0}, {4, 0}}));
    add_plain_wire(model_ctx.schematic, path_through({{4, 0}, {4, 4}}));
    add_plain_wire(model_ctx.schematic, path_through({{9, 9}, {12, 9}}));
    // Takes every end at the point at once: the last end of wire 0 and the first of wire 1.
    EXPECT_TRUE(select_wire_head(model_ctx, {4, 0}));
    EXPECT_EQ(selected_wires, (WireSelections{{0, {false, true, {0, 0}, {4, 0}}}, {1, {true, false, {4, 0}, {0, 0}}}}));
    EXPECT_TRUE(is_wire_head_selected({4, 0}));
    EXPECT_FALSE(is_wire_head_selected({0, 0}));
    // Unlike selecting a component with its pins, this keeps no original paths.
    EXPECT_TRUE(drag_move_original_wire_paths.empty());
    // The same call again clears both ends, and entries without a selected end are removed.
    EXPECT_TRUE(select_wire_head(model_ctx, {4, 0}));
    EXPECT_TRUE(selected_wires.empty());
    EXPECT_FALSE(is_wire_head_selected({4, 0}));
    EXPECT_FALSE(select_wire_head(model_ctx, {2, 0})) << "a point inside a wire is no end";
}

TEST_F(PointCommands, PlacingAWireNeedsItsSelection) {
    EXPECT_FALSE(is_placing_wire());
    add_wire_from_pos(model_ctx, {0, 0}, 0);
    EXPECT_TRUE(is_placing_wire());
    // Nothing but the selection is cleared, which is enough for the wire to count as no longer
    // being placed.
    selected_wires.clear();
    EXPECT_FALSE(is_placing_wire());
}

TEST_F(PointCommands, LookupsAnswerAsTheBoardWasLastPrepared) {
    // Writes to the lookups alone and adds nothing to the schematic, so the answers below can only
    // come from the lookups.
    set_value(board_lookups.component_at_cell, {1, 1}, 3);
    add_listed(board_lookups.wires_at_point, {2, 2}, 7);
    add_listed(board_lookups.wires_at_point, {2, 2}, 4);
    set_value(board_lookups.wire_ends, {2, 2}, 1);
    EXPECT_EQ(get_component_id({1, 1}), 3);
    EXPECT_EQ(get_component_id({2, 2}), -1);
    // Of several wires at a point the one listed first is returned, here 7, and not the one with
    // the lowest id.
    EXPECT_EQ(get_wire(Point{2, 2}), 7);
    // -1 stands for nothing found, as 0 is a valid id.
    EXPECT_EQ(get_wire(Point{1, 1}), -1);
    EXPECT_TRUE(is_wire_head({2, 2}));
    EXPECT_FALSE(is_wire_head({1, 1}));
}

TEST_F(PointCommands, RecolouringIsOneStepAndNoneInAReadOnlyCircuit) {
    add_plain_wire(model_ctx.schematic, path_through({{0, 0}, {4, 0}}), 1);
    add_plain_wire(model_ctx.schematic, path_through({{4, 0}, {4, 4}}), 1);
    // (2, 0) lies on wire 0 only; the wire that touches its end at (4, 0) keeps its colour.
    recolor_wire(model_ctx, {2, 0}, 6);
    EXPECT_EQ(wire(0).color, 6);
    EXPECT_EQ(wire(1).color, 1);
    // The cluster spreads through the shared end at (4, 0), so wire 1 changes along with wire 0.
    recolor_wire_cluster(model_ctx, {2, 0}, 9);
    EXPECT_EQ(wire(0).color, 9);
    EXPECT_EQ(wire(1).color, 9);
    // One step for each call and not for each wire: three colour changes make two steps.
    EXPECT_EQ(undo_history.size(), 2u);

    board_test::set_loaded_level_kind(LevelKind::misc);
    recolor_wire(model_ctx, {2, 0}, 3);
    recolor_wire_cluster(model_ctx, {2, 0}, 3);
    EXPECT_EQ(wire(0).color, 9);
    EXPECT_EQ(wire(1).color, 9);
}

TEST_F(PointCommands, WordSizeForNewParts) {
    const int64_t adder = place(model_ctx.schematic, com_add, {0, 0});
    const int64_t inverter = place(model_ctx.schematic, com_not_bit, {0, 6});
    current_word_size = Bits{32};
    // The level can still be edited here, so this refusal is due to the inverter itself, whose
    // kind does not take the word size.
    EXPECT_FALSE(set_component_size_to_word_size(model_ctx, inverter));
    board_test::set_loaded_level_kind(LevelKind::misc);
    EXPECT_FALSE(set_component_size_to_word_size(model_ctx, adder));
    // Shows that the refused call left the adder alone, so the size found at the end must come
    // from the last call.
    EXPECT_NE(model_ctx.schematic.components[size_t(adder)].word_size, Bits{32});
    board_test::set_loaded_level_kind(LevelKind::architecture);
    EXPECT_TRUE(set_component_size_to_word_size(model_ctx, adder));
    EXPECT_EQ(model_ctx.schematic.components[size_t(adder)].word_size, Bits{32});
}

}  // namespace
}  // namespace korvella
