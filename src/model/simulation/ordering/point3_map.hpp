// point3_map: tables keyed by layered points, permanent ids and other small keys, flat and open-addressed.
// An ordering run looks up every wire end and pin by point several times, and
// node-based hash tables spend most of that time allocating and chasing nodes.
// Plain values; lookups never add; iteration order is the table's and means nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"

namespace korvella {

// A board point qualified by its circuit level: the permanent id of the custom
// instance whose schematic holds it, NO_ID for the top-level board.
struct Point3 {
    PermanentId layer{};
    Point point{};
    bool operator==(const Point3&) const = default;
};

}  // namespace korvella

template <>
struct std::hash<korvella::Point3> {
    size_t operator()(const korvella::Point3& p) const noexcept {
        return static_cast<uint64_t>(p.layer.value) * 0x9E3779B97F4A7C15ull ^ korvella::hash(p.point);
    }
};

namespace korvella {

// Permanent ids of parts are mixed from their parents' and may share their low bits: spread them first.
struct PermanentIdSpread {
    size_t operator()(PermanentId id) const noexcept {
        return static_cast<size_t>((static_cast<uint64_t>(id.value) * 0x9E3779B97F4A7C15ull) >> 17);
    }
};

// One slot of the table: key, value and mark side by side, so a probe touches one cache line, not three.
template <typename Key, typename T>
struct FlatSlot {
    Key key{};
    T value{};
    bool used = false;
};

// Linear probing over a power-of-two number of slots, kept at most half full.
template <typename Key, typename T, typename Hash = std::hash<Key>>
struct FlatMap {
    std::vector<FlatSlot<Key, T>> slots{};
    size_t count = 0;
};

template <typename T>
using Point3Map = FlatMap<Point3, T>;

// Component list positions by permanent id.
using IdIndexMap = FlatMap<PermanentId, int64_t, PermanentIdSpread>;

namespace flat_map_detail {

template <typename Key, typename T, typename Hash>
size_t slot_of(const FlatMap<Key, T, Hash>& map, Key key) {
    const size_t mask = map.slots.size() - 1;
    size_t slot = Hash{}(key)&mask;
    while (map.slots[slot].used && !(map.slots[slot].key == key)) slot = (slot + 1) & mask;
    return slot;
}

template <typename Key, typename T, typename Hash>
void grow(FlatMap<Key, T, Hash>& map, size_t slots) {
    FlatMap<Key, T, Hash> grown{std::vector<FlatSlot<Key, T>>(slots), 0};
    for (FlatSlot<Key, T>& slot : map.slots) {
        if (!slot.used) continue;
        grown.slots[slot_of(grown, slot.key)] = std::move(slot);
        grown.count += 1;
    }
    map = std::move(grown);
}

}  // namespace flat_map_detail

// Room for this many keys without growing.
template <typename Key, typename T, typename Hash>
void reserve_keys(FlatMap<Key, T, Hash>& map, size_t keys) {
    size_t slots = 16;
    while (slots < 2 * keys) slots *= 2;
    if (slots > map.slots.size()) flat_map_detail::grow(map, slots);
}

// The value at the key, nullptr when there is none.
template <typename Key, typename T, typename Hash>
const T* find_key(const FlatMap<Key, T, Hash>& map, Key key) {
    if (map.count == 0) return nullptr;
    const FlatSlot<Key, T>& slot = map.slots[flat_map_detail::slot_of(map, key)];
    return slot.used ? &slot.value : nullptr;
}

// Asks for the key's first slot ahead of a find or an add. A large table misses the cache on nearly every
// probe: a pass that knows its next keys asks a few ahead and finds them loaded.
template <typename Key, typename T, typename Hash>
void prefetch_key(const FlatMap<Key, T, Hash>& map, Key key) {
    if (map.slots.empty()) return;
    __builtin_prefetch(map.slots.data() + (Hash{}(key) & (map.slots.size() - 1)));
}

// The value at the key, a default one added first when there is none; `added` tells which.
template <typename Key, typename T, typename Hash>
T& key_value(FlatMap<Key, T, Hash>& map, Key key, bool& added) {
    if (2 * (map.count + 1) > map.slots.size()) reserve_keys(map, map.count + 1);
    FlatSlot<Key, T>& slot = map.slots[flat_map_detail::slot_of(map, key)];
    added = !slot.used;
    if (added) {
        slot = {key, T{}, true};
        map.count += 1;
    }
    return slot.value;
}

// Sets the value at the key; a later value replaces an earlier one.
template <typename Key, typename T, typename Hash>
void set_key(FlatMap<Key, T, Hash>& map, Key key, const T& value) {
    bool added = false;
    key_value(map, key, added) = value;
}

// Empties the table; it keeps its room.
template <typename Key, typename T, typename Hash>
void clear_keys(FlatMap<Key, T, Hash>& map) {
    if (map.count == 0) return;
    std::fill(map.slots.begin(), map.slots.end(), FlatSlot<Key, T>{});
    map.count = 0;
}

// The same, by layered point.
template <typename T>
void reserve_points(Point3Map<T>& map, size_t keys) {
    reserve_keys(map, keys);
}
template <typename T>
void prefetch_point(const Point3Map<T>& map, Point3 key) {
    prefetch_key(map, key);
}
template <typename T>
const T* find_point(const Point3Map<T>& map, Point3 key) {
    return find_key(map, key);
}
template <typename T>
T& point_value(Point3Map<T>& map, Point3 key, bool& added) {
    return key_value(map, key, added);
}
template <typename T>
void set_point(Point3Map<T>& map, Point3 key, const T& value) {
    set_key(map, key, value);
}

}  // namespace korvella
