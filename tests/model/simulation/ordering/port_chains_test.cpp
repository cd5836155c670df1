/*
 * Checks how load and store ports stacked on a RAM are joined to it and put in order. stack()
 * builds the RAM and its ports from the bottom up, flattened_state() expands customs and joins the
 * ports, and the tests then read the RAM's port list, the links of the ports and the wires added
 * between them. The last two tests run the whole pass through order() and read the finished record
 * instead. A stack names its ports bottom first while the RAM lists them topmost first, so the two
 * indexes run in opposite directions.
 */
#include "model/simulation/ordering/port_chains.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "model/board/scores.hpp"
#include "ordering_fixture.hpp"

namespace korvella {
namespace {

using namespace ordering_test;

// Ports stand on a RAM whose origin is at (0, 20) before turning: a load port's origin lies 2 rows, a store
// port's 3, above the port below it, and 9 or 10 rows above the RAM's.
struct Stack {
    Circuit circuit{};
    // Stays 0, the reserved slot, when the stack is built without a RAM.
    int64_t ram = 0;
    std::vector<int64_t> ports{};  // bottom first
};

// Rows grow downward, so y shrinks as the stack rises. For {store, load, load} the origins lie at
// 20 - 9 - 1 = 10, then 10 - 2 = 8, then 6.
Stack stack(const std::vector<ComponentKind>& bottom_up, uint8_t rotation = 0, bool with_ram = true) {
    Stack built{};
    const Point base{0, 20};
    // Position and component turn by the same rotation about (0, 0), so the parts keep their
    // places relative to each other.
    if (with_ram) built.ram = add(built.circuit, com_ram, rotate(base, rotation), Bits{8}, rotation);
    int16_t y = base.y;
    int16_t rows = 9;
    for (ComponentKind kind : bottom_up) {
        y = static_cast<int16_t>(y - rows - (kind == com_store_port ? 1 : 0));
        built.ports.push_back(add(built.circuit, kind, rotate(Point{0, y}, rotation), Bits{8}, rotation));
        rows = 2;
    }
    return built;
}

// Keeps the order in which the RAM holds its ports, topmost first, which is the reverse of
// Stack::ports.
std::vector<int64_t> port_list(const OrderingState& state, int64_t ram) {
    std::vector<int64_t> ports{};
    for (const PortData& port : state.components[static_cast<size_t>(ram)].connected_port_data) {
        ports.push_back(port.component_id);
    }
    return ports;
}

const Component& at(const OrderingState& state, int64_t index) { return state.components[static_cast<size_t>(index)]; }

// A lone load has no other port to wait for, so joining adds no wire and its one link is the RAM's
// id.
TEST(PortChains, SingleLoadPortJoinsItsRamWithoutLinkWires) {
    const Stack s = stack({com_load_port});
    const OrderingState state = flattened_state(s.circuit);
    const Component& port = at(state, s.ports[0]);
    EXPECT_EQ(port.port_index_on_ram, 0);
    EXPECT_EQ(port.parent_ram_id, s.ram);
    EXPECT_EQ(
        port.linked_components,
        std::vector<LinkedComponent>{{.permanent_id = s.circuit.components[static_cast<size_t>(s.ram)].permanent_id}});
    // A load port carries the delay of its RAM, while a store port carries 0, as the next test
    // shows.
    EXPECT_EQ(port.calculated_delay, get_cost(at(state, s.ram)).delay);
    EXPECT_EQ(port_list(state, s.ram), std::vector<int64_t>{s.ports[0]});
    EXPECT_TRUE(state.wires.empty());
    EXPECT_TRUE(state.port_wires.empty());
}

TEST(PortChains, StoreLinksTheLoadsAboveIt) {
    for (uint8_t rotation : {0, 1}) {
        SCOPED_TRACE(rotation);
        const Stack s = stack({com_store_port, com_load_port, com_load_port}, rotation);
        const OrderingState state = flattened_state(s.circuit);
        const int64_t store = s.ports[0], b = s.ports[1], a = s.ports[2];
        EXPECT_EQ(port_list(state, s.ram), (std::vector<int64_t>{a, b, store}));
        EXPECT_EQ(at(state, a).port_index_on_ram, 0);
        EXPECT_EQ(at(state, b).port_index_on_ram, 1);
        EXPECT_EQ(at(state, store).port_index_on_ram, 2);
        EXPECT_EQ(at(state, store).calculated_delay, 0);
        EXPECT_EQ(at(state, a).calculated_gate, at(state, s.ram).buffer.size.amount);
        // From the store's second chain input to each load's chain output, topmost first.
        ASSERT_EQ(state.wires.size(), 2u);
        // A link wire starts at a chain input of the port that waits and finishes at the chain
        // output of the port it waits for. Here the store waits for both loads.
        const Point3 second_input = component_point(at(state, store), STORE_SECOND_CHAIN_INPUT);
        EXPECT_EQ(get_wire_ends(state, 0), (WireEnds{second_input, component_point(at(state, a), CHAIN_OUTPUT), 0, 1}));
        EXPECT_EQ(get_wire_ends(state, 1).finish, component_point(at(state, b), CHAIN_OUTPUT));
        // Wires 0 and 1 both start at the store; its entry holds the index of the later one, the
        // wire to b.
        EXPECT_EQ(state.port_wires.at(store), 1);
        for (int64_t port : s.ports) EXPECT_EQ(at(state, port).linked_components.size(), 1u);
    }
}

TEST(PortChains, LoadBelowAStoreReadsAfterIt) {
    const Stack s = stack({com_load_port, com_store_port});
    const OrderingState state = flattened_state(s.circuit);
    const int64_t load = s.ports[0], store = s.ports[1];
    // Again the lower port waits for the upper one. The single wire is recorded under the load,
    // the port at its start.
    ASSERT_EQ(state.wires.size(), 1u);
    EXPECT_EQ(get_wire_ends(state, 0).start, component_point(at(state, load), CHAIN_INPUT));
    EXPECT_EQ(get_wire_ends(state, 0).finish, component_point(at(state, store), CHAIN_OUTPUT));
    EXPECT_EQ(state.port_wires.at(load), 0);
}

TEST(PortChains, PipelinedRamTurnsItsLoadPortsIntoPipelinedOnes) {
    Stack s = stack({com_load_port, com_store_port, com_load_port});
    // The settings change after the stack is built, so the ports are still plain loads when the
    // run starts and only joining them to this RAM changes their kind.
    s.circuit.components[static_cast<size_t>(s.ram)].settings = {1, 2, 0};
    const OrderingState state = flattened_state(s.circuit);
    EXPECT_EQ(at(state, s.ports[0]).kind, com_pipelined_load_port);
    EXPECT_EQ(at(state, s.ports[1]).kind, com_store_port);
    EXPECT_EQ(at(state, s.ports[2]).kind, com_pipelined_load_port);
    EXPECT_EQ(at(state, s.ports[0]).calculated_delay, get_cost(at(state, s.ram)).delay);
}

TEST(PortChains, StackWithoutARamIsLeftAlone) {
    // On a RAM this pair would get a link wire, since the store waits for a load above it. Without
    // one there must be neither parent, link nor wire.
    const Stack s = stack({com_store_port, com_load_port}, 0, false);
    const OrderingState state = flattened_state(s.circuit);
    for (int64_t port : s.ports) {
        EXPECT_EQ(at(state, port).parent_ram_id, 0);
        EXPECT_TRUE(at(state, port).linked_components.empty());
    }
    EXPECT_TRUE(state.wires.empty());
}

TEST(PortChains, GhostOnTopEndsTheStackWithoutLinks) {
    Stack s = stack({com_store_port, com_load_port, com_load_port});
    s.circuit.components[static_cast<size_t>(s.ports[2])].is_overlap_ghost = true;
    // This planted link makes the check below prove that the ghost's list is cleared, not just
    // left unfilled.
    s.circuit.components[static_cast<size_t>(s.ports[2])].linked_components = {{.permanent_id = PermanentId{5}}};
    const OrderingState state = flattened_state(s.circuit);
    // The ghost is missing from the list and numbering starts at the port beneath it. The two
    // remaining ports still belong to the RAM, but the store gets none of the links it would have
    // to loads above it.
    EXPECT_EQ(port_list(state, s.ram), (std::vector<int64_t>{s.ports[1], s.ports[0]}));
    EXPECT_TRUE(at(state, s.ports[2]).linked_components.empty());
    EXPECT_EQ(at(state, s.ports[1]).port_index_on_ram, 0);
    EXPECT_TRUE(at(state, s.ports[0]).linked_components.empty());
    EXPECT_TRUE(state.wires.empty());
}

// Two ports turned against each other each find the other above them; the walk must still end.
TEST(PortChains, PortsProbingEachOtherEndTheWalk) {
    Circuit circuit{};
    const int64_t ram = add(circuit, com_ram, {0, 9});
    const int64_t lower = add(circuit, com_load_port, {0, 0});
    const int64_t upper = add(circuit, com_load_port, {26, -1}, Bits{8}, 2);
    const OrderingState state = flattened_state(circuit);
    // Each port is listed once, although the walk could step from either one to the other again.
    EXPECT_EQ(port_list(state, ram), (std::vector<int64_t>{upper, lower}));
    EXPECT_TRUE(at(state, upper).linked_components.empty());
}

TEST(PortChains, StackInsideACustomJoinsOnlyItsOwnRam) {
    const Stack inner = stack({com_load_port});
    ScopedCustom scoped(950001, custom_from(inner.circuit, "memory"));
    Circuit circuit{};
    // This RAM has the same coordinates as the inner RAM has in its own schematic, so the inner
    // port at (0, 11) would fit on it too if positions of the two circuits were mixed.
    const int64_t board_ram = add(circuit, com_ram, {0, 20});
    add_custom(circuit, 950001, {0, 0});
    const OrderingState state = flattened_state(circuit);
    // Parts: the inner RAM at 3, its port at 4.
    EXPECT_TRUE(at(state, board_ram).connected_port_data.empty());
    // The board fills slots 0 to 2 with the reserved component, its RAM and the custom. The parts
    // follow, without the schematic's own reserved slot.
    EXPECT_EQ(port_list(state, 3), std::vector<int64_t>{4});
    EXPECT_EQ(at(state, 4).linked_components.at(0).permanent_id, at(state, 3).permanent_id);
}

TEST(PortChains, RamResultDescribesEachPort) {
    const Stack s = stack({com_store_port, com_load_port});
    const PreorderResult result = order(s.circuit);
    const std::vector<PortData>& ports = result.component_results[static_cast<size_t>(s.ram)].connected_port_data;
    ASSERT_EQ(ports.size(), 2u);
    const int64_t load = s.ports[1], store = s.ports[0];
    EXPECT_EQ(ports[0].component_id, load);
    EXPECT_TRUE(ports[0].is_load);
    EXPECT_FALSE(ports[1].is_load);
    const Component& load_component = result.components[static_cast<size_t>(load)];
    // The load's first input supplies the enable pointer; its second supplies both the data
    // pointer and the address size.
    EXPECT_EQ(ports[0].enable_pointer, get_state_index(load_component.inputs[0].replay_index, 0));
    EXPECT_EQ(ports[0].data_pointer, get_state_index(load_component.inputs[1].replay_index, 0));
    EXPECT_EQ(ports[0].address_size, load_component.inputs[1].word_size);
    EXPECT_EQ(ports[0].port_size, Bits{8});
    EXPECT_EQ(result.component_results[static_cast<size_t>(load)].calculated_delay,
              get_cost(result.components[static_cast<size_t>(s.ram)]).delay);
    EXPECT_EQ(result.component_results[static_cast<size_t>(store)].calculated_delay, 0);
    EXPECT_EQ(result.component_results[static_cast<size_t>(load)].parent_ram_id, s.ram);
}

// A port without a link wire lies on no path: it does not take the marks of whatever wire 0 is.
TEST(PortChains, PortWithoutLinkWireIsNeverMarked) {
    Stack s = stack({com_load_port});
    const int64_t a = add(s.circuit, com_not_bit, {60, 0});
    const int64_t b = add(s.circuit, com_not_bit, {70, 0});
    link(s.circuit, a, 0, b, 0);
    const PreorderResult result = order(s.circuit);
    // Wire 0 has to be marked here, or the two checks below would pass without testing anything.
    ASSERT_TRUE(result.wire_results[0].critical_path);
    const PortData& port = result.component_results[static_cast<size_t>(s.ram)].connected_port_data.at(0);
    EXPECT_FALSE(port.critical_path);
    EXPECT_FALSE(port.circular_dependency);
}

}  // namespace
}  // namespace korvella
