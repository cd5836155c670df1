#include "model/simulation/ordering/nets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// The run's state once its nets are built, on the given number of threads.
OrderingState clustered_state(const Circuit& circuit, unsigned threads) {
    OrderingState state = flattened_state(circuit);
    state.threads = threads;
    add_late_copies_and_pins(state);
    size_pin_lists(state);
    build_clusters(state);
    return state;
}

std::vector<int64_t> wires_of(const OrderingState& state, size_t cluster) {
    const std::span<const int64_t> wires = cluster_wires(state, state.clusters.at(cluster));
    return {wires.begin(), wires.end()};
}

std::vector<int64_t> list_of(const IndexLists& lists, int64_t k) {
    const std::span<const int64_t> list = list_at(lists, static_cast<size_t>(k));
    return {list.begin(), list.end()};
}

std::vector<ClusterPin> pins_of(const OrderingState& state, size_t cluster) {
    const std::span<const ClusterPin> pins = cluster_pins(state, state.clusters.at(cluster));
    return {pins.begin(), pins.end()};
}

const unsigned THREAD_COUNTS[] = {1, 2, 3, 8};

// A net without a driver comes first and takes no number. The first kept net is reached from a point its
// first wire does not start at, and gains a wire registered after the second net's.
TEST(BuildClusters, NetsAreNumberedByTheirFirstPointAndKeepTheirWalkOrder) {
    Circuit circuit{};
    const int64_t a = add(circuit, com_not_bit, slot_point(0), Bits{1});
    const int64_t b = add(circuit, com_not_bit, slot_point(1), Bits{1});
    const int64_t c = add(circuit, com_not_bit, slot_point(2), Bits{1});
    const int64_t d = add(circuit, com_not_bit, slot_point(3), Bits{1});
    const Point joint{500, 500};
    wire(circuit, {700, 700}, {701, 701});    // 0: no driver
    wire(circuit, joint, input_at(circuit, b, 0));  // 1
    wire(circuit, output_at(circuit, a, 0), joint);  // 2
    link(circuit, c, 0, d, 0);                       // 3
    wire(circuit, joint, {800, 800});                // 4
    for (unsigned threads : THREAD_COUNTS) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const OrderingState state = clustered_state(circuit, threads);
        ASSERT_EQ(state.clusters.size(), 3u);
        EXPECT_EQ(wires_of(state, 1), (std::vector<int64_t>{1, 2, 4}));
        EXPECT_EQ(pins_of(state, 1), (std::vector<ClusterPin>{{b, 0, true}, {a, 0, false}}));
        EXPECT_EQ(state.clusters[1].input_count, 1);
        EXPECT_EQ(wires_of(state, 2), std::vector<int64_t>{3});
        EXPECT_EQ(pins_of(state, 2), (std::vector<ClusterPin>{{c, 0, false}, {d, 0, true}}));
        EXPECT_EQ(state.net_wires, (std::vector<int64_t>{1, 2, 4, 3}));
        EXPECT_EQ(list_of(state.input_clusters, b), std::vector<int64_t>{1});
        EXPECT_EQ(list_of(state.output_clusters, a), std::vector<int64_t>{1});
        EXPECT_EQ(list_of(state.output_clusters, c), std::vector<int64_t>{2});
        EXPECT_EQ(list_of(state.input_clusters, d), std::vector<int64_t>{2});
        EXPECT_EQ(list_of(state.input_clusters, a), std::vector<int64_t>{0});
    }
}

// Two gates on one spot: the one registered later holds both points. A gate on no wire adds no point.
TEST(BuildClusters, TheLastPinRegisteredAtAPointJoinsItsNet) {
    Circuit circuit{};
    const int64_t under = add(circuit, com_not_bit, slot_point(0), Bits{1});
    const int64_t over = add(circuit, com_not_bit, slot_point(0), Bits{1});
    add(circuit, com_not_bit, slot_point(2), Bits{1});
    wire(circuit, output_at(circuit, under, 0), input_at(circuit, under, 0));
    for (unsigned threads : THREAD_COUNTS) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const OrderingState state = clustered_state(circuit, threads);
        EXPECT_EQ(state.wires_at.entries.size(), 2u);
        ASSERT_EQ(state.clusters.size(), 2u);
        EXPECT_EQ(pins_of(state, 1), (std::vector<ClusterPin>{{over, 0, false}, {over, 0, true}}));
        EXPECT_EQ(list_of(state.output_clusters, under), std::vector<int64_t>{0});
        EXPECT_EQ(list_of(state.input_clusters, over), std::vector<int64_t>{1});
    }
}

// One output wired to every reader on its own wire: one net, each wire and pin in it once.
TEST(BuildClusters, AWideFanOutIsOneNetWithEachWireOnce) {
    Circuit circuit{};
    const int64_t driver = add(circuit, com_not_bit, {-100, -100}, Bits{1});
    constexpr int64_t READERS = 3000;
    for (int64_t slot = 0; slot < READERS; ++slot) {
        const int64_t reader =
            add(circuit, com_not_bit, {int16_t(10 * (slot % 100)), int16_t(10 * (slot / 100))}, Bits{1});
        link(circuit, driver, 0, reader, 0);
    }
    for (unsigned threads : THREAD_COUNTS) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const OrderingState state = clustered_state(circuit, threads);
        ASSERT_EQ(state.clusters.size(), 2u);
        std::vector<int64_t> wires = wires_of(state, 1);
        std::sort(wires.begin(), wires.end());
        std::vector<int64_t> every(READERS);
        std::iota(every.begin(), every.end(), int64_t{0});
        EXPECT_EQ(wires, every);
        EXPECT_EQ(state.clusters[1].pin_count, size_t(READERS + 1));
        EXPECT_EQ(state.clusters[1].input_count, 1);
    }
}

// A net of more drivers than its count holds ends the run with an overflow, also when a later range holds it.
TEST(BuildClusters, TooManyDriversOnOneNetIsAnOverflow) {
    Circuit circuit{};
    for (int16_t k = 0; k < 10; ++k) wire(circuit, {int16_t(-100 - k), -100}, {int16_t(-100 - k), -101});
    const Point joint{-500, -500};
    for (int64_t slot = 0; slot < 32768; ++slot) {
        const int64_t gate = add(circuit, com_not_bit, {int16_t(10 * (slot % 1000)), int16_t(10 * (slot / 1000))},
                                 Bits{1});
        wire(circuit, output_at(circuit, gate, 0), joint);
    }
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        OrderingState state = flattened_state(circuit);
        state.threads = threads;
        add_late_copies_and_pins(state);
        size_pin_lists(state);
        EXPECT_THROW(build_clusters(state), OverflowError);
    }
}

}  // namespace
}  // namespace korvella
