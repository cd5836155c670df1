// geometry: grid points, rectangles of cells and the eight wire directions.
// Point arithmetic wraps in 16 bits; rotations, distances and rectangle
// operations are checked and throw OverflowError. Holds no state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace korvella {

struct Point {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int16_t x = 0;  // column of the top-left cell
    int16_t y = 0;  // row of the top-left cell
    int16_t w = 0;
    int16_t h = 0;
    bool operator==(const Rect&) const = default;
};

// The unit steps of wire paths; a direction is an index into this table.
inline constexpr std::array<Point, 8> DIRECTIONS = {{
    {1, 0},
    {1, 1},
    {0, 1},
    {-1, 1},
    {-1, 0},
    {-1, -1},
    {0, -1},
    {1, -1},
}};

// Building and wrapping arithmetic of points.
Point p(int16_t x, int16_t y);
Point operator+(Point a, Point b);
Point operator-(Point a, Point b);
Point& operator+=(Point& a, Point b);
Point& operator-=(Point& a, Point b);
Point operator*(Point a, int16_t k);
Point operator*(Point a, int64_t k);

// A rotation byte keeps its quarter turns (0 to 3) in its low two bits.
inline constexpr uint8_t QUARTER_TURNS_MASK = 3;

// Checked point operations.
Point rotate(Point point, uint8_t quarter_turns);
int16_t taxi_distance(Point a, Point b);

// Checked rectangle operations.
Rect operator+(Rect rect, Point offset);
Rect rotate(Rect rect, uint8_t quarter_turns);
int16_t max_radius(Rect rect);
int16_t max_radius(const std::vector<Rect>& rects);
std::vector<Rect> as_rects(const std::vector<Point>& cells);

// Hash of a point for maps and sets keyed by grid cells.
uint64_t hash(Point point);

}  // namespace korvella

template <>
struct std::hash<korvella::Point> {
    size_t operator()(korvella::Point point) const noexcept { return korvella::hash(point); }
};
