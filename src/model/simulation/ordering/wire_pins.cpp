#include "model/simulation/ordering/wire_pins.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/core/errors.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"
#include "native/memory_retention.hpp"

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

namespace {

// The live wires (tombstones left out) and their ends, start then finish, in wire order.
struct TopLevelEnds {
    std::vector<int64_t> wires{};
    std::vector<Point3> ends{};
};

TopLevelEnds top_level_ends(const OrderingState& state) {
    const size_t count = state.wires.size();
    const size_t ranges = range_count(state.threads, count);
    std::vector<size_t> live_from(ranges + 1, 0);
    run_ranges(ranges, count, [&](size_t range, size_t from, size_t to) {
        for (size_t index = from; index < to; ++index) live_from[range + 1] += is_tombstone(state.wires[index]) ? 0 : 1;
    });
    for (size_t range = 0; range < ranges; ++range) live_from[range + 1] += live_from[range];
    KV_CHECK(2 * live_from[ranges] < size_t{UINT32_MAX}, "a run holds fewer points than a point entry can name");
    TopLevelEnds out{std::vector<int64_t>(live_from[ranges]), std::vector<Point3>(2 * live_from[ranges])};
    run_ranges(ranges, count, [&](size_t range, size_t from, size_t to) {
        size_t live = live_from[range];
        for (size_t index = from; index < to; ++index) {
            const Wire& wire = state.wires[index];
            if (is_tombstone(wire)) continue;
            out.wires[live] = static_cast<int64_t>(index);
            out.ends[2 * live] = p3(NO_ID, get_start(wire.path));
            out.ends[2 * live + 1] = p3(NO_ID, get_finish(wire.path));
            live += 1;
        }
    });
    return out;
}

// Entries are numbered in the order their points first come: by position, the entry of each end.
std::vector<uint32_t> number_entries(const std::vector<uint32_t>& first, unsigned threads, size_t& entry_count) {
    const size_t count = first.size();
    const size_t ranges = range_count(threads, count);
    std::vector<size_t> numbered_from(ranges + 1, 0);
    run_ranges(ranges, count, [&](size_t range, size_t from, size_t to) {
        for (size_t at = from; at < to; ++at) numbered_from[range + 1] += first[at] == at ? 1 : 0;
    });
    for (size_t range = 0; range < ranges; ++range) numbered_from[range + 1] += numbered_from[range];
    std::vector<uint32_t> entry(count);
    run_ranges(ranges, count, [&](size_t range, size_t from, size_t to) {
        auto next = static_cast<uint32_t>(numbered_from[range]);
        for (size_t at = from; at < to; ++at) {
            if (first[at] == at) entry[at] = next++;
        }
    });
    // Only the other ends are written now, and they read first positions alone.
    run_ranges(ranges, count, [&](size_t, size_t from, size_t to) {
        for (size_t at = from; at < to; ++at) {
            if (first[at] != at) entry[at] = entry[first[at]];
        }
    });
    entry_count = numbered_from[ranges];
    return entry;
}

// The wire ends land at random in a table far larger than the caches: the ends a few wires ahead are asked for.
constexpr size_t WIRE_ENDS_AHEAD = 8;

void add_wire_pins_in_turn(OrderingState& state) {
    // Wire ends share points (a fan-out, two wires meeting): boards have about one and a half points a wire.
    // The table is probed at random, so room for more would only be more memory to miss in; it grows if needed.
    reserve_keys(state.wires_at.entry_of, state.wires.size() + state.wires.size() / 2);
    for (size_t index = 0; index < state.wires.size(); ++index) {
        if (index + WIRE_ENDS_AHEAD < state.wires.size()) {
            const Path& ahead = state.wires[index + WIRE_ENDS_AHEAD].path;
            prefetch_point(state.wires_at.entry_of, p3(NO_ID, get_start(ahead)));
            prefetch_point(state.wires_at.entry_of, p3(NO_ID, get_finish(ahead)));
        }
        const Path& path = state.wires[index].path;
        add_wire_pins(state, static_cast<int64_t>(index), p3(NO_ID, get_start(path)), p3(NO_ID, get_finish(path)));
    }
}

}  // namespace

void add_top_level_wire_pins(OrderingState& state) {
    WiresAt& table = state.wires_at;
    KV_CHECK(table.entries.empty() && table.entry_of.count == 0, "the top-level wires are registered first");
    // A smaller board's table stays in the caches, and the bulk passes' hand-offs to threads cost more than
    // they save.
    if (state.wires.size() < BULK_WIRE_ENDS_MIN_WIRES) {
        add_wire_pins_in_turn(state);
        return;
    }
    const TopLevelEnds ends = top_level_ends(state);
    if (ends.wires.empty()) return;
    const std::vector<uint32_t> first = add_first_positions(table.entry_of, ends.ends, state.threads);
    size_t entry_count = 0;
    const std::vector<uint32_t> entry = number_entries(first, state.threads, entry_count);
    // The table holds each point's first position; it takes the point's entry instead.
    std::vector<FlatSlot<Point3, PointEntry>>& slots = table.entry_of.slots;
    run_ranges(range_count(state.threads, slots.size()), slots.size(), [&](size_t, size_t from, size_t to) {
        for (size_t slot = from; slot < to; ++slot) {
            if (slots[slot].used) slots[slot].value = entry[slots[slot].value];
        }
    });
    table.entries.resize(entry_count);
    // Each range of entries takes the ends that are its own, in list order, so every point lists its wires in
    // the order they were registered.
    run_ranges(range_count(state.threads, entry_count), entry_count, [&](size_t, size_t from, size_t to) {
        for (size_t at = 0; at < entry.size(); ++at) {
            if (entry[at] < from || entry[at] >= to) continue;
            WiresAtEntry& point = table.entries[entry[at]];
            if (first[at] == at) point.point = ends.ends[at];
            point.wires.push_back(ends.wires[at / 2]);
        }
    });
    reserve_backed_in_huge_pages(state.wire_ends, state.wires.size());
    state.wire_ends.resize(state.wires.size());
    run_ranges(range_count(state.threads, ends.wires.size()), ends.wires.size(), [&](size_t, size_t from, size_t to) {
        for (size_t live = from; live < to; ++live) {
            state.wire_ends[static_cast<size_t>(ends.wires[live])] =
                WireEnds{ends.ends[2 * live], ends.ends[2 * live + 1], entry[2 * live], entry[2 * live + 1]};
        }
    });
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
