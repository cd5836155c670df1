/*
 * Checks the bit and byte amounts: conversion, arithmetic, comparison and printing. Results that
 * do not fit int64_t must throw OverflowError instead of wrapping.
 */
#include "model/core/sizes.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();

// to_bytes rounds up by adding 7 before dividing by 8, so 9 bits make 16 / 8 = 2 bytes. I64_MAX -
// 7 is therefore the largest amount it accepts; one bit more overflows the sum.
TEST(Sizes, ConvertBetweenBitsAndBytes) {
    EXPECT_EQ(to_bytes(bits(0)), bytes(0));
    EXPECT_EQ(to_bytes(bits(1)), bytes(1));
    EXPECT_EQ(to_bytes(bits(9)), bytes(2));
    EXPECT_EQ(to_bytes(bits(I64_MAX - 7)), bytes((I64_MAX - 7 + 7) / 8));
    EXPECT_THROW(to_bytes(bits(I64_MAX - 6)), OverflowError);
    EXPECT_EQ(to_bits(bytes(3)), bits(24));
    EXPECT_THROW(to_bits(bytes(I64_MAX / 4)), OverflowError);
}

TEST(Sizes, ArithmeticIsChecked) {
    EXPECT_EQ(bits(3) + bits(4), bits(7));
    EXPECT_EQ(bits(3) + 4, bits(7));
    EXPECT_EQ(bits(3) * 4, bits(12));
    EXPECT_EQ(bits(7) / 2, bits(3));
    // Division drops the fraction towards zero: -3.5 becomes -3, not -4.
    EXPECT_EQ(bits(-7) / 2, bits(-3));
    EXPECT_EQ(bytes(5) - bytes(7), bytes(-2));
    EXPECT_EQ(bytes(5) * 3 + 1, bytes(16));

    EXPECT_THROW(bits(I64_MAX) + 1, OverflowError);
    EXPECT_THROW(bits(I64_MAX) * 2, OverflowError);
    EXPECT_THROW(bits(64) / 0, OverflowError);
    // The quotient would be 2^63, one above I64_MAX.
    EXPECT_THROW(bits(I64_MIN) / -1, OverflowError);
    EXPECT_THROW(bytes(I64_MIN) - bytes(1), OverflowError);
}

TEST(Sizes, CompareAndPrintTheAmount) {
    EXPECT_LT(bits(3), bits(4));
    EXPECT_EQ(min(bits(3), bits(-4)), bits(-4));
    EXPECT_EQ(max(bits(3), bits(-4)), bits(3));
    EXPECT_EQ(max(bytes(3), bytes(9)), bytes(9));
    EXPECT_EQ(to_text(bits(8)), "8");
    EXPECT_EQ(to_text(bytes(-1)), "-1");
}

}  // namespace
}  // namespace korvella
