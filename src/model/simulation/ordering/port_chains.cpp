/*
 * Turns each RAM's stack of ports into link wires and port records, in two opposite passes. From
 * the RAM, find_top_port climbs from port to port and, at the topmost, hands over to
 * connect_to_ram, which comes back down adding the wires, since a port's links depend on what
 * stands above it. Back in link_ram the collected list is turned round and written to the RAM and
 * its ports. The preorder run calls this after customs are flattened and before nets are built, so
 * the link wires become part of the nets.
 */
#include "model/simulation/ordering/port_chains.hpp"

#include <algorithm>
#include <unordered_set>

#include "model/core/model_state.hpp"
#include "model/core/path.hpp"
#include "model/simulation/ordering/wire_pins.hpp"

namespace korvella {

namespace {

// A link wire is a teleport: the net builder joins its ends, nothing walks it cell by cell.
void add_link_wire(OrderingState& state, int64_t port_index, Point3 from, Point3 to) {
    Wire link{};
    link.comp_kind = wck_normal;
    link.path = teleport_path(from.point, to.point);
    // reset_wires has already run when ports are linked, so a new wire sets its own value_index.
    link.value_index = NO_ALLOC;
    // A stack inside a custom is part of it, like the custom's own wires.
    const Component& port = component_at(state, port_index);
    if (port.parent_permanent_id != NO_ID) link.custom_parent_id = port.top_level_permanent_id;
    state.wires.push_back(link);
    const auto wire_index = static_cast<int64_t>(state.wires.size()) - 1;
    state.port_wires[port_index] = wire_index;
    add_wire_pins(state, wire_index, from, to);
}

// One port of the downward walk. `kind` is the port's kind before this walk changed it.
void link_port(OrderingState& state, int64_t port_index, ComponentKind kind, std::vector<Point3>& pending,
               Point3& previous, bool pipelined) {
    Component& port = component_at(state, port_index);
    // Example, from the top: load A, load B, store C, load D. A and B get no wire here, as no
    // store precedes them; C gets one wire from each of their outputs; D gets one from C's output.
    // A and B stay unordered between themselves.
    if (previous != NO_POINT && (kind == com_load_port || kind == com_store_port)) {
        add_link_wire(state, port_index, component_point(port, CHAIN_INPUT), previous);
    }
    if (kind == com_load_port) {
        if (pipelined) port.kind = com_pipelined_load_port;
        pending.push_back(component_point(port, CHAIN_OUTPUT));
    } else if (kind == com_store_port) {
        const Point3 second_input = component_point(port, STORE_SECOND_CHAIN_INPUT);
        for (Point3 load_output : pending) add_link_wire(state, port_index, second_input, load_output);
        // The next store down waits only for loads below this one; the earlier loads reach it
        // through this store's output.
        pending.clear();
        previous = component_point(component_at(state, port_index), CHAIN_OUTPUT);
    }
}

Point probe_down(ComponentKind kind) { return kind == com_store_port ? STORE_PORT_PROBE_DOWN : LOAD_PORT_PROBE_DOWN; }

void record_ports(OrderingState& state, int64_t ram_index, const std::vector<int64_t>& ports) {
    const Cost cost = component_cost(state, component_at(state, ram_index));
    const int64_t buffer_size = component_at(state, ram_index).buffer.size.amount;
    for (size_t place = 0; place < ports.size(); ++place) {
        Component& port = component_at(state, ports[place]);
        port.port_index_on_ram = static_cast<int64_t>(place);
        port.parent_ram_id = ram_index;
        port.calculated_gate = buffer_size;
        // Only loads take the RAM's delay; a store's calculated_delay is left as it was.
        if (port.kind == com_load_port || port.kind == com_pipelined_load_port) port.calculated_delay = cost.delay;
        component_at(state, ram_index).connected_port_data.push_back(PortData{.component_id = ports[place]});
    }
}

void link_ram(OrderingState& state, int64_t ram_index) {
    component_at(state, ram_index).connected_port_data.clear();
    const Component& ram = component_at(state, ram_index);
    const int64_t nearest = get_component_at_offset(state, ram, RAM_PROBE_UP);
    std::vector<int64_t> ports{};
    find_top_port(state, nearest, ports, get_ram_pipeline_depth(ram) != 0);
    // The climb lists the port nearest the RAM first; reversed, place 0 is the topmost port.
    std::reverse(ports.begin(), ports.end());
    record_ports(state, ram_index, ports);
}

}  // namespace

std::vector<Point> port_anchor_offsets(ComponentKind kind) {
    // The anchors fill the rows between a kind's two probes. An unturned load at row 10 holds rows
    // 10 and 11 and probes 9 and 12, so a store at row 12 is found below it, and that store's
    // upward probe, row 11, finds the load.
    if (kind == com_load_port) return {{13, 0}, {13, 1}};
    if (kind == com_store_port) return {{13, 0}, {13, 1}, {13, 2}};
    if (kind == com_ram) return {{13, -7}, {13, -6}, {13, -5}};
    return {};
}

void register_port_anchors(OrderingState& state, int64_t component_index) {
    const Component& component = component_at(state, component_index);
    for (Point offset : port_anchor_offsets(component.kind)) {
        set_point(state.port_anchors, component_point(component, offset), component_index);
    }
}

void connect_memory_ports(OrderingState& state) {
    const auto count = static_cast<int64_t>(state.components.size());
    for (int64_t index = 0; index < count; ++index) {
        if (state.components[static_cast<size_t>(index)].kind == com_ram) link_ram(state, index);
    }
}

void find_top_port(OrderingState& state, int64_t component_index, std::vector<int64_t>& ports, bool pipelined) {
    std::unordered_set<int64_t> collected(ports.begin(), ports.end());
    int64_t index = component_index;
    while (true) {
        Component& port = component_at(state, index);
        // A ghost ends the climb before any downward walk, so no link wires are added, while ports
        // collected below it stay in the list.
        if (port.is_overlap_ghost) {
            port.linked_components.clear();
            return;
        }
        if (!is_port_kind(port.kind)) return;
        ports.push_back(index);
        collected.insert(index);
        const int64_t above = get_component_at_offset(state, port, PORT_PROBE_UP);
        // Turned ports can probe each other in a ring; the stack then ends at the port that closes it.
        if (!is_port_kind(component_at(state, above).kind) || collected.contains(above)) {
            connect_to_ram(state, index, pipelined);
            return;
        }
        index = above;
    }
}

// Every port of one downward walk ends with the same link: the RAM at its bottom, or none.
void connect_to_ram(OrderingState& state, int64_t port_index, bool pipelined) {
    std::vector<Point3> pending{};
    Point3 previous = NO_POINT;
    std::vector<int64_t> walked{};
    std::unordered_set<int64_t> walked_set{};
    std::vector<LinkedComponent> linked{};
    int64_t index = port_index;
    while (true) {
        // Copied before link_port, which may change a load's kind to the pipelined one.
        const ComponentKind kind = component_at(state, index).kind;
        walked.push_back(index);
        walked_set.insert(index);
        link_port(state, index, kind, pending, previous, pipelined);
        const int64_t next = get_component_at_offset(state, component_at(state, index), probe_down(kind));
        const Component& below = component_at(state, next);
        if (below.kind == com_ram) {
            linked = {LinkedComponent{.permanent_id = below.permanent_id}};
            break;
        }
        // Leaving here keeps the list empty, and the loop below then clears any earlier links of
        // the walked ports.
        if (!is_port_kind(below.kind) || walked_set.contains(next)) break;
        index = next;
    }
    for (int64_t port : walked) component_at(state, port).linked_components = linked;
}

}  // namespace korvella
