/*
 * Maps elapsed fractions to eased progress and compares floats with a tolerance scaled by their
 * sum.
 */
#include "physics.hpp"

#include <cfloat>
#include <cmath>

namespace korvella {

namespace {

// Comparisons with NaN are false, so NaN passes.
double clamp_unit(double t) {
    if (t < 0.0) return 0.0;
    if (t > 1.0) return 1.0;
    return t;
}

}  // namespace

double ease_linear(double t) { return clamp_unit(t); }

// Fast at first: t = 0.5 gives 1 - 0.0625 = 0.9375.
double ease_out_quart(double t) { return clamp_unit(1.0 - std::pow(1.0 - clamp_unit(t), 4.0)); }

double ease_out_expo(double t, int steepness) {
    // Without this, steepness 15 would stop at 1 - 2^-15, short of the end.
    if (t >= 1.0) return 1.0;
    double covered = 1.0 - std::pow(std::pow(2.0, -steepness), t);
    return covered > 0.0 ? covered : 0.0;
}

bool almost_equal(float x, float y) {
    // Equal infinities must return here, since their difference is NaN.
    if (x == y) return true;
    const float difference = std::fabs(x - y);
    return 4.0f * (std::fabs(x + y) * FLT_EPSILON) >= difference || difference < FLT_MIN;
}

}  // namespace korvella
