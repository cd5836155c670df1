/*
 * Checks where values land in the simulation state: which byte slots nets, outputs and component
 * memory get, how wide they are and in what order they are handed out. The tests order a small
 * circuit and read the slots from the result. Several expect absolute numbers counted from 256,
 * the first slot handed out here, so a change in the size or order of one allocation moves the
 * numbers after it.
 */
#include "model/simulation/ordering/state_slots.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// Sixteen bits take two bytes, so the three slots stand at 256, 258 and 260, and the first free
// one is 256 + 3 * 2 = 262. The output is on no net, so its index and replay index are the same
// slot.
TEST(StateSlots, UnconnectedRegisterHoldsTwoStateSlotsAndAnOutputSlot) {
    Circuit circuit{};
    const int64_t reg = add(circuit, com_register_word, {0, 0}, Bits{16});
    const PreorderResult result = order(circuit);
    const ComponentResult& entry = result.component_results[static_cast<size_t>(reg)];
    EXPECT_EQ(entry.memory, (ValueStructure{wck_normal, {256, Bytes{2}, false}, {258, Bytes{2}, false}, Bits{16}}));
    EXPECT_EQ(entry.outputs[0],
              (ValueStructure{wck_normal, {260, Bytes{2}, false}, {260, Bytes{2}, false}, Bits{16}, 1}));
    EXPECT_EQ(result.max_value_index, 262);
}

TEST(StateSlots, UnconnectedSwitchOutputHasAZFlag) {
    Circuit circuit{};
    const int64_t gate = add(circuit, com_switch_bit, {0, 0});
    const PreorderResult result = order(circuit);
    const ValueStructure& out = result.component_results[static_cast<size_t>(gate)].outputs[0];
    EXPECT_EQ(out.kind, wck_bus);
    // The value is at 257, not 256: one byte goes ahead of it, and the true in the allocation says
    // that a z flag belongs to the slot.
    EXPECT_EQ(out.index, (Allocation{257, Bytes{1}, true}));
    EXPECT_EQ(out.replay_index, out.index);
    EXPECT_EQ(out.input_count, 1);
}

// An output that drives no wire is as wide as its pin: the kind's limits bound the component's word size, so a
// one-bit pin of a kind whose words have at least two bits stays one bit (its pin is drawn as one bit).
struct UnwiredOutputCase {
    const char* name;
    ComponentKind kind;
    // The size the component is given, which may lie outside what its kind allows.
    Bits word_size;
    // One expected width in bits for each output pin, in pin order.
    std::vector<int64_t> widths;
};

// The last rows reach the limits: a word maker given 1 bit is raised to 2, and a register given
// 100 bits is cut to 64. The adder shows that one component can have pins of different widths, 16
// bits for the word and 1 for the carry.
const UnwiredOutputCase UNWIRED_OUTPUT_CASES[] = {
    {"ON", com_on, Bits{8}, {1}},
    {"OFF", com_off, Bits{8}, {1}},
    {"NOT", com_not_bit, Bits{8}, {1}},
    {"XOR", com_xor_bit, Bits{8}, {1}},
    {"switch, a z output", com_switch_bit, Bits{8}, {1}},
    {"full adder", com_full_adder, Bits{8}, {1, 1}},
    {"2 bit decoder", com_decoder_2, Bits{8}, {1, 1, 1, 1}},
    {"two-pin level input", com_level_input_2_pin, Bits{8}, {1, 1}},
    {"add: word and carry", com_add, Bits{16}, {16, 1}},
    {"equal", com_equal, Bits{16}, {1}},
    {"word NOT", com_not_word, Bits{16}, {16}},
    {"word maker below its least size", com_maker_word_2, Bits{1}, {2}},
    {"register, capped", com_register_word, Bits{100}, {64}},
};

TEST(StateSlots, UnwiredOutputIsAsWideAsItsPin) {
    for (const UnwiredOutputCase& c : UNWIRED_OUTPUT_CASES) {
        SCOPED_TRACE(c.name);
        Circuit circuit{};
        const int64_t index = add(circuit, c.kind, {0, 0}, c.word_size);
        const PreorderResult result = order(circuit);
        std::vector<int64_t> widths;
        for (const ValueStructure& out : result.component_results[static_cast<size_t>(index)].outputs) {
            // Slots are whole bytes, so a one-bit output still takes one byte, and a 16-bit one
            // takes two.
            EXPECT_EQ(to_bytes(out.word_size), out.index.size);
            widths.push_back(out.word_size.amount);
        }
        // Comparing the whole lists also checks the number of output pins.
        EXPECT_EQ(widths, c.widths);
    }
}

TEST(StateSlots, PipelinedPortKeepsEveryStageInFlight) {
    Circuit circuit{};
    const int64_t ram = add(circuit, com_ram, {0, 20});
    circuit.components[static_cast<size_t>(ram)].settings = {1, 2, 0};
    // No wire joins the port to the RAM. It is added as a plain load port, and the run itself
    // turns it into the pipelined kind checked below.
    const int64_t port = add(circuit, com_load_port, {0, 11});
    const PreorderResult result = order(circuit);
    const Component& pipelined = result.components[static_cast<size_t>(port)];
    ASSERT_EQ(pipelined.kind, com_pipelined_load_port);
    EXPECT_EQ(pipelined.memory.index.size, Bytes{8});  // (1 + 1) * (2 + 1) = 6 bytes, rounded up
    // The word size keeps the true need, 6 * 8 = 48 bits, while the slot above is rounded up to 8
    // bytes.
    EXPECT_EQ(pipelined.memory.word_size, Bits{48});
    // The port's inputs are its late copy's.
    const int64_t copy = pipelined.other_version;
    EXPECT_EQ(result.component_results[static_cast<size_t>(port)].inputs,
              result.components[static_cast<size_t>(copy)].inputs);
    // The stages are stored once, with the early version; the copy has no memory of its own.
    EXPECT_EQ(result.components[static_cast<size_t>(copy)].memory, ValueStructure{});
}

TEST(StateSlots, StateFillsNetsFirstThenComponentsInIndexOrder) {
    Circuit circuit{};
    // The register has the lowest index, so its place behind the net's slots shows that nets come
    // first.
    const int64_t second = add(circuit, com_register_bit, {0, 20});
    const int64_t driver = add(circuit, com_not_bit, {0, 0});
    const int64_t reader = add(circuit, com_not_bit, {10, 0});
    link(circuit, driver, 0, reader, 0);
    const PreorderResult result = order(circuit);
    // The net's shared value and the driver's copy, then the register's slots, then the reader's output.
    EXPECT_EQ(result.component_results[static_cast<size_t>(reader)].inputs[0].index.index, 256);
    EXPECT_EQ(result.component_results[static_cast<size_t>(driver)].outputs[0].replay_index.index, 257);
    EXPECT_EQ(result.component_results[static_cast<size_t>(second)].memory.index.index, 258);
    // The register takes three one-byte slots, 258 to 260, two for its state and one for its
    // output, which leaves 261 for the reader.
    EXPECT_EQ(result.component_results[static_cast<size_t>(reader)].outputs[0].index.index, 261);
}

// Its output pin shows the custom's output net through the bridge wire that ends there.
TEST(StateSlots, CustomOnTheBoardShowsTheWiresAtItsPins) {
    Circuit inner{};
    const int64_t in = add(inner, com_cc_input, {-40, 0});
    const int64_t out = add(inner, com_cc_output, {40, 0});
    wire(inner, output_at(inner, in, 0), input_at(inner, out, 0));
    // Has to stand before a component with this id is placed, and to live until order has run.
    ScopedCustom scoped(970001, custom_from(inner, "pass"));
    Circuit circuit{};
    const int64_t custom = add_custom(circuit, 970001, {0, 0});
    const int64_t source = add(circuit, com_not_bit, {-20, 0});
    // The wire ends where the custom's outline shows the inner input, which is the inner circuit's
    // first component, at index 1.
    const int64_t w = wire(circuit, output_at(circuit, source, 0),
                           outline_point(circuit.components[static_cast<size_t>(custom)], inner.components[1]));
    const PreorderResult result = order(circuit);
    const ComponentResult& shown = result.component_results[static_cast<size_t>(custom)];
    EXPECT_EQ(shown.inputs[0], (ValueStructure{wck_normal, result.wire_results[static_cast<size_t>(w)].value_index,
                                               result.wire_results[static_cast<size_t>(w)].value_index, Bits{1}, 1}));
    // The custom's inner parts are appended behind the board's own components, and the last one
    // drives the net that the output pin shows.
    const ValueStructure& buffer_output = result.components.back().outputs.at(0);
    EXPECT_EQ(shown.outputs[0], (ValueStructure{wck_normal, buffer_output.index, buffer_output.index, Bits{8}, 1}));
}

TEST(StateSlots, CustomInsideACustomShowsNothing) {
    Circuit inner{};
    const int64_t in = add(inner, com_cc_input, {-40, 0});
    const int64_t gate = add(inner, com_not_bit, {0, 0});
    link(inner, in, 0, gate, 0);
    ScopedCustom scoped(970002, custom_from(inner, "input"));
    Circuit holder{};
    // Placed first in the holder, so it is also the first inner component when the outer custom is
    // opened up.
    const int64_t nested = add_custom(holder, 970002, {0, 0});
    const int64_t source = add(holder, com_not_bit, {-20, 0});
    wire(holder, output_at(holder, source, 0),
         outline_point(holder.components[static_cast<size_t>(nested)], inner.components[1]));
    ScopedCustom outer(970003, custom_from(holder, "holder"));
    Circuit circuit{};
    add_custom(circuit, 970003, {0, 0});
    const PreorderResult result = order(circuit);
    // Index 0 is reserved and 1 is the outer custom, so the nested one comes at 2. The test stops
    // if that layout changes.
    ASSERT_EQ(result.components[2].kind, com_custom);
    // The pin has its entry in the list, but an empty one, although a NOT drives it inside the
    // holder.
    EXPECT_EQ(result.components[2].inputs, std::vector<ValueStructure>{ValueStructure{}});
}

}  // namespace
}  // namespace korvella
