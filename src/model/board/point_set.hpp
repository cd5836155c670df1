// point_set: sets of grid points and tables keyed by grid points, as flat
// open-addressing hash tables. The editor tests cells for membership on every
// routing step and every wire update, where node-based sets are too slow.
// Plain values; iteration order is the table's and means nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "model/core/geometry.hpp"

namespace korvella {

// A point packed into the low 32 bits; EMPTY_KEY marks a free slot.
inline constexpr uint64_t EMPTY_KEY = UINT64_MAX;

struct PointSet {
    std::vector<uint64_t> keys{};  // a power of two long, at most half full
    int64_t count = 0;
};

// A key and its value side by side: a lookup in a large table costs one cache miss, not two.
struct PointSlot {
    uint64_t key = EMPTY_KEY;
    int64_t value = 0;
};

struct PointTable {
    std::vector<PointSlot> slots{};  // a power of two long, at most half full
    int64_t count = 0;
};

// Sets.
PointSet make_point_set(std::initializer_list<Point> points);
bool has_point(const PointSet& set, Point point);
void add_point(PointSet& set, Point point);
void remove_point(PointSet& set, Point point);
void clear_points(PointSet& set);  // keeps the room it has
// Room for this many points without growing.
void reserve_points(PointSet& set, int64_t points);
bool is_empty(const PointSet& set);
int64_t point_count(const PointSet& set);
std::vector<Point> list_points(const PointSet& set);

// Tables.
const int64_t* find_value(const PointTable& table, Point point);  // nullptr when absent
void set_value(PointTable& table, Point point, int64_t value);
void reserve_points(PointTable& table, int64_t points);

}  // namespace korvella
