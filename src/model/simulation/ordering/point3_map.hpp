// point3_map: a table keyed by layered points, flat and open-addressed. An
// ordering run looks up every wire end and pin by point several times, and
// node-based hash tables spend most of that time allocating and chasing nodes.
// Plain values; lookups never add; iteration order is the table's and means nothing.
#pragma once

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

// Linear probing over a power-of-two number of slots, kept at most half full.
template <typename T>
struct Point3Map {
    std::vector<Point3> keys{};
    std::vector<T> values{};
    std::vector<char> used{};
    size_t count = 0;
};

namespace point3_map_detail {

template <typename T>
size_t slot_of(const Point3Map<T>& map, Point3 key) {
    const size_t mask = map.keys.size() - 1;
    size_t slot = std::hash<Point3>{}(key)&mask;
    while (map.used[slot] && !(map.keys[slot] == key)) slot = (slot + 1) & mask;
    return slot;
}

template <typename T>
void grow(Point3Map<T>& map, size_t slots) {
    Point3Map<T> grown{std::vector<Point3>(slots), std::vector<T>(slots), std::vector<char>(slots, 0), 0};
    for (size_t slot = 0; slot < map.keys.size(); ++slot) {
        if (!map.used[slot]) continue;
        const size_t to = slot_of(grown, map.keys[slot]);
        grown.keys[to] = map.keys[slot];
        grown.values[to] = std::move(map.values[slot]);
        grown.used[to] = 1;
        grown.count += 1;
    }
    map = std::move(grown);
}

}  // namespace point3_map_detail

// Room for this many keys without growing.
template <typename T>
void reserve_points(Point3Map<T>& map, size_t keys) {
    size_t slots = 16;
    while (slots < 2 * keys) slots *= 2;
    if (slots > map.keys.size()) point3_map_detail::grow(map, slots);
}

// The value at the key, nullptr when there is none.
template <typename T>
const T* find_point(const Point3Map<T>& map, Point3 key) {
    if (map.count == 0) return nullptr;
    const size_t slot = point3_map_detail::slot_of(map, key);
    return map.used[slot] ? &map.values[slot] : nullptr;
}

// The value at the key, a default one added first when there is none; `added` tells which.
template <typename T>
T& point_value(Point3Map<T>& map, Point3 key, bool& added) {
    if (2 * (map.count + 1) > map.keys.size()) reserve_points(map, map.count + 1);
    const size_t slot = point3_map_detail::slot_of(map, key);
    added = !map.used[slot];
    if (added) {
        map.keys[slot] = key;
        map.values[slot] = T{};
        map.used[slot] = 1;
        map.count += 1;
    }
    return map.values[slot];
}

// Sets the value at the key; a later value replaces an earlier one.
template <typename T>
void set_point(Point3Map<T>& map, Point3 key, const T& value) {
    bool added = false;
    point_value(map, key, added) = value;
}

}  // namespace korvella
