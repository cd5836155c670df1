#include "presenter/values/float16.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvella {
namespace {

struct HalfCase {
    float value;
    uint16_t bits;
};

constexpr float INF = std::numeric_limits<float>::infinity();

float from_bits(uint32_t bits) { return std::bit_cast<float>(bits); }

// Truncation, not rounding: the next half toward zero, exponent clamped at both ends.
TEST(ToFloat16, TruncatesAndClamps) {
    const HalfCase cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {22.5f, 0x4DA0},
        {0.3f, 0x34CC},  // the nearest half would be 0x34CD
        {0.02f, 0x251E},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7BFF},
        {65536.0f, 0x7C00},
        {INF, 0x7C00},
        {-INF, 0xFC00},
        {100000.0f, 0x7E1A},  // a NaN pattern
        {from_bits(0x7FC00000), 0x7E00},
        {from_bits(0x7F800001), 0x7C00},  // NaN with only low fraction bits: infinity
        {std::ldexp(1.0f, -14), 0x0400},
        {std::ldexp(1.0f, -15), 0x0000},
        {1.5f * std::ldexp(1.0f, -16), 0x0200},
        {1e-10f, 0x02DF},
    };
    for (const HalfCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " bits " << std::hex << std::bit_cast<uint32_t>(c.value));
        EXPECT_EQ(toFloat16(c.value).bits, c.bits);
    }
}

TEST(ToFloat16, StoredLowByteFirst) { EXPECT_EQ(to_bytes(toFloat16(22.5f)), (std::array<uint8_t, 2>{0xA0, 0x4D})); }

}  // namespace
}  // namespace korvella
