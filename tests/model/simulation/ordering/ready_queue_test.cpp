/*
 * Checks the loop that turns components and nets into a sequence of steps: a component is taken
 * once it is ready, and a net gets a step of its own after its last driver, which in turn frees
 * its readers. Most tests run ordered_state through to the end and compare positions in
 * solve_steps, where both sorts of step are mixed, or look at initial_solve_order, which lists
 * components alone. The threaded test instead stops just before the loop, so that the plain loop
 * and the one with a handler beside it start from equal states.
 */
#include "model/simulation/ordering/ready_queue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "native/threads.hpp"

#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// The flag is part of the match because components and nets are numbered separately: component 3
// and net 3 are different steps. Gives -1 for a step that was never taken.
int64_t step_at(const OrderingState& state, bool is_cluster, int64_t index) {
    for (size_t k = 0; k < state.solve_steps.size(); ++k) {
        if (state.solve_steps[k] == SolveStep{is_cluster, index}) return static_cast<int64_t>(k);
    }
    return -1;
}

// The pin is counted within the component's own list, and the number returned is an index into
// state.clusters.
int64_t input_net(const OrderingState& state, int64_t component, size_t pin) {
    return list_at(state.input_clusters, static_cast<size_t>(component))[pin];
}

// All five, index 0 included, are ready from the start, so the result shows nothing but how ties
// are settled.
TEST(ReadyQueue, UnconnectedComponentsAreTakenHighestIndexFirst) {
    Circuit circuit{};
    for (int16_t k = 0; k < 4; ++k) add(circuit, com_not_bit, {static_cast<int16_t>(10 * k), 0});
    EXPECT_EQ(ordered_state(circuit).initial_solve_order, (std::vector<int64_t>{4, 3, 2, 1, 0}));
}

TEST(ReadyQueue, ChainAlternatesComponentAndNetSteps) {
    Circuit circuit{};
    // The end of the chain is added first, so the indices are c 1, a 2 and b 3. Highest index
    // first would take b before a, and just the wiring can give a, b, c.
    const int64_t c = add(circuit, com_not_bit, {20, 0});
    const int64_t a = add(circuit, com_not_bit, {0, 0});
    const int64_t b = add(circuit, com_not_bit, {10, 0});
    link(circuit, a, 0, b, 0);
    link(circuit, b, 0, c, 0);
    const OrderingState state = ordered_state(circuit);

    const int64_t n1 = input_net(state, b, 0);
    const int64_t n2 = input_net(state, c, 0);
    const int64_t first = step_at(state, false, a);
    // The position is used as an offset into solve_steps below, so -1 must not get that far.
    ASSERT_NE(first, -1);
    const std::vector<SolveStep> expected{{false, a}, {true, n1}, {false, b}, {true, n2}, {false, c}};
    EXPECT_EQ(std::vector<SolveStep>(state.solve_steps.begin() + first, state.solve_steps.begin() + first + 5),
              expected);
}

// The net has two drivers, and its step must wait for the later one, whichever that is.
TEST(ReadyQueue, NetCompletesWithItsLastDriver) {
    Circuit circuit{};
    const int64_t reader = add(circuit, com_not_bit, {20, 0});
    const int64_t first = add(circuit, com_switch_bit, {0, 0});
    const int64_t second = add(circuit, com_switch_bit, {0, 10});
    link(circuit, first, 0, reader, 0);
    wire(circuit, output_at(circuit, second, 0), output_at(circuit, first, 0));
    const OrderingState state = ordered_state(circuit);

    const int64_t net = input_net(state, reader, 0);
    EXPECT_EQ(state.clusters[static_cast<size_t>(net)].input_count, 2);
    const int64_t last_driver = std::max(step_at(state, false, first), step_at(state, false, second));
    // The net's step follows the later driver directly, with no other component taken in between.
    EXPECT_EQ(step_at(state, true, net), last_driver + 1);
    EXPECT_GT(step_at(state, false, reader), step_at(state, true, net));
}

// A full adder drives the net with both its outputs; with a NOT as second driver the net has two drivers,
// and the full adder alone must not complete it.
TEST(ReadyQueue, TwoPinsOfOneDriverCountOnce) {
    Circuit circuit{};
    // Added before the adder to get the lower index: ties go to the highest index, so the adder is
    // taken first.
    const int64_t other = add(circuit, com_not_bit, {0, 20});
    const int64_t adder = add(circuit, com_full_adder, {0, 0});
    const int64_t reader = add(circuit, com_not_bit, {20, 0});
    link(circuit, adder, 0, reader, 0);
    wire(circuit, output_at(circuit, adder, 1), output_at(circuit, adder, 0));
    wire(circuit, output_at(circuit, other, 0), output_at(circuit, adder, 1));
    const OrderingState state = ordered_state(circuit);

    // The adder has to go first for this test to mean anything. If its two pins counted twice,
    // they would reach the count of 2 on their own and free the reader before the NOT has run.
    ASSERT_LT(step_at(state, false, adder), step_at(state, false, other));
    EXPECT_EQ(state.clusters[static_cast<size_t>(input_net(state, reader, 0))].input_count, 2);
    EXPECT_GT(step_at(state, false, reader), step_at(state, false, other));
}

// Finishing the net reaches the gate through two pins, but it may enter the order just once. The
// size check adds that no other component is doubled or left out.
TEST(ReadyQueue, ReaderOnTwoPinsOfOneNetIsTakenOnce) {
    Circuit circuit{};
    const int64_t source = add(circuit, com_on, {0, 0});
    const int64_t gate = add(circuit, com_and_bit, {10, 0});
    link(circuit, source, 0, gate, 0);
    link(circuit, source, 0, gate, 1);
    const OrderingState state = ordered_state(circuit);
    EXPECT_EQ(std::count(state.initial_solve_order.begin(), state.initial_solve_order.end(), gate), 1);
    EXPECT_EQ(state.initial_solve_order.size(), state.components.size());
}

TEST(ReadyQueue, LateCopyWaitsForItsEarlyVersion) {
    Circuit circuit{};
    // The register has index 1 and its copy index 2, so by the tie rule the copy would be taken
    // first if nothing held it back.
    const int64_t reg = add(circuit, com_register_bit, {0, 0});
    const OrderingState state = ordered_state(circuit);
    const int64_t copy = state.components[static_cast<size_t>(reg)].other_version;
    // The copy's inputs are unconnected, so only its early version holds it back.
    EXPECT_LT(step_at(state, false, reg), step_at(state, false, copy));
}

TEST(ReadyQueue, CustomRecordIsAlwaysReady) {
    Circuit circuit{};
    const int64_t custom = add_custom(circuit, 920001, {0, 0});
    const OrderingState state = ordered_state(circuit);
    EXPECT_TRUE(is_ready(state, custom));
    EXPECT_NE(step_at(state, false, custom), -1);
}

// Each gate's input net waits for the other gate, so neither net completes. The loop has to end
// all the same, with index 0 as the one component taken.
TEST(ReadyQueue, ComponentsReadingEachOtherAreNeverReady) {
    Circuit circuit{};
    const int64_t a = add(circuit, com_not_bit, {0, 0});
    const int64_t b = add(circuit, com_not_bit, {10, 0});
    link(circuit, a, 0, b, 0);
    link(circuit, b, 0, a, 0);
    const OrderingState state = ordered_state(circuit);
    EXPECT_EQ(state.initial_solve_order, std::vector<int64_t>{0});
    EXPECT_FALSE(is_ready(state, a));
}

// A chain long enough that the loop hands its steps over in several batches.
OrderingState chain_ready_to_order(int16_t length) {
    Circuit circuit{};
    int64_t before = add(circuit, com_not_bit, {0, 0});
    for (int16_t k = 1; k < length; ++k) {
        // The position must fit an int16_t: 1500 gates reach 14990, and a length above 3277 would
        // pass 32767.
        const int64_t next = add(circuit, com_not_bit, {static_cast<int16_t>(10 * k), 0});
        link(circuit, before, 0, next, 0);
        before = next;
    }
    // Brings the state up to the point where the loop can start, with nothing ordered yet. The
    // order of the calls matters: the late copies are added before the pin lists are sized, and
    // readers are collected from nets already built.
    OrderingState state = flattened_state(circuit);
    add_late_copies_and_pins(state);
    size_pin_lists(state);
    build_clusters(state);
    collect_cluster_readers(state);
    return state;
}

// The handler runs behind the loop on another thread, or after it where the slices run in turn (called from
// a pool thread): either way it sees every step once, in the loop's order, and its failure is what is thrown.
TEST(ReadyQueue, StepsHandledBesideTheLoopComeInTheLoopsOrder) {
    std::vector<SolveStep> expected{};
    {
        // The plain loop gives the sequence to compare with. Each run gets a newly built state,
        // because ordering changes it.
        OrderingState state = chain_ready_to_order(1500);
        order_components(state, [&](const SolveStep& step) { expected.push_back(step); });
        // 1500 gates and the 1499 nets between them make at least 2999 steps, which also puts step
        // 1000 well inside the run.
        ASSERT_GT(expected.size(), size_t{2000});
    }
    for (const bool from_pool_thread : {false, true}) {
        SCOPED_TRACE(from_pool_thread ? "from a pool thread" : "from this thread");
        auto run = [&](auto&& work) {
            if (!from_pool_thread) return work();
            // Just one slice does the work, so the loop is started from within on_threads;
            // rethrow_first brings an exception back to the caller, where EXPECT_THROW looks for
            // it.
            rethrow_first(on_threads(2, [&](size_t slice) {
                if (slice == 1) work();
            }));
        };
        OrderingState state = chain_ready_to_order(1500);
        std::vector<SolveStep> seen{};
        // The handler may run on another thread, and seen is read right after the call, so the
        // call must not return before the handler is done.
        run([&] { order_components_beside(state, [&](const SolveStep& step) { seen.push_back(step); }); });
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(state.solve_steps, expected);

        OrderingState failing = chain_ready_to_order(1500);
        seen.clear();
        auto stop_at_1000 = [&](const SolveStep& step) {
            // Throws before the step is recorded, so seen ends with exactly the steps 0 to 999.
            if (seen.size() == 1000) throw std::runtime_error("step 1000");
            seen.push_back(step);
        };
        EXPECT_THROW(run([&] { order_components_beside(failing, stop_at_1000); }), std::runtime_error);
        EXPECT_EQ(seen, std::vector<SolveStep>(expected.begin(), expected.begin() + 1000));
    }
}

}  // namespace
}  // namespace korvella
