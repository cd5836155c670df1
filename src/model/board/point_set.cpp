#include "model/board/point_set.hpp"

#include <algorithm>
#include <bit>

namespace korvella {

namespace {

constexpr size_t FIRST_CAPACITY = 16;

uint64_t key_of(Point point) {
    return (uint64_t{static_cast<uint16_t>(point.x)} << 16) | static_cast<uint16_t>(point.y);
}

Point point_of(uint64_t key) {
    return {static_cast<int16_t>(static_cast<uint16_t>(key >> 16)), static_cast<int16_t>(static_cast<uint16_t>(key))};
}

size_t home_of(uint64_t key, size_t capacity) {
    // Fibonacci hashing: the high bits of the product spread neighbouring cells apart.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - std::countr_zero(capacity)));
}

// The slot holding the key, or the free slot where it would go.
size_t find_slot(const std::vector<uint64_t>& keys, uint64_t key) {
    size_t mask = keys.size() - 1;
    size_t slot = home_of(key, keys.size());
    while (keys[slot] != EMPTY_KEY && keys[slot] != key) slot = (slot + 1) & mask;
    return slot;
}

bool needs_room(const std::vector<uint64_t>& keys, int64_t count) {
    return keys.empty() || static_cast<size_t>(count + 1) * 2 > keys.size();
}

// Rebuilds the keys (and values, when given) into twice the room.
void grow(std::vector<uint64_t>& keys, std::vector<int64_t>* values) {
    std::vector<uint64_t> old_keys = std::move(keys);
    std::vector<int64_t> old_values = values ? std::move(*values) : std::vector<int64_t>{};
    size_t capacity = std::max(FIRST_CAPACITY, old_keys.size() * 2);
    keys.assign(capacity, EMPTY_KEY);
    if (values) values->assign(capacity, 0);
    for (size_t i = 0; i < old_keys.size(); ++i) {
        if (old_keys[i] == EMPTY_KEY) continue;
        size_t slot = find_slot(keys, old_keys[i]);
        keys[slot] = old_keys[i];
        if (values) (*values)[slot] = old_values[i];
    }
}

// Whether the key at `slot` would be found from its home past the free slot at `gap`.
bool may_fill_gap(size_t home, size_t gap, size_t slot) {
    return gap <= slot ? (home <= gap || home > slot) : (home <= gap && home > slot);
}

// Linear probing without tombstones: later keys of the run shift back into the freed slot.
void close_gap(std::vector<uint64_t>& keys, size_t gap) {
    size_t mask = keys.size() - 1;
    size_t slot = (gap + 1) & mask;
    while (keys[slot] != EMPTY_KEY) {
        if (may_fill_gap(home_of(keys[slot], keys.size()), gap, slot)) {
            keys[gap] = keys[slot];
            keys[slot] = EMPTY_KEY;
            gap = slot;
        }
        slot = (slot + 1) & mask;
    }
}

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
    if (needs_room(set.keys, set.count)) grow(set.keys, nullptr);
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
    set.keys[slot] = EMPTY_KEY;
    set.count -= 1;
    close_gap(set.keys, slot);
}

void clear_points(PointSet& set) {
    std::fill(set.keys.begin(), set.keys.end(), EMPTY_KEY);
    set.count = 0;
}

bool is_empty(const PointSet& set) { return set.count == 0; }

int64_t point_count(const PointSet& set) { return set.count; }

std::vector<Point> list_points(const PointSet& set) {
    std::vector<Point> points{};
    for (uint64_t key : set.keys) {
        if (key != EMPTY_KEY) points.push_back(point_of(key));
    }
    return points;
}

const int64_t* find_value(const PointTable& table, Point point) {
    if (table.count == 0) return nullptr;
    uint64_t key = key_of(point);
    size_t slot = find_slot(table.keys, key);
    return table.keys[slot] == key ? &table.values[slot] : nullptr;
}

void set_value(PointTable& table, Point point, int64_t value) {
    if (needs_room(table.keys, table.count)) grow(table.keys, &table.values);
    uint64_t key = key_of(point);
    size_t slot = find_slot(table.keys, key);
    if (table.keys[slot] != key) {
        table.keys[slot] = key;
        table.count += 1;
    }
    table.values[slot] = value;
}

}  // namespace korvella
