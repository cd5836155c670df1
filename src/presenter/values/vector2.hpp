// vector2: the presenter's 2-D float vector for positions, sizes and directions, and a rectangle of two of
// them. Scalars arrive as double and are narrowed to float first; all arithmetic is in float, and
// division by zero follows IEEE 754.
#pragma once

#include <array>
#include <cstdint>

namespace korvella {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vector2&) const = default;
};

// A box of board or screen space by its minimum and maximum corners.
struct VectorRect {
    Vector2 min{};
    Vector2 max{};
    bool operator==(const VectorRect&) const = default;
};

// Building.
Vector2 vec2(double x, double y);
Vector2 vec2(double v);

// Componentwise arithmetic; a scalar applies to both components.
Vector2 operator+(Vector2 a, Vector2 b);
Vector2 operator+(Vector2 a, double s);
Vector2& operator+=(Vector2& a, Vector2 b);
Vector2 operator-(Vector2 a, Vector2 b);
Vector2 operator*(Vector2 a, Vector2 b);
Vector2 operator*(Vector2 a, double s);
Vector2 operator/(Vector2 a, Vector2 b);
Vector2 operator/(Vector2 a, double s);

// Lengths: the sums are taken in float, then widened.
double dot(Vector2 a, Vector2 b);
double magnitude_sqr(Vector2 a);
double magnitude(Vector2 a);

Vector2 abs(Vector2 a);
// Quarter turns counter-clockwise; only the two low bits of n count, so -1 is three turns.
Vector2 rotate(Vector2 a, int64_t n);
std::array<float, 2> toArray(Vector2 a);

}  // namespace korvella
