#include "model/simulation/ordering/wire_pins.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "model/core/errors.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

TEST(AddWirePins, BothEndsAreListedEvenWhenTheyMeet) {
    Circuit circuit{};
    wire(circuit, {1, 1}, {1, 1});
    wire(circuit, {1, 1}, {4, 1});
    const OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    EXPECT_EQ(find_wires_at(state, p3(NO_ID, {1, 1})), (std::vector<int64_t>{0, 0, 1}));
    EXPECT_EQ(get_wire_ends(state, 0).start, get_wire_ends(state, 0).finish);
    EXPECT_EQ(find_wires_at(state, p3(PermanentId{9}, {1, 1})), std::vector<int64_t>{});
}

TEST(AddWirePins, TombstoneIsLeftOut) {
    Circuit circuit{};
    wire(circuit, {1, 1}, {4, 1});
    circuit.wires[0].path.segments.clear();
    const OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    EXPECT_TRUE(state.wires_at.entries.empty());
    EXPECT_THROW(get_wire_ends(state, 0), KeyError);
    OrderingState changed = state;
    EXPECT_THROW(add_wire_pins(changed, 5, NO_POINT, NO_POINT), IndexError);
}

TEST(GetComponentAtOffset, OffsetTurnsWithTheComponentAndStaysInItsLayer) {
    Circuit circuit{};
    const int64_t turned = add(circuit, com_not_bit, {10, 20}, Bits{1}, 1);
    OrderingState state = start_ordering(circuit.components, circuit.wires, test_services());
    set_point(state.port_anchors, p3(NO_ID, {11, 33}), int64_t{7});
    set_point(state.port_anchors, p3(PermanentId{3}, {11, 32}), int64_t{8});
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
    resolve_point_pins(state);
    NetInProgress net{};
    net.driver_marks.assign(10, -1);
    std::vector<bool> new_points{};
    for (int64_t wire_index : {0, 1}) {
        const WireEnds& ends = get_wire_ends(state, wire_index);
        new_points.push_back(connect(state, net, ends.start_entry));
        new_points.push_back(connect(state, net, ends.finish_entry));
    }
    EXPECT_EQ(new_points, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(net.drivers, std::vector<int64_t>{4});
    EXPECT_EQ(net.pins, (std::vector<ClusterPin>{{4, 1, false}, {6, 0, true}}));
}

}  // namespace
}  // namespace korvella
