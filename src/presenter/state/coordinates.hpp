// coordinates: the view's board coordinates and the two conversions between grid points and board vectors.
// One board unit is one grid cell; x grows to the right and y downward. A component's `position` is a
// grid point, its board vector the same two numbers. Pure functions.
#pragma once

#include "model/core/geometry.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// Exact: every 16-bit coordinate is a float.
Vector2 vec2(Point point);
// The nearest grid point, halves away from zero. Outside the 16-bit grid a coordinate saturates at
// -32768 or 32767; NaN gives 0.
Point point(Vector2 vector);

}  // namespace korvella
