/*
 * Packs grid points into integer keys and keeps them in power-of-two arrays searched by linear
 * probing. Sets store bare keys, tables store a value beside each key, and lists keep a lone value
 * in a table but spill two or more into a shared pool of linked nodes. The ordinary adds make room
 * before they probe, and removals close the hole they leave, so a probe may stop at the first free
 * slot. Lookups test the count first, because an empty container may have no slots at all.
 */
#include "model/board/point_set.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "model/core/errors.hpp"
#include "native/memory_retention.hpp"

namespace korvella {

namespace {

// A power of two, and doubling keeps it one; the probe mask and the shift in `home_of` depend on
// that.
constexpr size_t FIRST_CAPACITY = 16;

// The casts to 16 bits keep a negative coordinate's sign out of the other half: (-1, 2) gives
// 0xFFFF0002. A key stays below 2^32, so it cannot equal EMPTY_KEY.
uint64_t key_of(Point point) {
    return (uint64_t{static_cast<uint16_t>(point.x)} << 16) | static_cast<uint16_t>(point.y);
}

// With 16 slots the shift is 60, leaving the top four bits: 0 to 15. The capacity must be a power
// of two above 1, since 1 would shift by the full 64 bits.
size_t home_of(uint64_t key, size_t capacity) {
    // Fibonacci hashing: the high bits of the product spread neighbouring cells apart.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - std::countr_zero(capacity)));
}

uint64_t key_at(const std::vector<uint64_t>& keys, size_t slot) { return keys[slot]; }
uint64_t key_at(const std::vector<PointSlot>& slots, size_t slot) { return slots[slot].key; }

// The slot holding the key, or the free slot where it would go.
template <class Slots>
size_t find_slot(const Slots& slots, uint64_t key) {
    // Needs at least one free slot: in a full table, the search for an absent key would never end.
    size_t mask = slots.size() - 1;
    size_t slot = home_of(key, slots.size());
    while (key_at(slots, slot) != EMPTY_KEY && key_at(slots, slot) != key) slot = (slot + 1) & mask;
    return slot;
}

// Counts the entry about to come: 16 slots accept the eighth entry (16 > 16 is false) and grow for
// the ninth. It is asked before the key is looked up, so adding a present key can grow the table
// too.
template <class Slots>
bool needs_room(const Slots& slots, int64_t count) {
    return slots.empty() || static_cast<size_t>(count + 1) * 2 > slots.size();
}

// The smallest power of two, at least FIRST_CAPACITY, that keeps `count` entries at most half full.
size_t capacity_for(int64_t count) {
    // 100 points double to 200 and round up to 256 slots; a negative count is taken as 0 and gives
    // 16.
    return std::max(FIRST_CAPACITY, std::bit_ceil(static_cast<size_t>(std::max<int64_t>(count, 0)) * 2));
}

// Fresh room for `capacity` slots, all set to `empty`.
template <class Slot>
void fill_fresh_slots(std::vector<Slot>& slots, size_t capacity, const Slot& empty, FreshPages pages) {
    // Room comes first, so that the pages populated below belong to the block that `assign` then
    // fills.
    reserve_in_huge_pages(slots, capacity);
    if (pages == FreshPages::on_pool) populate_pages_side_by_side(slots.data(), capacity * sizeof(Slot));
    slots.assign(capacity, empty);
}

// Rebuilds the entries into `capacity` slots.
void regrow(std::vector<uint64_t>& keys, size_t capacity) {
    std::vector<uint64_t> old_keys = std::move(keys);
    fill_fresh_slots(keys, capacity, EMPTY_KEY, FreshPages::on_this_thread);
    // Keys are searched for anew instead of copied across, because a key's home changes with the
    // capacity.
    for (uint64_t key : old_keys) {
        if (key != EMPTY_KEY) keys[find_slot(keys, key)] = key;
    }
}

void regrow(std::vector<PointSlot>& slots, size_t capacity, FreshPages pages = FreshPages::on_this_thread) {
    std::vector<PointSlot> old_slots = std::move(slots);
    fill_fresh_slots(slots, capacity, PointSlot{}, pages);
    for (const PointSlot& entry : old_slots) {
        if (entry.key != EMPTY_KEY) slots[find_slot(slots, entry.key)] = entry;
    }
}

template <class Slots>
void grow(Slots& slots) {
    // The maximum covers the first growth, where doubling zero slots would still give none.
    regrow(slots, std::max(FIRST_CAPACITY, slots.size() * 2));
}

// Whether the key at `slot` would be found from its home past the free slot at `gap`.
bool may_fill_gap(size_t home, size_t gap, size_t slot) {
    // True when the gap lies on the probe path from home to slot. For gap 3 and slot 5, a key with
    // home 3 moves, while one with home 4 stays, as its search starts behind the gap. The second
    // case is a run that wraps: for gap 14 and slot 1, home 10 moves and home 15 stays.
    return gap <= slot ? (home <= gap || home > slot) : (home <= gap && home > slot);
}

void clear_slot(std::vector<uint64_t>& keys, size_t slot) { keys[slot] = EMPTY_KEY; }
void clear_slot(std::vector<PointSlot>& slots, size_t slot) { slots[slot] = PointSlot{}; }

// Linear probing without tombstones: later keys of the run shift back into the freed slot.
template <class Slots>
void close_gap(Slots& slots, size_t gap) {
    size_t mask = slots.size() - 1;
    size_t slot = (gap + 1) & mask;
    while (key_at(slots, slot) != EMPTY_KEY) {
        if (may_fill_gap(home_of(key_at(slots, slot), slots.size()), gap, slot)) {
            slots[gap] = slots[slot];
            clear_slot(slots, slot);
            // The moved key leaves a new gap, and the scan goes on from there until the run ends.
            // With homes 3, 3, 4 in slots 3, 4, 5, freeing slot 3 shifts both later keys back by
            // one.
            gap = slot;
        }
        slot = (slot + 1) & mask;
    }
}

// A node taken from the unused ones, or a new one.
int64_t take_node(PointLists& lists, int64_t value, int64_t next) {
    int64_t node = lists.free_nodes;
    if (node == -1) {
        node = static_cast<int64_t>(lists.nodes.size());
        lists.nodes.emplace_back();
    } else {
        // Unused nodes are chained through `next`, which must be read before the node is
        // overwritten below.
        lists.free_nodes = lists.nodes[static_cast<size_t>(node)].next;
    }
    lists.nodes[static_cast<size_t>(node)] = {value, next};
    return node;
}

void free_node(PointLists& lists, int64_t node) {
    lists.nodes[static_cast<size_t>(node)] = {0, lists.free_nodes};
    lists.free_nodes = node;
}

// Undoes the `-1 - node` form of a list's head: -1 means node 0, -5 means node 4. Only for
// negative values.
int64_t first_node(int64_t first) { return -1 - first; }

}  // namespace

PointSet make_point_set(std::initializer_list<Point> points) {
    PointSet set{};
    for (Point point : points) add_point(set, point);
    return set;
}

bool has_point(const PointSet& set, Point point) {
    if (set.count == 0) return false;
    uint64_t key = key_of(point);
    return set.keys[find_slot(set.keys, key)] == key;
}

void add_point(PointSet& set, Point point) {
    if (needs_room(set.keys, set.count)) grow(set.keys);
    uint64_t key = key_of(point);
    size_t slot = find_slot(set.keys, key);
    if (set.keys[slot] == key) return;
    set.keys[slot] = key;
    set.count += 1;
}

void remove_point(PointSet& set, Point point) {
    if (set.count == 0) return;
    uint64_t key = key_of(point);
    size_t slot = find_slot(set.keys, key);
    if (set.keys[slot] != key) return;
    // Emptied first, because `close_gap` writes to the gap only when a later key moves into it.
    set.keys[slot] = EMPTY_KEY;
    set.count -= 1;
    close_gap(set.keys, slot);
}

void clear_points(PointSet& set) {
    std::fill(set.keys.begin(), set.keys.end(), EMPTY_KEY);
    set.count = 0;
}

// `points` is the total to hold, not an addition to the present count; the room never shrinks.
void reserve_points(PointSet& set, int64_t points) {
    const size_t capacity = capacity_for(points);
    if (capacity > set.keys.size()) regrow(set.keys, capacity);
}

bool is_empty(const PointSet& set) { return set.count == 0; }

int64_t point_count(const PointSet& set) { return set.count; }

std::vector<Point> list_points(const PointSet& set) {
    std::vector<Point> points{};
    for (uint64_t key : set.keys) {
        if (key != EMPTY_KEY) points.push_back(point_of_key(key));
    }
    return points;
}

// The pointer leads into the slot itself, so growth or a removal that shifts entries makes it
// stale.
const int64_t* find_value(const PointTable& table, Point point) {
    if (table.count == 0) return nullptr;
    uint64_t key = key_of(point);
    const PointSlot& entry = table.slots[find_slot(table.slots, key)];
    return entry.key == key ? &entry.value : nullptr;
}

void set_value(PointTable& table, Point point, int64_t value) {
    // Growth has to come before the reference below is taken, as it replaces the slot array.
    if (needs_room(table.slots, table.count)) grow(table.slots);
    uint64_t key = key_of(point);
    PointSlot& entry = table.slots[find_slot(table.slots, key)];
    if (entry.key != key) {
        entry.key = key;
        table.count += 1;
    }
    entry.value = value;
}

// Never wraps, grows or compares keys: a present point would be filed twice. For slots [0, 8), a
// home of 6 with 6 and 7 taken returns false and changes nothing.
bool set_new_value_within(PointTable& table, Point point, int64_t value, size_t begin, size_t end) {
    if (table.slots.empty()) return false;
    const uint64_t key = key_of(point);
    for (size_t slot = home_of(key, table.slots.size()); slot >= begin && slot < end; ++slot) {
        if (table.slots[slot].key == EMPTY_KEY) {
            table.slots[slot] = {key, value};
            return true;
        }
    }
    return false;
}

void remove_value(PointTable& table, Point point) {
    if (table.count == 0) return;
    uint64_t key = key_of(point);
    size_t slot = find_slot(table.slots, key);
    if (table.slots[slot].key != key) return;
    clear_slot(table.slots, slot);
    table.count -= 1;
    close_gap(table.slots, slot);
}

std::vector<std::pair<Point, int64_t>> list_entries(const PointTable& table) {
    std::vector<std::pair<Point, int64_t>> entries{};
    visit_entries(table, [&](Point point, int64_t value) { entries.emplace_back(point, value); });
    return entries;
}

void reserve_points(PointTable& table, int64_t points, FreshPages pages) {
    const size_t capacity = capacity_for(points);
    if (capacity > table.slots.size()) regrow(table.slots, capacity, pages);
}

void prefetch_point(const PointTable& table, Point point) {
    // The 1 asks for the memory in order to write to it.
    if (!table.slots.empty()) __builtin_prefetch(&table.slots[home_of(key_of(point), table.slots.size())], 1);
}

// One probe: a board of millions of wire points files each of them once.
void add_listed(PointLists& lists, Point point, int64_t value) {
    // A negative number in `firsts` stands for a list head, so a negative value would be read as a
    // node.
    KV_CHECK(value >= 0, "listed values are not negative");
    PointTable& table = lists.firsts;
    if (needs_room(table.slots, table.count)) grow(table.slots);
    const uint64_t key = key_of(point);
    PointSlot& entry = table.slots[find_slot(table.slots, key)];
    if (entry.key != key) {
        entry = {key, value};
        table.count += 1;
        return;
    }
    // A reference into the table stays valid: taking a node grows only the pool.
    int64_t head = entry.value >= 0 ? take_node(lists, entry.value, -1) : first_node(entry.value);
    // New values go to the front. Filing 7 then 9 in fresh lists first stores 7 in the slot, then
    // makes node 0 {7, -1} and node 1 {9, 0}, and the slot becomes -2.
    head = take_node(lists, value, head);
    entry.value = -1 - head;
}

void remove_listed(PointLists& lists, Point point, int64_t value) {
    const int64_t* first = find_value(lists.firsts, point);
    if (first == nullptr) return;
    if (*first >= 0) {
        if (*first == value) remove_value(lists.firsts, point);
        return;
    }
    int64_t previous = -1;
    int64_t node = first_node(*first);
    while (node != -1 && lists.nodes[static_cast<size_t>(node)].value != value) {
        previous = node;
        node = lists.nodes[static_cast<size_t>(node)].next;
    }
    if (node == -1) return;
    // Read before `free_node` reuses the link for the chain of unused nodes.
    const int64_t next = lists.nodes[static_cast<size_t>(node)].next;
    int64_t head = first_node(*first);
    if (previous == -1) {
        // Never -1 here, since a list holds at least two nodes before a removal.
        head = next;
    } else {
        lists.nodes[static_cast<size_t>(previous)].next = next;
    }
    free_node(lists, node);
    // One value left: back to the table alone, so that a point's form follows from its count.
    if (lists.nodes[static_cast<size_t>(head)].next == -1) {
        // The value is stored before its node is freed, which zeroes it. After 7 and 9, removing 9
        // leaves node 0 alone, so the slot holds 7 again and both nodes are unused.
        set_value(lists.firsts, point, lists.nodes[static_cast<size_t>(head)].value);
        free_node(lists, head);
        return;
    }
    set_value(lists.firsts, point, -1 - head);
}

bool has_listed(const PointLists& lists, Point point) { return find_value(lists.firsts, point) != nullptr; }

std::vector<Point> listed_points(const PointLists& lists) {
    std::vector<Point> points{};
    points.reserve(static_cast<size_t>(lists.firsts.count));
    visit_entries(lists.firsts, [&](Point point, int64_t) { points.push_back(point); });
    return points;
}

void reserve_points(PointLists& lists, int64_t points, int64_t listed_nodes, FreshPages pages) {
    reserve_points(lists.firsts, points, pages);
    // A list's first value needs a node as well: points with 1, 1 and 3 values take three nodes.
    reserve_in_huge_pages(lists.nodes, static_cast<size_t>(std::max<int64_t>(listed_nodes, 0)));
}

}  // namespace korvella
