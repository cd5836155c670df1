/*
 * Does grid geometry in 16-bit coordinates. Two overflow rules live side by side: the point
 * operators wrap, while negation, rectangle offsets, distances and radii throw OverflowError.
 * Covering a cell list with rectangles repeats three steps until no cell is left: pick a start
 * cell, grow a rectangle from it, remove the cells it covers.
 */
#include "model/core/geometry.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

constexpr int INT16_LOWEST = std::numeric_limits<int16_t>::min();

// Values computed in int are checked back into 16 bits.
int16_t to_i16(int value) { return checked_narrow<int16_t>(value); }

int16_t negate_checked(int16_t value) {
    // -32768 has no positive counterpart in 16 bits; the cast below would turn it back into
    // itself.
    if (value == INT16_LOWEST) throw OverflowError("over- or underflow in negation");
    return static_cast<int16_t>(-value);
}

int16_t abs_checked(int16_t value) { return value < 0 ? negate_checked(value) : value; }

int16_t add_checked(int16_t a, int16_t b) { return to_i16(a + b); }

bool contains(const std::vector<Point>& cells, Point cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Removes the first occurrence by moving the last cell into its place.
void remove_swapping_last(std::vector<Point>& cells, Point cell) {
    auto found = std::find(cells.begin(), cells.end(), cell);
    if (found == cells.end()) return;
    *found = cells.back();
    cells.pop_back();
}

// A cell with the smallest x + y has no neighbour to its left or above it in the list, since that
// one would have a smaller sum. Growing only towards larger x and y therefore misses nothing next
// to it.
Point pick_origin(const std::vector<Point>& rest) {
    int bound = std::numeric_limits<int16_t>::max();
    // Needs a non-empty list. This start value is also the answer when each sum equals 32767, as
    // none is then below the bound.
    Point origin = rest.front();
    for (Point cell : rest) {
        int sum = to_i16(cell.x + cell.y);
        // On a tie the cell met first wins, so the order of the list, which removals change, can
        // affect how the cells are divided.
        if (sum < bound) {
            bound = sum;
            origin = cell;
        }
    }
    return origin;
}

// Widens along the first row as far as it goes, then adds rows only while they are full at that
// width. Cells (0,0), (1,0), (0,1), (1,1) and (0,2) give a 2 by 2 rectangle, because (1,2) is
// absent; (0,2) is left for a later round. The origin must be in the list: it is counted
// unchecked, and removing it is what guarantees that as_rects ends.
Rect grow_rect(const std::vector<Point>& rest, Point origin) {
    int16_t w = 1;
    int16_t h = 1;
    while (contains(rest, p(add_checked(origin.x, w), origin.y))) w = add_checked(w, 1);
    for (;;) {
        int16_t row = add_checked(origin.y, h);
        bool full = true;
        for (int16_t i = 0; i < w && full; ++i) full = contains(rest, p(add_checked(origin.x, i), row));
        if (!full) break;
        h = add_checked(h, 1);
    }
    return {origin.x, origin.y, w, h};
}

}  // namespace

Point p(int16_t x, int16_t y) { return {x, y}; }

Point operator+(Point a, Point b) { return {static_cast<int16_t>(a.x + b.x), static_cast<int16_t>(a.y + b.y)}; }

Point operator-(Point a, Point b) { return {static_cast<int16_t>(a.x - b.x), static_cast<int16_t>(a.y - b.y)}; }

Point& operator+=(Point& a, Point b) { return a = a + b; }

Point& operator-=(Point& a, Point b) { return a = a - b; }

Point operator*(Point a, int16_t k) { return {static_cast<int16_t>(a.x * k), static_cast<int16_t>(a.y * k)}; }

Point operator*(Point a, int64_t k) {
    // Unsigned products wrap without undefined behaviour; only the low 16 bits are kept.
    auto times = [k](int16_t v) {
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) * static_cast<uint64_t>(k)));
    };
    return {times(a.x), times(a.y)};
}

// Each turn maps (x, y) to (-y, x), so (3, 1) goes to (-1, 3), then (-3, -1), then (1, -3).
Point rotate(Point point, uint8_t quarter_turns) {
    switch (quarter_turns) {
    case 0: return point;
    case 1: return {negate_checked(point.y), point.x};
    case 2: return {negate_checked(point.x), negate_checked(point.y)};
    case 3: return {point.y, negate_checked(point.x)};
    }
    internal_fault("a rotation takes 0 to 3 quarter turns");
}

int16_t taxi_distance(Point a, Point b) {
    int dx = b.x - a.x;
    int dy = b.y - a.y;
    const int limit = std::numeric_limits<int16_t>::max();
    if (dx < -limit || dx > limit || dy < -limit || dy > limit) throw OverflowError("distance out of range");
    // Two differences that each fit can still add up to too much: 20000 and 20000 make 40000,
    // which throws here.
    return to_i16(std::abs(dx) + std::abs(dy));
}

Rect operator+(Rect rect, Point offset) {
    return {add_checked(rect.x, offset.x), add_checked(rect.y, offset.y), rect.w, rect.h};
}

// A rectangle covers x to x + w - 1, so its mirrored origin is -(x + w - 1), which is where the
// added 1 comes from. For x 2, y 1, w 3, h 2, mx is -4 and my is -2, and one turn gives x -2, y 2,
// w 2, h 3.
Rect rotate(Rect rect, uint8_t quarter_turns) {
    // The mirrored origin is computed for every turn count, so a bad rectangle always fails.
    int16_t mx = add_checked(add_checked(negate_checked(rect.x), negate_checked(rect.w)), 1);
    int16_t my = add_checked(add_checked(negate_checked(rect.y), negate_checked(rect.h)), 1);
    switch (quarter_turns) {
    case 0: return rect;
    case 1: return {my, rect.x, rect.h, rect.w};
    case 2: return {mx, my, rect.w, rect.h};
    case 3: return {rect.y, mx, rect.h, rect.w};
    }
    internal_fault("a rotation takes 0 to 3 quarter turns");
}

// Adds up the farthest reach from zero on both axes, taking the end as start plus extent, one past
// the last cell. For x -5, w 3 the reach is 5, for y 2, h 4 it is 6, and the radius is 11.
int16_t max_radius(Rect rect) {
    constexpr int limit = std::numeric_limits<int16_t>::max();
    auto reach = [](int16_t start, int16_t extent) {
        int end = start + extent;
        if (end < -limit || end > limit) throw OverflowError("rectangle out of range");
        return std::max<int>(abs_checked(start), std::abs(end));
    };
    return to_i16(reach(rect.x, rect.w) + reach(rect.y, rect.h));
}

int16_t max_radius(const std::vector<Rect>& rects) {
    int16_t radius = 0;
    for (const Rect& rect : rects) radius = std::max(radius, max_radius(rect));
    return radius;
}

// Works on a copy, and an empty list gives no rectangles. A cell listed twice loses one entry per
// rectangle, so the second entry ends up in another, overlapping one.
std::vector<Rect> as_rects(const std::vector<Point>& cells) {
    std::vector<Point> rest = cells;
    std::vector<Rect> rects;
    while (!rest.empty()) {
        Rect rect = grow_rect(rest, pick_origin(rest));
        rects.push_back(rect);
        for (int16_t dy = 0; dy < rect.h; ++dy) {
            for (int16_t dx = 0; dx < rect.w; ++dx) {
                remove_swapping_last(rest, p(add_checked(rect.x, dx), add_checked(rect.y, dy)));
            }
        }
    }
    return rects;
}

// Going through uint16_t keeps a negative coordinate from filling the upper bits: -1 enters as
// 65535. Only x is multiplied before y is added, so swapped coordinates give different hashes.
uint64_t hash(Point point) {
    uint64_t h = static_cast<uint16_t>(point.x);
    h = h * 0x9E3779B97F4A7C15ULL + static_cast<uint16_t>(point.y);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 32);
}

}  // namespace korvella
