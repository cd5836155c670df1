/*
 * Checks how float colour channels become bytes: each is scaled by 255, cut toward zero to a
 * 32-bit integer and reduced to its low eight bits, so channels outside 0..1 wrap instead of
 * saturating.
 */
#include "presenter/values/color.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace korvella {
namespace {

TEST(ToPackedColor, TruncatesAndWraps) {
    EXPECT_EQ(toPackedColor(initColor(1.0, 0.5, 0.0, 1.0)), (PackedColor{255, 127, 0, 255}));
    EXPECT_EQ(toPackedColor(initColor(1.2, 0.999, 2.0, -0.5)).r, 50);  // 306 mod 256
    EXPECT_EQ(toPackedColor(initColor(1.2, 0.999, 2.0, -0.5)).g, 254);
    EXPECT_EQ(toPackedColor(initColor(1.2, 0.999, 2.0, -0.5)).b, 254);  // 510
    EXPECT_EQ(toPackedColor(initColor(1.2, 0.999, 2.0, -0.5)).a, 129);  // -127 in two's complement
}

TEST(ToPackedColor, ValuesNoIntegerHoldsGiveZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(toPackedColor(Color{nan, 1e30f, -1e30f, std::numeric_limits<float>::infinity()}), (PackedColor{}));
    // The fraction goes before the range matters, so doubles less than one past either int32 limit
    // still convert.
    EXPECT_EQ(truncate_to_int32(-2147483648.9), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(truncate_to_int32(2147483647.9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(truncate_to_int32(-1.9), -1);
}

}  // namespace
}  // namespace korvella
