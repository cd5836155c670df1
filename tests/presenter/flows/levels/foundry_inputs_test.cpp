#include "presenter/flows/levels/foundry_inputs.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "level_flow_fixture.hpp"
#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/game/utilities/build_services.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"

namespace korvella {
namespace {

constexpr int64_t CUSTOM_ID = 7301;
constexpr PermanentId OUTER{1000};       // the custom component on the outer board
constexpr PermanentId INNER_INPUT{77};   // its circuit input at the pin
constexpr PermanentId INNER_MEMORY{88};  // a register inside it
constexpr PermanentId WIDE_MEMORY{89};   // a 64-bit one
constexpr Point INPUT_PLACE{-8, 0};      // of the circuit input inside the component

Allocation slot_at(int64_t index, int64_t bytes = 8) { return Allocation{index, Bytes{bytes}, false}; }

ValueStructure memory_at(int64_t index, int64_t replay_index, int64_t bits) {
    ValueStructure memory{};
    memory.index = slot_at(index);
    memory.replay_index = slot_at(replay_index);
    memory.word_size = Bits{bits};
    return memory;
}

class FoundryInputs : public test::LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        load_level_of("outer", LevelKind::sequential);
        Prototype prototype{};
        Component input{};
        input.kind = com_cc_input;
        input.position = INPUT_PLACE;
        input.permanent_id = INNER_INPUT;
        prototype.schematic = board_of({input});
        Pin pin{};
        pin.position = get_custom_position(INPUT_PLACE);
        Pin unmatched{};
        unmatched.position = {30, 30};
        prototype.early_input_pins = {pin, unmatched};
        ASSERT_EQ(custom_prototypes_set(CUSTOM_ID, prototype), "");

        Component outer{};
        outer.kind = com_custom;
        outer.custom_id = CUSTOM_ID;
        outer.permanent_id = OUTER;
        ValueStructure pin_value{};
        pin_value.index = slot_at(100);
        pin_value.word_size = Bits{8};
        outer.inputs = {pin_value, pin_value};
        model_ctx.schematic = board_of({outer});
        put_state(100, 5);

        // The memories of the outer circuit, keyed by the parts' ids mixed through the custom component.
        top_and_inlined_component_memory = {{mix(OUTER, INNER_MEMORY), memory_at(200, 208, 8)},
                                            {mix(OUTER, WIDE_MEMORY), memory_at(216, 224, 64)},
                                            {PermanentId{5}, memory_at(232, 240, 8)}};
        put_state(200, 0x1234);
        put_state(208, 0x5678);
        put_state(216, 0x1122334455667788);
        put_state(224, 0x99AABBCCDDEEFF00);
    }

    // The component's own schematic on the board, built: its circuit input at replay word 3, its memories at
    // new places filled with 0xFF.
    void open_component() {
        Component input{};
        input.kind = com_cc_input;
        input.position = INPUT_PLACE;
        input.permanent_id = INNER_INPUT;
        input.global_input_start = 3;
        model_ctx.schematic = board_of({input});
        top_and_inlined_component_memory = {{INNER_MEMORY, memory_at(400, 408, 8)},
                                            {WIDE_MEMORY, memory_at(416, 424, 64)}};
        for (int64_t offset : {400, 408, 416, 424}) put_state(offset, ~uint64_t{0});
    }
};

// The value 5 at the pin reappears at the circuit input inside; each memory starts from its outer contents,
// an 8-bit one written as one byte, a 64-bit one as eight.
TEST_F(FoundryInputs, TheOpenedComponentStartsFromItsOuterState) {
    store_custom_foundry_inputs(model_ctx, 1);
    EXPECT_EQ(foundry_restore_inputs.size(), 1u) << "a pin without a circuit input is passed over";
    EXPECT_EQ(foundry_restore_memory.size(), 3u) << "every memory of the circuit is kept";
    open_component();
    sent();
    restore_custom_foundry_inputs(model_ctx, presenter_ctx);
    EXPECT_EQ(get_input_replay(3), 5u);
    EXPECT_EQ(sim_state_read_u64(400), 0xFFFFFFFFFFFFFF34);
    EXPECT_EQ(sim_state_read_u64(408), 0xFFFFFFFFFFFFFF78);
    EXPECT_EQ(sim_state_read_u64(416), 0x1122334455667788u);
    EXPECT_EQ(sim_state_read_u64(424), 0x99AABBCCDDEEFF00u);
    ASSERT_EQ(sent().size(), 1u) << "the simulation re-evaluates from the written values";

    // A return restores the same values again.
    set_input_replay(3, 0);
    put_state(416, 0);
    restore_custom_foundry_inputs(model_ctx, presenter_ctx);
    EXPECT_EQ(get_input_replay(3), 5u);
    EXPECT_EQ(sim_state_read_u64(416), 0x1122334455667788u);
}

// A value without slots of its own marks a reserved place of the state area: nothing is read or written there.
TEST_F(FoundryInputs, ValuesWithoutSlotsAreLeftAlone) {
    ValueStructure slotless{};
    slotless.word_size = Bits{8};
    top_and_inlined_component_memory = {{mix(OUTER, INNER_MEMORY), slotless}};
    put_state(NO_ALLOC.index, 0x77);
    store_custom_foundry_inputs(model_ctx, 1);
    EXPECT_EQ(foundry_restore_memory.at(INNER_MEMORY), (FoundryMemoryWords{0, 0}));
    model_ctx.schematic = board_of({});
    top_and_inlined_component_memory = {{INNER_MEMORY, slotless}};
    restore_custom_foundry_inputs(model_ctx, presenter_ctx);
    EXPECT_EQ(sim_state_read_u64(NO_ALLOC.index) & 0xFF, 0x77u);
    EXPECT_THROW(store_custom_foundry_inputs(model_ctx, 5), IndexError);
}

TEST_F(FoundryInputs, AMemorySizeChangeAsksForOneNewBuild) {
    Component ram{};
    ram.kind = com_ram;
    ram.buffer.size = Bytes{256};
    ram.buffer_info.size = Bytes{256};
    model_ctx.schematic = board_of({ram});
    set_byte_buffer_size(model_ctx, presenter_ctx, 1, Bytes{256});
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Stream);
    testing::internal::CaptureStdout();
    for (int64_t refused : {int64_t{0}, int64_t{7}, (int64_t{1} << 34) + 1, std::numeric_limits<int64_t>::min()}) {
        set_byte_buffer_size(model_ctx, presenter_ctx, 1, Bytes{refused});
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to set the memory size to 7 bytes: sizes run from 8 to 17179869184 bytes"),
              std::string::npos);
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Stream);
    set_byte_buffer_size(model_ctx, presenter_ctx, 1, Bytes{int64_t{1} << 34});
    EXPECT_EQ(model_ctx.schematic.components[1].buffer_info.size, Bytes{int64_t{1} << 34});
    EXPECT_EQ(presenter_ctx.update_state.kind, UpdateStateKind::Preorder);
}

TEST_F(FoundryInputs, PanelQueries) {
    set_selected_custom_component_color(255);
    EXPECT_EQ(get_selected_custom_component_color(), 255);
    model_ctx.custom_id = 4242;
    EXPECT_EQ(get_schematic_custom_id(model_ctx), 4242);
    model_ctx.schematic.components[1].linked_components.resize(2);
    EXPECT_EQ(get_num_linked_component(model_ctx, 1), 2);
    EXPECT_EQ(get_num_linked_component(model_ctx, 2), 0);
    EXPECT_EQ(get_num_linked_component(model_ctx, -1), 0);
    EXPECT_EQ(get_gate_delay_string({12, 34}), "12\xEF\x80\x82 34\xEF\x89\x93");
}

// The circuit is saved unless the board shows a hint or solution circuit of the level.
TEST_F(FoundryInputs, SavingSkipsAShownSolution) {
    int saves = 0;
    const BuildResultServices kept = build_result_services;
    build_result_services.save_circuit = [&saves](ModelContext&) { ++saves; };
    save(model_ctx, presenter_ctx);
    EXPECT_EQ(saves, 1);
    presenter_ctx.board.bottom_panel_level = {.kind = BottomPanelLevelKind::UserDefinedSolutionUi,
                                              .user_defined_solution_ui = 0};  // past the level's hint pages
    save(model_ctx, presenter_ctx);
    EXPECT_EQ(saves, 1);
    build_result_services = kept;
}

}  // namespace
}  // namespace korvella
