/*
 * Checks how wire ends become entries of the ordering state and how a net later gathers its pins
 * from them. The tests start an ordering over a few wires and look at the points, the wires listed
 * at each point and the two ends of a wire. The bulk path, which splits the work over threads and
 * buckets, is held against plain answers: a linear search for first positions, and add_wire_pins
 * called in index order for whole boards. The last tests place anchors and pins in the state by
 * hand, then ask for a component at an offset and connect wire ends to a net.
 */
#include "model/simulation/ordering/wire_pins.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model/core/errors.hpp"
#include "model/simulation/ordering/point3_map.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

TEST(AddWirePins, BothEndsAreListedEvenWhenTheyMeet) {
    Circuit circuit{};
    wire(circuit, {1, 1}, {1, 1});
    wire(circuit, {1, 1}, {4, 1});
    const OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    // Wire 0 starts and finishes on this point, so it is listed twice, and wire 1 once for its
    // start. The same coordinates in another layer are a different key and find nothing.
    EXPECT_EQ(find_wires_at(state, p3(NO_ID, {1, 1})), (std::vector<int64_t>{0, 0, 1}));
    EXPECT_EQ(get_wire_ends(state, 0).start, get_wire_ends(state, 0).finish);
    EXPECT_EQ(find_wires_at(state, p3(PermanentId{9}, {1, 1})), std::vector<int64_t>{});
}

TEST(AddWirePins, TombstoneIsLeftOut) {
    Circuit circuit{};
    wire(circuit, {1, 1}, {4, 1});
    // A wire whose path has no segments is a tombstone: it keeps its index, so later wires are not
    // renumbered, but it gets no point entries and asking for its ends throws.
    circuit.wires[0].path.segments.clear();
    const OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    EXPECT_TRUE(state.wires_at.entries.empty());
    EXPECT_THROW(get_wire_ends(state, 0), KeyError);
    // The state above is const, so the call that would change it works on a copy. Index 5 is
    // outside the single wire of this board.
    OrderingState changed = state;
    EXPECT_THROW(add_wire_pins(changed, 5, NO_POINT, NO_POINT), IndexError);
}

// Hashes that pile keys up: every key on one first slot, or on the last slot, so that probes run past the end
// of a range of slots and wrap round the table.
struct OneSlotHash {
    size_t operator()(const Point3&) const noexcept { return 0; }
};
struct LastSlotHash {
    size_t operator()(const Point3&) const noexcept { return SIZE_MAX; }
};

// Keys from a small square in two layers: most come several times.
std::vector<Point3> repeated_keys(uint32_t seed, size_t count) {
    std::mt19937 random(seed);
    std::vector<Point3> keys{};
    for (size_t k = 0; k < count; ++k) {
        // Two layers of 20 by 12 points make 480 possible keys, so 600 draws repeat a key at least
        // 120 times.
        keys.push_back(p3(PermanentId{int64_t(random() % 2)},
                          {static_cast<int16_t>(random() % 20), static_cast<int16_t>(random() % 12)}));
    }
    return keys;
}

template <typename Hash>
void expect_first_positions(const std::vector<Point3>& keys, unsigned threads, size_t bucket_slots) {
    FlatMap<Point3, uint32_t, Hash> map{};
    // The result holds, for each position, the earliest position with an equal key: keys p, q, p
    // give 0, 1, 0. The map must hold that same earliest position under the key.
    const std::vector<uint32_t> first = add_first_positions(map, keys, threads, bucket_slots);
    size_t distinct = 0;
    for (size_t at = 0; at < keys.size(); ++at) {
        const auto earliest = static_cast<uint32_t>(std::find(keys.begin(), keys.end(), keys[at]) - keys.begin());
        // A key is counted where it first occurs, so the sum is the number of different keys and
        // must equal the map's count.
        distinct += earliest == at ? 1 : 0;
        ASSERT_EQ(first[at], earliest) << at;
        const uint32_t* found = find_key(map, keys[at]);
        ASSERT_NE(found, nullptr) << at;
        EXPECT_EQ(*found, earliest) << at;
    }
    EXPECT_EQ(map.count, distinct);
    // The keys lie in layers 0 and 1, so a lookup in layer 5 must end without a match, also in the
    // map built from no keys.
    EXPECT_EQ(find_key(map, p3(PermanentId{5}, {1, 1})), nullptr);
}

TEST(AddFirstPositions, EachKeyFindsItsFirstPositionWhateverTheRangesAndBuckets) {
    const struct {
        unsigned threads;
        size_t bucket_slots;
    } cases[] = {{1, BULK_BUCKET_SLOTS}, {1, 1}, {3, 1}, {4, 2}, {7, 4}, {8, 16}, {8, BULK_BUCKET_SLOTS}};
    for (uint32_t seed : {1u, 2u}) {
        const std::vector<Point3> keys = repeated_keys(seed, 600);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << c.threads << " threads, buckets of "
                                            << c.bucket_slots);
            expect_first_positions<std::hash<Point3>>(keys, c.threads, c.bucket_slots);
            expect_first_positions<OneSlotHash>(keys, c.threads, c.bucket_slots);
            expect_first_positions<LastSlotHash>(keys, c.threads, c.bucket_slots);
        }
    }
    expect_first_positions<std::hash<Point3>>({}, 4, 1);
}

// The run's registration of the top-level wires, in bulk on a board this large, against add_wire_pins called
// wire after wire.
TEST(AddTopLevelWirePins, GivesWhatAddingWireAfterWireGives) {
    std::mt19937 random(7);
    Circuit circuit{};
    // The count stays above the bulk threshold, so the run takes the bulk path even with the
    // tombstones made below, which leave gaps in the indices that bulk registration has to step
    // over.
    for (size_t k = 0; k < BULK_WIRE_ENDS_MIN_WIRES + 100; ++k) {
        const auto at = [&] { return Point{static_cast<int16_t>(random() % 300), static_cast<int16_t>(random() % 200)}; };
        wire(circuit, at(), at());
        if (k % 97 == 0) circuit.wires.back().path.segments.clear();
    }
    for (unsigned threads : {1u, 3u, 8u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        PreorderServices services = test_services();
        services.threads = threads;
        const OrderingState bulk = start_ordering(circuit.components, circuit.wires, services);
        OrderingState one_by_one{};
        one_by_one.wires = circuit.wires;
        for (size_t index = 0; index < circuit.wires.size(); ++index) {
            // Tombstones are left out by hand here because start_ordering leaves them out too;
            // otherwise the two states could not match.
            if (is_tombstone(circuit.wires[index])) continue;
            const Path& path = circuit.wires[index].path;
            add_wire_pins(one_by_one, int64_t(index), p3(NO_ID, get_start(path)), p3(NO_ID, get_finish(path)));
        }
        ASSERT_EQ(bulk.wires_at.entries.size(), one_by_one.wires_at.entries.size());
        for (size_t entry = 0; entry < bulk.wires_at.entries.size(); ++entry) {
            // Entries are compared position by position, so the bulk path must also number the
            // points in the order the wires first reach them, whatever the number of threads.
            const WiresAtEntry& expected = one_by_one.wires_at.entries[entry];
            ASSERT_EQ(bulk.wires_at.entries[entry].point, expected.point) << entry;
            const std::vector<int64_t> wires(expected.wires.begin(), expected.wires.end());
            EXPECT_EQ(bulk.wires_at.entries[entry].wires, wires) << entry;
            const PointEntry* found = find_point(bulk.wires_at.entry_of, expected.point);
            ASSERT_NE(found, nullptr) << entry;
            // The map holds a point's position in the entries, so the two must agree for lookups
            // to reach the right wires.
            EXPECT_EQ(*found, entry);
        }
        EXPECT_EQ(bulk.wires_at.entry_of.count, one_by_one.wires_at.entry_of.count);
        EXPECT_EQ(bulk.wire_ends, one_by_one.wire_ends);
    }
}

TEST(GetComponentAtOffset, OffsetTurnsWithTheComponentAndStaysInItsLayer) {
    Circuit circuit{};
    const int64_t turned = add(circuit, com_not_bit, {10, 20}, Bits{1}, 1);
    OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    set_point(state.port_anchors, p3(NO_ID, {11, 33}), int64_t{7});
    set_point(state.port_anchors, p3(PermanentId{3}, {11, 32}), int64_t{8});
    // One turn takes the offset (x, y) to (-y, x): (13, -1) becomes (1, 13), and from (10, 20)
    // that is (11, 33). The second offset lands on (11, 32), where an anchor exists but in layer
    // 3, so the answer is 0.
    EXPECT_EQ(get_component_at_offset(state, state.components[static_cast<size_t>(turned)], {13, -1}), 7);
    EXPECT_EQ(get_component_at_offset(state, state.components[static_cast<size_t>(turned)], {12, -1}), 0);
}

// Three wire ends: a driver's output reached twice, an input, and a point without a pin.
TEST(Connect, DriverAndPinsAreTakenOnceAndEachPointIsNewOnce) {
    Circuit circuit{};
    wire(circuit, {0, 0}, {5, 0});
    wire(circuit, {0, 0}, {9, 9});
    OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    set_point(state.pin_at, p3(NO_ID, {0, 0}), ClusterPin{4, 1, false});
    set_point(state.pin_at, p3(NO_ID, {5, 0}), ClusterPin{6, 0, true});
    // connect is given entry numbers, not points, so the pins placed by point above have to be
    // resolved to entries before the first call.
    resolve_point_pins(state);
    NetInProgress net{};
    // The marks are indexed by component, so they must reach past component 4, the driver; -1
    // means not yet seen.
    net.driver_marks.assign(10, -1);
    std::vector<bool> new_points{};
    for (int64_t wire_index : {0, 1}) {
        const WireEnds& ends = get_wire_ends(state, wire_index);
        new_points.push_back(connect(state, net, ends.start_entry));
        new_points.push_back(connect(state, net, ends.finish_entry));
    }
    // The third call meets (0, 0) again through wire 1 and reports it as not new, and it adds
    // neither the driver nor its pin a second time. The last point is new although no pin lies
    // there.
    EXPECT_EQ(new_points, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(net.drivers, std::vector<int64_t>{4});
    EXPECT_EQ(net.pins, (std::vector<ClusterPin>{{4, 1, false}, {6, 0, true}}));
}

}  // namespace
}  // namespace korvella
