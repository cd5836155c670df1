/*
 * Componentwise float arithmetic in which the scalar overloads widen their scalar to a vector and
 * reuse the vector operators, so both kinds round alike.
 */
#include "vector2.hpp"

#include <cmath>

namespace korvella {

Vector2 vec2(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

Vector2 vec2(double v) { return vec2(v, v); }

Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }

Vector2 operator+(Vector2 a, double s) { return a + vec2(s); }

Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }

Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }

Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

Vector2 operator*(Vector2 a, double s) { return a * vec2(s); }

Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }

Vector2 operator/(Vector2 a, double s) { return a / vec2(s); }

// Components beyond about 1.8e19 square to infinity here, before the result is widened to double.
double dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

double magnitude_sqr(Vector2 a) { return dot(a, a); }

double magnitude(Vector2 a) { return std::sqrt(magnitude_sqr(a)); }

Vector2 abs(Vector2 a) { return {std::fabs(a.x), std::fabs(a.y)}; }

Vector2 rotate(Vector2 a, int64_t n) {
    // Swapping and negating components keeps quarter turns exact, with no sine or cosine; a
    // negated zero becomes -0.0, which still compares equal to 0.
    switch (n & 3) {
    case 0: return a;
    case 1: return {-a.y, a.x};
    case 2: return {-a.x, -a.y};
    default: return {a.y, -a.x};
    }
}

std::array<float, 2> toArray(Vector2 a) { return {a.x, a.y}; }

}  // namespace korvella
