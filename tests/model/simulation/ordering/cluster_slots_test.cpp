/*
 * Checks the value slots that ordering gives to nets, seen through the pins, the wires and the bus
 * flows of the result. Each test builds a small circuit, runs order() and compares the
 * ValueStructure of a driving pin with that of its readers. The cases go from one driver to
 * several, and separate two things that are easy to confuse: a net of kind wck_bus, and a net with
 * numbered drivers and recorded flows.
 */
#include "model/simulation/ordering/cluster_slots.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// Returns a reference into result, so the result must be kept in a variable for as long as the
// reference is used. at() throws on a wrong component or pin instead of reading out of range.
const ValueStructure& output_of(const PreorderResult& result, int64_t component, size_t pin = 0) {
    return result.component_results.at(static_cast<size_t>(component)).outputs.at(pin);
}

const ValueStructure& input_of(const PreorderResult& result, int64_t component, size_t pin = 0) {
    return result.component_results.at(static_cast<size_t>(component)).inputs.at(pin);
}

TEST(HandleCluster, OneDriverSharesItsNetWithItsReaders) {
    Circuit circuit{};
    const int64_t driver = add(circuit, com_not_bit, {0, 0});
    const int64_t first = add(circuit, com_not_bit, {10, 0});
    const int64_t second = add(circuit, com_not_bit, {10, 10});
    const int64_t w1 = link(circuit, driver, 0, first, 0);
    link(circuit, driver, 0, second, 0);
    const PreorderResult result = order(circuit);

    const ValueStructure& out = output_of(result, driver);
    EXPECT_EQ(out.kind, wck_normal);
    EXPECT_FALSE(out.index.can_be_z);
    // The driver has a replay slot apart from the net's slot, whereas a reader's replay_index is
    // the net's slot itself.
    EXPECT_NE(out.replay_index, out.index);
    EXPECT_EQ(out.output_index, 0);
    EXPECT_EQ(out.input_count, 1);
    for (int64_t reader : {first, second}) {
        EXPECT_EQ(input_of(result, reader).index, out.index);
        EXPECT_EQ(input_of(result, reader).replay_index, out.index);
    }
    EXPECT_EQ(result.wire_results[static_cast<size_t>(w1)].value_index, out.index);
    EXPECT_EQ(result.wire_results[static_cast<size_t>(w1)].word_size, Bits{1});
    EXPECT_TRUE(result.bus_flows.empty());
    // The two links are wires 0 and 1, and both start on the board, so the later one is named.
    EXPECT_EQ(out.any_top_level_wire_id, 1);  // the last net wire whose start lies on the board
}

// A static value's size pin is as wide as its last setting says, whatever that is.
struct ByteCase {
    const char* name;
    int64_t width;
    int64_t bytes_per_copy;
};

// Bits are rounded up to whole bytes, and three bytes become four: 9 bits take 2, 17 bits would
// take 3 but get 4, 65 bits take 9. Zero, negative and undecided widths still get one byte, so a
// slot is never empty.
const ByteCase BYTE_CASES[] = {
    {"9 bits", 9, 2},    {"17 bits take 4", 17, 4}, {"65 bits", 65, 9},
    {"zero bits", 0, 1}, {"negative", -5, 1},       {"undecided", AUTO_SIZE.amount, 1},
};

TEST(HandleCluster, ACopyTakesTheBytesOfTheNetsWidth) {
    for (const ByteCase& c : BYTE_CASES) {
        SCOPED_TRACE(c.name);
        Circuit circuit{};
        const int64_t value = add(circuit, com_static_value, {0, 0});
        // A negative width wraps around in the unsigned setting and comes back as the same
        // negative number, as the word_size check below expects.
        circuit.components[static_cast<size_t>(value)].settings = {0, static_cast<uint64_t>(c.width)};
        const int64_t reader = add(circuit, com_probe_wire_word, {20, 0});
        wire(circuit, output_at(circuit, value, 1), input_at(circuit, reader, 0));
        const PreorderResult result = order(circuit);

        const ValueStructure& out = output_of(result, value, 1);
        EXPECT_EQ(out.word_size, Bits{c.width});
        EXPECT_EQ(out.index.size, Bytes{c.bytes_per_copy});
        EXPECT_EQ(out.replay_index.size, Bytes{c.bytes_per_copy});
        EXPECT_EQ(input_of(result, reader).index, out.index);
    }
}

// A single switch is enough for kind wck_bus and for can_be_z on both slots. With just one driving
// component, though, it stays unnumbered at output_index 0 and no flows are recorded.
TEST(HandleCluster, SwitchMakesAZNetButNoBus) {
    Circuit circuit{};
    const int64_t gate = add(circuit, com_switch_bit, {0, 0});
    const int64_t reader = add(circuit, com_not_bit, {10, 0});
    link(circuit, gate, 0, reader, 0);
    const PreorderResult result = order(circuit);

    const ValueStructure& out = output_of(result, gate);
    EXPECT_EQ(out.kind, wck_bus);
    EXPECT_TRUE(out.index.can_be_z);
    EXPECT_TRUE(out.replay_index.can_be_z);
    EXPECT_EQ(out.output_index, 0);
    EXPECT_TRUE(result.bus_flows.empty());
}

TEST(HandleCluster, TwoDrivingComponentsMakeABus) {
    Circuit circuit{};
    const int64_t first = add(circuit, com_switch_bit, {0, 0});
    const int64_t second = add(circuit, com_switch_bit, {0, 10});
    const int64_t reader = add(circuit, com_not_bit, {20, 0});
    const int64_t w0 = link(circuit, first, 0, reader, 0);
    // Drawn from the second driver to the first, so a value from the first driver runs through
    // this wire against its drawn direction.
    const int64_t w1 = wire(circuit, output_at(circuit, second, 0), output_at(circuit, first, 0));
    const PreorderResult result = order(circuit);

    // Drivers are numbered in the order their pins are met along the net's wires.
    EXPECT_EQ(output_of(result, first).output_index, 1);
    EXPECT_EQ(output_of(result, second).output_index, 2);
    EXPECT_EQ(input_of(result, reader).input_count, 2);
    ASSERT_EQ(result.bus_flows.size(), 2u);
    const auto& first_flows = result.bus_flows.at({output_of(result, first).replay_index, Bits{1}});
    const auto& second_flows = result.bus_flows.at({output_of(result, second).replay_index, Bits{1}});
    // Each flow is a reverse flag and a wire id, listed outwards from the driver. From the first
    // driver, w0 is followed forwards and w1 backwards. From the second, w1 comes first and then
    // w0, both forwards.
    EXPECT_EQ(first_flows, (std::vector<WireFlow>{{false, w0}, {true, w1}}));
    EXPECT_EQ(second_flows, (std::vector<WireFlow>{{false, w1}, {false, w0}}));
}

// Drivers are counted by component, not by pin. Two outputs of one adder on a net give kind
// wck_bus, but input_count stays 1, both pins keep output_index 0 and there are no flows.
TEST(HandleCluster, TwoPinsOfOneComponentMayDisagreeButMakeNoBus) {
    Circuit circuit{};
    const int64_t adder = add(circuit, com_full_adder, {0, 0});
    const int64_t reader = add(circuit, com_not_bit, {10, 0});
    link(circuit, adder, 0, reader, 0);
    wire(circuit, output_at(circuit, adder, 1), output_at(circuit, adder, 0));
    const PreorderResult result = order(circuit);

    const ValueStructure& read = input_of(result, reader);
    EXPECT_EQ(read.kind, wck_bus);
    EXPECT_EQ(read.input_count, 1);
    EXPECT_EQ(output_of(result, adder, 0).output_index, 0);
    EXPECT_EQ(output_of(result, adder, 1).output_index, 0);
    EXPECT_TRUE(result.bus_flows.empty());
}

// A compile-time size on the same net as a run-time value, whichever pin the net meets first.
TEST(HandleCluster, ConstantPinBesideAnotherDriverIsAWireMix) {
    // Swapping the ends of the wire changes which pin the net meets first, and the error must not
    // depend on that.
    for (bool constant_first : {false, true}) {
        SCOPED_TRACE(constant_first ? "constant pin first" : "ordinary pin first");
        Circuit circuit{};
        const int64_t value = add(circuit, com_static_value, {0, 0});
        const int64_t gate = add(circuit, com_not_bit, {0, 10});
        const Point constant = output_at(circuit, value, 1);
        const Point ordinary = output_at(circuit, gate, 0);
        if (constant_first)
            wire(circuit, constant, ordinary);
        else
            wire(circuit, ordinary, constant);
        const PreorderResult result = order(circuit);
        EXPECT_EQ(result.compile_error, wire_mix);
        // The net still gets a slot although the circuit is rejected.
        EXPECT_NE(result.wire_results[0].value_index, NO_ALLOC);
    }
}

TEST(HandleCluster, FlowRunsAwayFromTheDriver) {
    Circuit circuit{};
    const int64_t driver = add(circuit, com_not_bit, {0, 0});
    const int64_t reader = add(circuit, com_not_bit, {20, 0});
    // Both wires are drawn towards this bare point, where no component sits. The value enters the
    // second wire at its drawn end and leaves at its start, so that wire alone is reversed. The
    // equal index at the end shows that meeting here joins them into one net.
    const Point middle{10, 5};
    const int64_t forward = wire(circuit, output_at(circuit, driver, 0), middle);
    const int64_t backward = wire(circuit, input_at(circuit, reader, 0), middle);
    const PreorderResult result = order(circuit);
    EXPECT_FALSE(result.wire_results[static_cast<size_t>(forward)].reverse_flow);
    EXPECT_TRUE(result.wire_results[static_cast<size_t>(backward)].reverse_flow);
    EXPECT_EQ(input_of(result, reader).index, output_of(result, driver).index);
}

}  // namespace
}  // namespace korvella
