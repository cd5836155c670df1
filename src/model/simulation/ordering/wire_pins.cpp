#include "model/simulation/ordering/wire_pins.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/core/errors.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"

namespace korvella {

namespace {

size_t list_wire_at(OrderingState& state, Point3 point, int64_t wire_index) {
    WiresAt& table = state.wires_at;
    bool added = false;
    PointEntry& entry = point_value(table.entry_of, point, added);
    if (added) {
        KV_CHECK(table.entries.size() < size_t{UINT32_MAX}, "a run holds fewer points than a point entry can name");
        entry = static_cast<PointEntry>(table.entries.size());
        table.entries.push_back({point, {}});
    }
    table.entries[entry].wires.push_back(wire_index);
    return entry;
}

}  // namespace

void add_wire_pins(OrderingState& state, int64_t wire_index, Point3 start, Point3 finish) {
    if (is_tombstone(wire_at(state, wire_index))) return;
    if (state.wire_ends.size() < state.wires.size()) state.wire_ends.resize(state.wires.size());
    const size_t start_entry = list_wire_at(state, start, wire_index);
    const size_t finish_entry = list_wire_at(state, finish, wire_index);
    state.wire_ends[static_cast<size_t>(wire_index)] = WireEnds{start, finish, start_entry, finish_entry};
}

int64_t get_component_at_offset(const OrderingState& state, const Component& component, Point offset) {
    const int64_t* found = find_point(state.port_anchors, component_point(component, offset));
    return found == nullptr ? 0 : *found;
}

// Points are resolved in list order while their pins lie at random in a large table: ask a few points ahead.
constexpr size_t POINT_PINS_AHEAD = 8;

void resolve_point_pins(OrderingState& state) {
    std::vector<WiresAtEntry>& entries = state.wires_at.entries;
    // Each point only reads the pin table: ranges of points side by side.
    run_ranges(range_count(state.threads, entries.size()), entries.size(), [&](size_t, size_t from, size_t to) {
        for (size_t at = from; at < to; ++at) {
            if (at + POINT_PINS_AHEAD < to) prefetch_point(state.pin_at, entries[at + POINT_PINS_AHEAD].point);
            WiresAtEntry& entry = entries[at];
            const ClusterPin* found = find_point(state.pin_at, entry.point);
            entry.has_pin = found != nullptr;
            if (found != nullptr) entry.pin = *found;
        }
    });
}

bool connect(OrderingState& state, NetInProgress& net, size_t entry) {
    WiresAtEntry& point = wires_at_entry(state, entry);
    if (point.connected_in == net.mark) return false;
    point.connected_in = net.mark;
    if (!point.has_pin) return true;
    const ClusterPin& pin = point.pin;
    if (!pin.is_input) {
        check_index(pin.component_index, net.driver_marks.size(), "component");
        int64_t& mark = net.driver_marks[static_cast<size_t>(pin.component_index)];
        if (mark != net.mark) net.drivers.push_back(pin.component_index);
        mark = net.mark;
    }
    net.pins.push_back(pin);
    net.pin_entries.push_back(entry);
    return true;
}

}  // namespace korvella
