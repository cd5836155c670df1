/*
 * Checks how loops in a circuit are found and reported, at two levels. The first tests wire up
 * components, run the whole ordering and look at the compile error, the mark on each wire and the
 * solve order. The later ones call find_circular_path directly on a hand-made OrderingState, where
 * the returned loop, the caller's working path and the visited flags can be seen.
 */
#include "model/simulation/ordering/circular_dependency.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// Marks come in wire id order, which is the order of the link calls in a test, so an expected list
// can be read against those calls.
std::vector<bool> loop_marks(const PreorderResult& result) {
    std::vector<bool> marks{};
    for (const WireResult& wire : result.wire_results) marks.push_back(wire.circular_dependency);
    return marks;
}

TEST(CircularDependency, ComponentFeedingItself) {
    Circuit circuit{};
    const int64_t gate = add(circuit, com_not_bit, {0, 0});
    link(circuit, gate, 0, gate, 0);
    const PreorderResult result = order(circuit);
    EXPECT_EQ(result.compile_error, circular_dependency);
    EXPECT_EQ(loop_marks(result), std::vector<bool>{true});
}

// A chain enters a ring of two; the ring also feeds a component outside it.
TEST(CircularDependency, OnlyTheRingIsMarkedNotTheChainOrTheBranch) {
    // Wires 2 and 3 both leave ring_b's output and so lie on one net, but just wire 2 leads back
    // into the ring. The marks are therefore per wire, not per net. The component start can be
    // solved before the ring, while outside waits for a ring member and never gets a place, hence
    // -1.
    Circuit circuit{};
    const int64_t start = add(circuit, com_not_bit, {0, 0});
    const int64_t ring_a = add(circuit, com_and_bit, {10, 0});
    const int64_t ring_b = add(circuit, com_not_bit, {20, 0});
    const int64_t outside = add(circuit, com_not_bit, {30, 10});
    link(circuit, start, 0, ring_a, 0);
    link(circuit, ring_a, 0, ring_b, 0);
    link(circuit, ring_b, 0, ring_a, 1);
    link(circuit, ring_b, 0, outside, 0);
    const PreorderResult result = order(circuit);
    EXPECT_EQ(result.compile_error, circular_dependency);
    EXPECT_EQ(loop_marks(result), (std::vector<bool>{false, true, true, false}));
    EXPECT_NE(place_in(result.solve_order, start), -1);
    EXPECT_EQ(place_in(result.solve_order, outside), -1);
}

// The ring of c and d is linked first and owns wires 0 and 1, but a and b have the lower component
// ids. The marks fall on wires 2 and 3, so the first ring is the one met in component order, not
// in wire order.
TEST(CircularDependency, OnlyTheFirstOfTwoRingsIsReported) {
    Circuit circuit{};
    const int64_t a = add(circuit, com_not_bit, {0, 0});
    const int64_t b = add(circuit, com_not_bit, {10, 0});
    const int64_t c = add(circuit, com_not_bit, {0, 20});
    const int64_t d = add(circuit, com_not_bit, {10, 20});
    link(circuit, c, 0, d, 0);
    link(circuit, d, 0, c, 0);
    link(circuit, a, 0, b, 0);
    link(circuit, b, 0, a, 0);
    EXPECT_EQ(loop_marks(order(circuit)), (std::vector<bool>{false, false, true, true}));
}

// A synthetic run: component i drives net i + 1, which component i + 1 reads; the last net's readers are
// `last_readers`.
OrderingState chain_state(int64_t length, const std::vector<int64_t>& last_readers = {}) {
    // Net 0 has no driver and no reader, which is why there is one net more than components. With
    // length 3, component 0 drives net 1, read by 1; component 1 drives net 2, read by 2;
    // component 2 drives net 3, read by last_readers. Leaving that list empty gives an open chain,
    // and naming an earlier component closes a ring.
    OrderingState state{};
    state.components.resize(static_cast<size_t>(length));
    std::vector<std::vector<int64_t>> outputs(static_cast<size_t>(length));
    std::vector<std::vector<int64_t>> readers(static_cast<size_t>(length) + 1);
    state.clusters.resize(static_cast<size_t>(length) + 1);
    for (int64_t i = 0; i < length; ++i) {
        outputs[static_cast<size_t>(i)] = {i + 1};
        if (i + 1 < length) readers[static_cast<size_t>(i + 1)] = {i + 1};
    }
    readers[static_cast<size_t>(length)] = last_readers;
    state.output_clusters = index_lists_of(outputs);
    state.cluster_readers = index_lists_of(readers);
    state.circular_visited.assign(static_cast<size_t>(length), 0);
    return state;
}

TEST(FindCircularPath, VeryLongChainIntoARingNeedsNoDeepStack) {
    const int64_t length = 100'000;  // far deeper than a thread's stack would allow a recursive search
    OrderingState state = chain_state(length, {length - 3});  // the last three form a ring
    std::vector<int64_t> working_path{};
    // Component 99,999 drives the last net, which 99,997 reads. The result holds just those three,
    // without the 99,997 components of the chain that led there.
    EXPECT_EQ(find_circular_path(state, working_path, 0), (std::vector<int64_t>{length - 3, length - 2, length - 1}));
}

TEST(FindCircularPath, NothingFoundLeavesThePathEmptyAndSkipsWhatWasSearched) {
    OrderingState state = chain_state(5);
    std::vector<int64_t> working_path{};
    // The search from 2 goes on to 3 and 4 and finds no reader after that. It must take its
    // entries off the working path again, and the visited flags stay set as its only trace.
    EXPECT_TRUE(find_circular_path(state, working_path, 2).empty());
    EXPECT_TRUE(working_path.empty());
    EXPECT_EQ(state.circular_visited, (std::vector<char>{0, 0, 1, 1, 1}));
    // Searching from 0 again walks only 0 and 1: 2 was explored without a loop.
    EXPECT_TRUE(find_circular_path(state, working_path, 0).empty());
    EXPECT_EQ(state.circular_visited, (std::vector<char>{1, 1, 1, 1, 1}));
}

// The start component 1 is already at position 1 of the path, so the loop is everything from there
// on, and the 7 before it is dropped. The chain itself is open, so the answer comes from the path
// alone, which is left as it was.
TEST(FindCircularPath, ComponentAlreadyOnThePathIsTheLoopFromThere) {
    OrderingState state = chain_state(3);
    std::vector<int64_t> working_path{7, 1, 2};
    EXPECT_EQ(find_circular_path(state, working_path, 1), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(working_path, (std::vector<int64_t>{7, 1, 2}));
}

}  // namespace
}  // namespace korvella
