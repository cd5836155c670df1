/*
 * Checks the float pair's arithmetic: how scalars are narrowed, the componentwise operators,
 * lengths and quarter turns. Most comparisons are exact, since the inputs are small whole numbers
 * or binary fractions that float holds without rounding; where rounding matters, the expected
 * value is rounded the same way.
 */
#include "presenter/values/vector2.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace korvella {
namespace {

TEST(Vector2, ScalarsAreNarrowedBeforeUse) {
    // 0.1 as a double is not 0.1f; the sum is taken of the narrowed value.
    EXPECT_EQ(vec2(0.1, 0.2), (Vector2{0.1f, 0.2f}));
    EXPECT_EQ(vec2(1.0, 2.0) + 0.1, (Vector2{1.0f + 0.1f, 2.0f + 0.1f}));
    EXPECT_EQ(vec2(1.5), (Vector2{1.5f, 1.5f}));
}

TEST(Vector2, ComponentwiseArithmetic) {
    Vector2 a{3.0f, -4.0f};
    Vector2 b{2.0f, 8.0f};
    EXPECT_EQ(a + b, (Vector2{5.0f, 4.0f}));
    EXPECT_EQ(a - b, (Vector2{1.0f, -12.0f}));
    EXPECT_EQ(a * b, (Vector2{6.0f, -32.0f}));
    EXPECT_EQ(a / b, (Vector2{1.5f, -0.5f}));
    EXPECT_EQ(a * 2.0, (Vector2{6.0f, -8.0f}));
    EXPECT_EQ(a / 2.0, (Vector2{1.5f, -2.0f}));
    a += b;
    EXPECT_EQ(a, (Vector2{5.0f, 4.0f}));
    EXPECT_EQ(abs(Vector2{-0.0f, -2.5f}), (Vector2{0.0f, 2.5f}));
    // -0.0 equals 0.0, so the comparison above cannot tell whether the sign was cleared; the sign
    // bit can.
    EXPECT_FALSE(std::signbit(abs(Vector2{-0.0f, 1.0f}).x));
    EXPECT_EQ(toArray(Vector2{1.0f, 2.0f}), (std::array<float, 2>{1.0f, 2.0f}));
}

TEST(Vector2, DivisionByZeroFollowsIeee) {
    Vector2 q = Vector2{1.0f, 0.0f} / 0.0;
    EXPECT_TRUE(std::isinf(q.x));
    // 0 / 0 gives NaN, which is unequal even to itself, so it needs isnan.
    EXPECT_TRUE(std::isnan(q.y));
}

TEST(Vector2, Lengths) {
    EXPECT_EQ(dot(Vector2{1.0f, 2.0f}, Vector2{3.0f, 4.0f}), 11.0);
    EXPECT_EQ(magnitude_sqr(Vector2{3.0f, 4.0f}), 25.0);
    EXPECT_EQ(magnitude(Vector2{3.0f, 4.0f}), 5.0);
    // The sum is a float sum: 1 + 2^-30 is 1 in float.
    EXPECT_EQ(dot(Vector2{1.0f, std::ldexp(1.0f, -15)}, Vector2{1.0f, std::ldexp(1.0f, -15)}), 1.0);
}

TEST(Vector2, RotateTakesTheTwoLowBitsOfTheTurnCount) {
    const Vector2 v{2.0f, 3.0f};
    EXPECT_EQ(rotate(v, 0), v);
    EXPECT_EQ(rotate(v, 1), (Vector2{-3.0f, 2.0f}));
    EXPECT_EQ(rotate(v, 2), (Vector2{-2.0f, -3.0f}));
    EXPECT_EQ(rotate(v, 3), (Vector2{3.0f, -2.0f}));
    EXPECT_EQ(rotate(v, 5), rotate(v, 1));
    // The two low bits of -1 are both set in two's complement, which gives 3: one turn back is
    // three forward.
    EXPECT_EQ(rotate(v, -1), rotate(v, 3));
}

}  // namespace
}  // namespace korvella
