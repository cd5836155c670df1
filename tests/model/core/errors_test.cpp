/*
 * Checks what InternalError records, how a ParseError becomes one line of text, and that checked
 * arithmetic throws OverflowError where a result does not fit.
 */
#include "model/core/errors.hpp"

#include <gtest/gtest.h>

#include "model/core/checked_math.hpp"

namespace korvella {
namespace {

TEST(InternalCheck, CarriesPositionExpressionAndSentence) {
    try {
        KV_CHECK(1 + 1 == 3, "arithmetic still works");
        FAIL();
    } catch (const InternalError& error) {
        EXPECT_NE(error.file.find("errors_test.cpp"), std::string::npos);
        EXPECT_GT(error.line, 0);
        // The condition is kept as it is written in the check, spaces included, and is not
        // evaluated into the text.
        EXPECT_EQ(error.expression, "1 + 1 == 3");
        EXPECT_EQ(error.sentence, "arithmetic still works");
        EXPECT_NE(std::string(error.what()).find("`1 + 1 == 3` arithmetic still works"), std::string::npos);
    }
}

TEST(ParseErrors, FormAOneLineMessage) {
    EXPECT_EQ(line_message(ParseError("a field needs at least one bit", 7)), "Line 7: a field needs at least one bit");
}

// The limit is that of the type in angle brackets: 32767 + 1 fits in an int but not in int16_t.
// The product 65536 * 65536 is 2^32, whose low 32 bits are 0.
TEST(CheckedMath, ThrowsInsteadOfWrapping) {
    EXPECT_EQ(checked_add<int16_t>(32766, 1), 32767);
    EXPECT_THROW(checked_add<int16_t>(32767, 1), OverflowError);
    EXPECT_THROW(checked_sub<int64_t>(INT64_MIN, 1), OverflowError);
    EXPECT_THROW(checked_mul<int32_t>(65536, 65536), OverflowError);
    EXPECT_EQ(checked_narrow<uint16_t>(int64_t{65535}), 65535);
    EXPECT_THROW(checked_narrow<uint16_t>(int64_t{-1}), OverflowError);
}

}  // namespace
}  // namespace korvella
