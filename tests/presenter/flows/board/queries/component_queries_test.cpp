/*
 * Checks the calls that read, select, step and edit components by id, where an id is a position in
 * the schematic's component list. What a bad id does differs from call to call: some return an
 * empty value, some do nothing and some throw IndexError, and the tests pin down which. Much of
 * the state involved is global, such as the selections, the shared simulation areas, the undo
 * history and the developer switch. The fixture's helpers put words into those areas and collect
 * the requests sent to the simulation.
 */
#include "presenter/flows/board/queries/component_queries.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "helper_fixture.hpp"
#include "model/board/board_data_fixture.hpp"
#include "model/board/board_state.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/scores.hpp"
#include "model/board/undo_history.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

class ComponentQueries : public test::HelperTest {
protected:
    // A value that lives at a byte offset of the simulation state. It always has 8 bytes of room,
    // and word_size decides how many of its bits are read.
    static ValueStructure state_value(int64_t offset, int64_t word_size) {
        return ValueStructure{.index = Allocation{offset, Bytes{8}, false}, .word_size = Bits{word_size}};
    }
    // The index counts words of 8 bytes. Copying avoids reading the byte area through a pointer of
    // another type.
    static uint64_t word_at(const uint8_t* area, int64_t index) {
        uint64_t word = 0;
        std::memcpy(&word, area + 8 * index, 8);
        return word;
    }
};

TEST_F(ComponentQueries, ReadingSelectingAndCounting) {
    const int64_t gate = add(Component{.kind = com_and_bit, .position = {2, 2}, .permanent_id = PermanentId{41}});
    add(Component{});  // an empty slot
    add_wire(model_ctx.schematic, Wire{.path = board_test::path_through({{0, 0}, {2, 0}})});
    add_wire(model_ctx.schematic, Wire{});  // a tombstone: a path without segments
    // Empty slots and tombstones keep their place in the lists, so the counts are smaller than the
    // list sizes.
    EXPECT_EQ(get_num_component(model_ctx), 1);
    EXPECT_EQ(get_num_wire(model_ctx), 1);
    EXPECT_EQ(get_component(model_ctx, gate)->permanent_id, PermanentId{41});
    EXPECT_EQ(get_component(model_ctx, -1), std::nullopt);
    EXPECT_EQ(get_component(model_ctx, 3), std::nullopt);

    // The permanent id guards against a slot that now holds something else: the slot has 41, the
    // caller expects 40, so nothing is selected.
    EXPECT_FALSE(select_component(model_ctx, gate, PermanentId{40})) << "a stale reference";
    EXPECT_TRUE(selected_components.empty());
    EXPECT_FALSE(select_component(model_ctx, 7, NO_ID));
    // Placed here so that the selecting below would be caught if it cleared the wires first.
    selected_wires[0] = {true, false, {}, {}};
    EXPECT_TRUE(select_component(model_ctx, gate, PermanentId{41}));
    // NO_ID skips the comparison of permanent ids, so the position alone is enough.
    EXPECT_TRUE(select_component(model_ctx, 0, NO_ID));
    EXPECT_EQ(selected_components.size(), 2u);
    EXPECT_EQ(selected_wires.size(), 1u) << "the selection is added to";

    prev_selected_components = selected_components;
    deselect_everything();
    EXPECT_TRUE(selected_components.empty());
    EXPECT_TRUE(selected_wires.empty());
    EXPECT_EQ(prev_selected_components.size(), 2u) << "the stash stays";
}

TEST_F(ComponentQueries, GlobalInputsReadTheRunAndChangeTheReset) {
    const int64_t input = add(Component{.kind = com_level_input_word, .global_input_start = 5});
    // Word 2000 lies beyond the replay area, so calls on this component must touch no memory.
    const int64_t stray = add(Component{.kind = com_level_input_word, .global_input_start = 2000});
    // global_input_start counts words while the helper takes bytes, hence 8 * 5.
    put_word(shared_areas().simulation_input_replay, 8 * 5, 99);
    EXPECT_EQ(get_component_global_input(model_ctx, input), 99u);

    // Reading uses the replay of the current run; writing goes to the separate area that the next
    // reset starts from.
    set_component_global_input(model_ctx, input, 0b100);
    EXPECT_EQ(word_at(shared_areas().ctl_input_replay_reset, 5), 0b100u);
    EXPECT_EQ(resets_sent(), 1);
    // The bit number wraps at 64, so 65 means bit 1. Starting from 0b100, this gives 0b110, and
    // flipping bit 2 then leaves 0b010.
    flip_component_global_input(model_ctx, input, 65);  // bit 1
    flip_component_global_input(model_ctx, input, 2);
    EXPECT_EQ(word_at(shared_areas().ctl_input_replay_reset, 5), 0b010u);
    // Counts since the previous call, so the two flips sent one reset each.
    EXPECT_EQ(resets_sent(), 2);

    testing::internal::CaptureStdout();
    EXPECT_EQ(get_component_global_input(model_ctx, stray), 0u);
    set_component_global_input(model_ctx, stray, 1);
    flip_component_global_input(model_ctx, stray, 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to set input replay word 2000"), std::string::npos);
    const uint8_t* reset = shared_areas().ctl_input_replay_reset;
    // Exactly one byte may differ from zero, the one holding 0b010. A stray write anywhere in the
    // area would lower the count.
    EXPECT_EQ(std::count(reset, reset + CTL_INPUT_REPLAY_RESET_SIZE, 0), CTL_INPUT_REPLAY_RESET_SIZE - 1);
    EXPECT_THROW(get_component_global_input(model_ctx, 9), IndexError);
}

TEST_F(ComponentQueries, MemoryAndPackedInputPins) {
    Component memory{.kind = com_register_word};
    memory.memory = state_value(64, 8);
    const int64_t reg = add(memory);
    // Only the low 8 bits belong to the value, so 0x1234 is read as 0x34.
    put_state(64, 0x1234);
    EXPECT_EQ(get_component_memory(model_ctx, reg), 0x34u);
    EXPECT_EQ(get_component_memory(model_ctx, -1), 0u);

    // Each of the four pins supplies a quarter of the word, the first pin the lowest bits. For 8
    // bits that is 2 each: 1 + (2 << 2) + (3 << 4) + (0 << 6) = 0x39.
    Component four_pins{.kind = com_level_output_4_pin};
    const uint64_t pin_values[] = {1, 2, 3, 0};
    for (int64_t pin = 0; pin < 4; ++pin) {
        four_pins.inputs.push_back(state_value(128 + 8 * pin, 8));
        put_state(128 + 8 * pin, pin_values[pin] | 0xF0);  // bits beyond a pin's share are dropped
    }
    const int64_t pins = add(four_pins);
    EXPECT_EQ(get_component_input(model_ctx, pins, Bits{8}), 0x39u);
    EXPECT_EQ(get_component_input(model_ctx, pins, Bits{6}), 0u) << "a word that does not split evenly";
    EXPECT_EQ(get_component_input(model_ctx, pins, Bits{0}), 0u);
    EXPECT_EQ(get_component_input(model_ctx, 99, Bits{8}), 0u);
    EXPECT_EQ(get_component_input(model_ctx, -3, Bits{8}), 0u);

    Component switched{.kind = com_level_output_switched};
    // The kind decides the number of pins, not the list. The second value is ignored, and the
    // first is read at full width, so its upper bits 0xF0 now count.
    switched.inputs = {state_value(128, 8), state_value(136, 8)};
    const int64_t one_pin = add(switched);
    EXPECT_EQ(get_component_input(model_ctx, one_pin, Bits{8}), 0xF1u) << "one pin whatever its list holds";
}

TEST_F(ComponentQueries, NextCycleStepsUnlessAnErrorIsShown) {
    set_simulation_setting(sim_cycle, 4);
    model_ctx.is_running = true;
    model_ctx.last_win_state = TestState::win;
    EXPECT_TRUE(next_cycle(model_ctx));
    // Stepping by hand ends a continuous run.
    EXPECT_FALSE(model_ctx.is_running);
    EXPECT_EQ(model_ctx.last_win_state, TestState::none);
    std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, SimCommand::run);
    // The request names the cycle to reach, one past the current 4, not a number of steps.
    EXPECT_EQ(requests[0].target_cycle, 5);

    // A shown static error blocks the request, but the result of the last test is cleared even so.
    model_ctx.messages.static_error.text = "Two outputs drive <one wire>.";
    model_ctx.last_win_state = TestState::fail;
    EXPECT_FALSE(next_cycle(model_ctx));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(model_ctx.last_win_state, TestState::none);
}

TEST_F(ComponentQueries, AddComponentTakesAFreshIdAndTheChosenWordSize) {
    current_word_size = Bits{16};
    // Permanent id 5 and word size 2 are there to be replaced; position, kind and label have to
    // survive.
    const Component wanted{.kind = com_not_word,
                           .position = {0, 0},
                           .permanent_id = PermanentId{5},
                           .user_label = "mine",
                           .word_size = Bits{2}};
    ASSERT_TRUE(add_component(model_ctx, wanted));
    // Asks for the same permanent id again. Both copies must get ids of their own, since
    // references to components are checked against them.
    ASSERT_TRUE(
        add_component(model_ctx, Component{.kind = wanted.kind, .position = {6, 0}, .permanent_id = PermanentId{5}}));
    ASSERT_EQ(model_ctx.schematic.components.size(), 3u);
    const Component& first = model_ctx.schematic.components[1];
    const Component& second = model_ctx.schematic.components[2];
    EXPECT_NE(first.permanent_id, PermanentId{5});
    EXPECT_NE(first.permanent_id, second.permanent_id);
    EXPECT_EQ(first.word_size, Bits{16});
    EXPECT_EQ(second.word_size, Bits{16});
    EXPECT_EQ(first.user_label, "mine");
    EXPECT_EQ(undo_history.size(), 2u);

    // A full copy, so that a refused component is shown to leave no trace anywhere on the board.
    // The undo history must not grow either.
    const Schematic before = model_ctx.schematic;
    EXPECT_FALSE(add_component(model_ctx, Component{.kind = wanted.kind, .position = {0, 0}}))
        << "on another component";
    EXPECT_FALSE(add_component(model_ctx, Component{.kind = wanted.kind, .position = {500, 0}})) << "off the board";
    EXPECT_EQ(model_ctx.schematic, before);
    EXPECT_EQ(undo_history.size(), 2u);
}

TEST_F(ComponentQueries, Settings) {
    const int64_t id = add(Component{.kind = com_push_button, .settings = {3, 4}});
    // The setting's index comes first, then the component's id, then the value.
    set_setting(model_ctx, 1, id, 9);
    EXPECT_EQ(model_ctx.schematic.components[size_t(id)].settings, (std::vector<uint64_t>{3, 9}));
    // A component id past the end is ignored, whereas a negative setting index throws.
    set_setting(model_ctx, 0, 50, 1);  // past the last component: nothing
    EXPECT_THROW(set_setting(model_ctx, -1, id, 1), IndexError);
    const Component& component = model_ctx.schematic.components[size_t(id)];
    EXPECT_EQ(get_setting(1, component), 9u);
    // Reading past the end of the list gives 0 and does not lengthen it; only writing does.
    EXPECT_EQ(get_setting(2, component), 0u);
    // A component from an old file without settings: the ones before the written one are made as 0.
    const int64_t bare = add(Component{.kind = com_ram});
    set_setting(model_ctx, 2, bare, 1);
    EXPECT_EQ(model_ctx.schematic.components[size_t(bare)].settings, (std::vector<uint64_t>{0, 0, 1}));
    EXPECT_EQ(get_setting(-1, component), 0u);
}

TEST_F(ComponentQueries, OnlyTheFoundryRebuildsTheCustomComponentBeingDesigned) {
    model_ctx.custom_id = board_test::unique_custom_id();
    ASSERT_EQ(custom_prototypes_set(model_ctx.custom_id, Prototype{}), "");
    add(Component{.kind = com_and_bit, .position = {2, 2}});
    // In a level that is not the foundry the call must leave the registered prototype as it is,
    // here without components.
    load("adder");
    reload_this_custom_prototype(model_ctx);
    EXPECT_TRUE(get_custom_prototype(model_ctx.custom_id).schematic.components.empty());
    load("foundry");
    reload_this_custom_prototype(model_ctx);
    EXPECT_EQ(get_custom_prototype(model_ctx.custom_id).schematic.components, model_ctx.schematic.components);
    // The prototype list is global, so the entry would otherwise stay for later tests.
    custom_prototypes_del(model_ctx.custom_id);
}

TEST_F(ComponentQueries, EditButtonByInitialData) {
    struct EditCase {
        InitialDataKind init;
        bool immutable;
        std::vector<uint64_t> settings;
        bool visible;
    };
    const EditCase cases[] = {
        {ini_zeroes, false, {}, false},
        {ini_assembler, true, {}, true},
        {ini_hex_editor, true, {}, true},
        {ini_persistent, false, {}, true},
        {ini_file, false, {}, true},
        {ini_punch_card, true, {0, 0, 1}, true},
        {ini_punch_card, true, {0, 0, 0}, false},
        {ini_file, true, {5}, false},  // fewer than three settings: the missing one reads 0
    };
    // For fixed punch cards and files the setting at index 2 decides: {0, 0, 1} shows the button,
    // {0, 0, 0} and {5} do not. Placed persistent and file memories show it without any settings.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.init) + (c.immutable ? " fixed" : " placed"));
        Component memory{.kind = com_ram, .settings = c.settings, .is_immutable = c.immutable};
        memory.buffer_info.init_data = c.init;
        EXPECT_EQ(is_edit_button_visible(memory), c.visible);
        dev_mode = true;
        EXPECT_TRUE(is_edit_button_visible(memory));
        // Has to be switched off before the next case, because with it on the button is visible
        // for every case and the hidden ones would fail.
        dev_mode = false;
    }
}

TEST_F(ComponentQueries, SizesCostsAndTheSizeEditorsText) {
    Component ram{.kind = com_ram};
    // Added before a size is set, so it reports the 256 bytes a memory of this kind falls back to.
    // The same object is then given a size and added again.
    const int64_t small = add(ram);
    ram.buffer_info.size = Bytes{1024};
    const int64_t large = add(ram);
    Component counter{.kind = com_counter};
    counter.buffer_info.size = Bytes{4};
    const int64_t other = add(counter);
    EXPECT_EQ(get_byte_buffer_size(model_ctx, small), Bytes{256});
    EXPECT_EQ(get_byte_buffer_size(model_ctx, large), Bytes{1024});
    EXPECT_EQ(get_byte_buffer_size(model_ctx, other), Bytes{4});

    const int64_t gate = add(Component{.kind = com_xor_bit});
    // The lookup by id and the one by component must both agree with the cost the model works out.
    EXPECT_EQ(get_component_cost(model_ctx, gate), get_cost(model_ctx.schematic.components[size_t(gate)]));
    EXPECT_EQ(get_component_cost(model_ctx.schematic.components[size_t(gate)]), get_component_cost(model_ctx, gate));
    // An unknown id costs nothing here, while the text lookup at the end of this test throws for
    // the same id.
    EXPECT_EQ(get_component_cost(model_ctx, 99), Cost{});

    const int64_t automatic = add(Component{.kind = com_not_word, .word_size = AUTO_SIZE});
    // Larger than the editor shows: 100 comes out as 64.
    const int64_t sized = add(Component{.kind = com_not_word, .word_size = Bits{100}});
    // With NO_ID the text is the component's own word size, 3. A permanent id selects a size from
    // the list inside: 7 gives 24, and 8, which has no entry, gives the text 8.
    const int64_t custom = add(Component{
        .kind = com_custom, .word_size = Bits{3}, .custom_explicit_word_sizes = {{PermanentId{7}, Bits{24}}}});
    EXPECT_EQ(get_static_value_string(model_ctx, {automatic, NO_ID}), "");
    EXPECT_EQ(get_static_value_string(model_ctx, {sized, NO_ID}), "64");
    EXPECT_EQ(get_static_value_string(model_ctx, {custom, NO_ID}), "3");
    EXPECT_EQ(get_static_value_string(model_ctx, {custom, PermanentId{7}}), "24");
    EXPECT_EQ(get_static_value_string(model_ctx, {custom, PermanentId{8}}), "8");
    EXPECT_THROW(get_static_value_string(model_ctx, {99, NO_ID}), IndexError);
}

}  // namespace
}  // namespace korvella
