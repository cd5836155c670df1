/*
 * Checks which wires the ordering marks as critical, how long the path is and which custom it
 * names. Each test builds a circuit with the fixture's helpers, runs order on it and compares the
 * marks by wire index, so the sequence of link and wire calls is part of the expected result. A
 * nonzero critical_path_custom is an index into the board's own component list; 0 covers both an
 * empty path and one that uses a board wire.
 */
#include "model/simulation/ordering/critical_path.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "model/board/scores.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

std::vector<bool> critical_marks(const PreorderResult& result) {
    std::vector<bool> marks{};
    for (const WireResult& wire : result.wire_results) marks.push_back(wire.critical_path);
    return marks;
}

TEST(CriticalPath, NothingArrivesSoNothingIsMarked) {
    Circuit circuit{};
    add(circuit, com_not_bit, {0, 0});
    add(circuit, com_not_bit, {10, 0});
    // Both ends are input pins, so the net has no driver and nothing arrives at either gate.
    wire(circuit, input_at(circuit, 1, 0), input_at(circuit, 2, 0));
    const PreorderResult result = order(circuit);
    EXPECT_EQ(result.delay, 0);
    EXPECT_EQ(result.critical_path_custom, 0);
    EXPECT_EQ(critical_marks(result), std::vector<bool>{false});
}

// A drives B drives C; A's net also runs, over two wires, to D, which is off the path.
TEST(CriticalPath, BranchToAComponentOffThePathIsPrunedBackToTheJunction) {
    Circuit circuit{};
    const int64_t a = add(circuit, com_not_bit, {0, 0});
    const int64_t b = add(circuit, com_not_bit, {10, 0});
    const int64_t c = add(circuit, com_not_bit, {20, 0});
    const int64_t d = add(circuit, com_not_bit, {10, 20});
    link(circuit, a, 0, b, 0);
    link(circuit, b, 0, c, 0);
    wire(circuit, output_at(circuit, a, 0), {5, 10});
    wire(circuit, {5, 10}, input_at(circuit, d, 0));
    const PreorderResult result = order(circuit);

    // Costs come from the run's own components, so the test does not depend on their actual
    // values. The path ends where the signal reaches c, so c's cost is not in the sum: at a cost
    // of 2 each, c is reached at 4 and d at only 2.
    const int64_t a_cost = get_cost(result.components[static_cast<size_t>(a)]).delay;
    const int64_t b_cost = get_cost(result.components[static_cast<size_t>(b)]).delay;
    EXPECT_EQ(result.delay, a_cost + b_cost);
    EXPECT_EQ(critical_marks(result), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(result.wire_results[1].delay, a_cost + b_cost);
}

TEST(CriticalPath, TieBetweenInputsFollowsTheEarlierPin) {
    Circuit circuit{};
    const int64_t x = add(circuit, com_not_bit, {0, 0});
    const int64_t y = add(circuit, com_not_bit, {0, 10});
    const int64_t gate = add(circuit, com_and_bit, {10, 5});
    const int64_t z = add(circuit, com_not_bit, {20, 5});
    // x and y are the same kind of gate, so wires 0 and 1 arrive together. Only the wire into pin
    // 0 is marked, then wire 2 behind the gate.
    link(circuit, x, 0, gate, 0);
    link(circuit, y, 0, gate, 1);
    link(circuit, gate, 0, z, 0);
    EXPECT_EQ(critical_marks(order(circuit)), (std::vector<bool>{true, false, true}));
}

// A NOT chain inside a custom, with nothing on the board around it.
Circuit inner_chain() {
    Circuit inner{};
    const int64_t a = add(inner, com_not_bit, {0, 0});
    const int64_t b = add(inner, com_not_bit, {10, 0});
    const int64_t c = add(inner, com_not_bit, {20, 0});
    link(inner, a, 0, b, 0);
    link(inner, b, 0, c, 0);
    return inner;
}

TEST(CriticalPath, PathWhollyInsideACustomNamesIt) {
    ScopedCustom inner(930001, custom_from(inner_chain(), "chain"));
    Circuit holder{};
    add_custom(holder, 930001, {0, 0});
    ScopedCustom outer(930002, custom_from(holder, "holder"));
    Circuit circuit{};
    // Takes index 1, so the custom is expected at 2 and not at the first index.
    add(circuit, com_not_bit, {0, 40});
    const int64_t custom = add_custom(circuit, 930002, {0, 0});
    const PreorderResult result = order(circuit);
    EXPECT_GT(result.delay, 0);
    EXPECT_EQ(result.critical_path_custom, custom);
}

// Three inverters in a row, each one's output pin where the next one's input pin is. The critical path ends at
// the third one's input buffer, so it runs through the first two only.
TEST(CriticalPath, PathThroughCustomsWithoutBoardWiresNamesTheFirstInTheList) {
    Circuit inverter{};
    const int64_t in = add(inverter, com_cc_input, {-40, 0});
    const int64_t gate = add(inverter, com_not_bit, {0, 0});
    const int64_t out = add(inverter, com_cc_output, {40, 0});
    link(inverter, in, 0, gate, 0);
    wire(inverter, output_at(inverter, gate, 0), input_at(inverter, out, 0));
    ScopedCustom scoped(930003, custom_from(inverter, "inverter"));
    // The distance from input pin to output pin on the outer board. An instance moved by one span
    // has its input pin on its neighbour's output pin.
    const Point span = get_custom_position({40, 0}) - get_custom_position({-40, 0});

    Circuit circuit{};
    // Added first although it is the middle of the row: it has index 1 and the one at the origin
    // has 2. Naming by path order would give 2, by list order 1.
    const int64_t second = add_custom(circuit, 930003, span);
    add_custom(circuit, 930003, {0, 0});
    const int64_t third = add_custom(circuit, 930003, span + span);
    const PreorderResult joined = order(circuit);
    EXPECT_GT(joined.delay, 0);
    EXPECT_EQ(joined.critical_path_custom, second);

    // A board wire on the path makes it touch the top level.
    circuit.components[static_cast<size_t>(third)].position = span + span + Point{0, 10};
    wire(circuit, outline_point(circuit.components[static_cast<size_t>(second)], inverter.components[3]),
         outline_point(circuit.components[static_cast<size_t>(third)], inverter.components[1]));
    const PreorderResult apart = order(circuit);
    EXPECT_EQ(apart.delay, joined.delay);
    EXPECT_TRUE(apart.wire_results[0].critical_path);
    EXPECT_EQ(apart.critical_path_custom, 0);
}

}  // namespace
}  // namespace korvella
