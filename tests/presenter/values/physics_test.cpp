/*
 * Pins the edges of the easing curves and the float comparison: times outside 0..1 give the end
 * values, while NaN becomes 0 in ease_out_expo but passes through the other two curves.
 */
#include "presenter/values/physics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvella {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

struct EaseCase {
    double t;
    double expected;
};

TEST(EaseOutExpo, JumpsToOneAtTheEndAndNeverGoesBelowZero) {
    const EaseCase camera[] = {{1.0, 1.0}, {3.0, 1.0}, {-0.5, 0.0}, {0.0, 0.0}, {NOT_A_NUMBER, 0.0}, {0.2, 0.875}};
    for (const EaseCase& c : camera) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(ease_out_expo(c.t, EASE_STEEPNESS_CAMERA), c.expected);
    }
    // 1 - 2^-5, from a steepness of 10 at half time.
    EXPECT_DOUBLE_EQ(ease_out_expo(0.5, EASE_STEEPNESS_CONTEXT), 0.96875);
    // Just before the end the curve stays below 1 - 2^-k.
    EXPECT_LT(ease_out_expo(0.999999, EASE_STEEPNESS_CAMERA), 1.0 - std::pow(2.0, -15.0));
}

TEST(EaseOutQuart, ClampsItsArgumentAndResult) {
    // At 2.0 the bare formula 1 - (1 - t)^4 would fall back to 0, so t must be clamped first to
    // get 1.
    const EaseCase cases[] = {{0.5, 0.9375}, {2.0, 1.0}, {-1.0, 0.0}, {0.0, 0.0}, {1.0, 1.0}};
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_DOUBLE_EQ(ease_out_quart(c.t), c.expected);
    }
    EXPECT_TRUE(std::isnan(ease_out_quart(NOT_A_NUMBER)));
}

TEST(EaseLinear, ClampsToTheUnitRangeAndPassesNaN) {
    EXPECT_EQ(ease_linear(1.7), 1.0);
    EXPECT_EQ(ease_linear(-0.2), 0.0);
    EXPECT_EQ(ease_linear(0.25), 0.25);
    EXPECT_TRUE(std::isnan(ease_linear(NOT_A_NUMBER)));
}

TEST(AlmostEqual, AllowsFourUnitsInTheLastPlace) {
    EXPECT_TRUE(almost_equal(0.0f, 0.0f));
    // 1e-39f is subnormal and far more than four representable steps from zero, so counting steps
    // alone would reject it.
    EXPECT_TRUE(almost_equal(0.0f, 1e-39f));
    EXPECT_FALSE(almost_equal(0.0f, 1e-30f));
    EXPECT_TRUE(almost_equal(1.0f, 1.0000001f));
    EXPECT_FALSE(almost_equal(1.0f, 1.001f));
}

}  // namespace
}  // namespace korvella
