/*
 * Converts points to vectors by plain casts, and back through a helper that bounds each axis
 * before its cast.
 */
#include "presenter/state/coordinates.hpp"

#include <cmath>
#include <limits>

namespace korvella {

namespace {

int16_t grid_coordinate(float value) {
    // NaN is caught first, since it would fail both range tests below and reach the integer cast.
    if (std::isnan(value)) return 0;
    float rounded = std::round(value);
    if (rounded <= std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    if (rounded >= std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(rounded);
}

}  // namespace

Vector2 vec2(Point point) { return Vector2{static_cast<float>(point.x), static_cast<float>(point.y)}; }

Point point(Vector2 vector) { return Point{grid_coordinate(vector.x), grid_coordinate(vector.y)}; }

}  // namespace korvella
