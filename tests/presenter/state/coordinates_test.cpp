/*
 * Checks the conversions between float vectors and 16-bit grid points in both directions.
 */
#include "presenter/state/coordinates.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvella {
namespace {

struct PointCase {
    Vector2 vector;
    Point expected;
};

TEST(Point, RoundsHalvesAwayFromZeroAndSaturatesOutsideTheGrid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // 32767.5 would round to 32768, which int16_t can't hold, so it stays at 32767. NaN turns into
    // 0 without touching the other axis.
    const PointCase cases[] = {
        {{2.5f, -2.5f}, {3, -3}},
        {{1.49f, -0.5f}, {1, -1}},
        {{0.49f, -0.49f}, {0, 0}},
        {{32767.4f, -32768.4f}, {32767, -32768}},
        {{32767.5f, -32768.5f}, {32767, -32768}},
        {{1e9f, -1e9f}, {32767, -32768}},
        {{infinity, -infinity}, {32767, -32768}},
        {{nan, 7.0f}, {0, 7}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vector.x << ", " << c.vector.y);
        EXPECT_EQ(point(c.vector), c.expected);
    }
}

TEST(Vec2, EveryGridPointIsExactAndComesBack) {
    EXPECT_EQ(vec2(Point{-32768, 32767}), (Vector2{-32768.0f, 32767.0f}));
    // The wider counter can pass 32767 and end the loop. -x - 1 maps -32768 to 32767, so y stays
    // in range too.
    for (int32_t x = -32768; x <= 32767; x += 97) {
        Point grid{static_cast<int16_t>(x), static_cast<int16_t>(-x - 1)};
        ASSERT_EQ(point(vec2(grid)), grid);
    }
}

}  // namespace
}  // namespace korvella
