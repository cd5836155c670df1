// physics: easing curves, mapping the elapsed fraction of an animation (elapsed time over duration, the
// caller's) to the fraction of its way covered. The camera's moves and the presenter's eased animations
// run on them. Also the tolerant comparison of 32-bit float positions. Pure functions.
#pragma once

namespace korvella {

// The steepness of the two exponential curves in use.
inline constexpr int EASE_STEEPNESS_CAMERA = 15;
inline constexpr int EASE_STEEPNESS_CONTEXT = 10;

// Clamping passes NaN through unchanged.
double ease_linear(double t);
double ease_out_quart(double t);
// 1 from t = 1 on, else max(0, 1 - 2^(-steepness t)); NaN gives 0 (an animation of duration 0).
double ease_out_expo(double t, int steepness);

// Equal to 4 units in the last place of a 32-bit float, or closer than the smallest normal float; NaN
// equals nothing.
bool almost_equal(float x, float y);

}  // namespace korvella
