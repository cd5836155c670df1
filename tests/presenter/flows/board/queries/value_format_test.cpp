/*
 * Number display and number entry are checked here: values become text by width and format, the
 * shared display format steps through the formats on offer, and typed text becomes an integer. The
 * two tables hold one case per row, and their loops trace the row so that a failure names it. The
 * display format is global state that both the shift and the two-argument conversion use.
 */
#include "presenter/flows/board/queries/value_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "helper_fixture.hpp"

namespace korvella {
namespace {

class ValueFormat : public test::HelperTest {};

struct FormatCase {
    uint64_t value;
    int width;
    NumberFormat format;
    std::string text;
};

// The value is cut to the width before it is formatted. Signed text takes the top bit as the sign:
// 5 at width 3 is 101, so 5 - 8 = -3. Hex pads to the digits the width needs: 12 bits give three,
// 3 bits give one.
const FormatCase FORMAT_CASES[] = {
    {255, 8, nf_signed, "-1"},
    {255, 8, nf_hex, "FF"},
    {255, 8, nf_unsigned, "255"},
    {5, 3, nf_hex, "5"},
    {5, 3, nf_signed, "-3"},
    {0x1FF, 8, nf_unsigned, "255"},  // bits above the width are dropped
    {0x7F, 8, nf_signed, "127"},
    {uint64_t(1) << 63, 64, nf_signed, "-9223372036854775808"},
    {~uint64_t(0), 64, nf_signed, "-1"},
    {~uint64_t(0), 64, nf_unsigned, "18446744073709551615"},
    {~uint64_t(0), 64, nf_hex, "FFFFFFFFFFFFFFFF"},
    {uint64_t(1) << 62, 63, nf_signed, "-4611686018427387904"},
    {3, 0, nf_unsigned, "1"},  // widths below 1 format as 1
    {3, -5, nf_signed, "-1"},
    {10, 100, nf_hex, "000000000000000A"},  // widths above 64 format as 64
    {0, 12, nf_hex, "000"},
    {0x1234, 16, nf_hex, "1234"},
    {7, 8, NumberFormat(3), ""},  // no format of ours
};

TEST_F(ValueFormat, ValueToStringByWidthAndFormat) {
    for (const FormatCase& c : FORMAT_CASES) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.width) + " as " + std::to_string(c.format));
        EXPECT_EQ(value_to_string(c.value, c.width, c.format), c.text);
    }
    // Without a format argument the global one applies.
    display_numbers_as = nf_hex;
    EXPECT_EQ(value_to_string(255, 8), "FF");
}

TEST_F(ValueFormat, ShiftNumberFormatOffersHexOnlyOutsideTheCampaignOrAfterTheHexRacer) {
    is_campaign = true;
    for (NumberFormat expected : {nf_signed, nf_unsigned, nf_signed, nf_unsigned}) {
        shift_number_format();
        EXPECT_EQ(display_numbers_as, expected);
    }
    display_numbers_as = nf_hex;  // chosen before, now met with two formats on offer
    shift_number_format();
    EXPECT_EQ(display_numbers_as, nf_signed);

    // Finishing this level puts hex into the cycle between signed and unsigned.
    complete("hex_racer");
    display_numbers_as = nf_unsigned;
    for (NumberFormat expected : {nf_signed, nf_hex, nf_unsigned}) {
        shift_number_format();
        EXPECT_EQ(display_numbers_as, expected);
    }
    // Progress is wiped so that leaving the campaign is the only reason for hex to be on offer.
    level_progress.clear();
    is_campaign = false;
    display_numbers_as = nf_signed;
    shift_number_format();
    EXPECT_EQ(display_numbers_as, nf_hex);
}

struct ParseCase {
    std::string text;
    int64_t value;
};

// Separators and later signs are skipped, while a letter ends the number: "1-2" is 12, but "x12"
// has no digit before the x and gives the fallback. Too large values stop at the maximum, and
// negative ones at its negation, one above the type's minimum.
const ParseCase PARSE_CASES[] = {
    {"1 000", 1000},
    {"1,5", 15},
    {"12.5", 125},
    {"1_024", 1024},
    {"-12abc", -12},
    {"1-2", 12},
    {"--5", -5},
    {"+42", 42},
    {"+", 7},
    {"-", 7},
    {"", 7},
    {"abc", 7},
    {"-0", 0},
    {"x12", 7},
    {"9223372036854775807", std::numeric_limits<int64_t>::max()},
    {"9223372036854775808", std::numeric_limits<int64_t>::max()},
    {"99999999999999999999999", std::numeric_limits<int64_t>::max()},
    {"-99999999999999999999999", -std::numeric_limits<int64_t>::max()},
};

TEST_F(ValueFormat, ParseIntTolerant) {
    for (const ParseCase& c : PARSE_CASES) {
        SCOPED_TRACE("'" + c.text + "'");
        // No row that parses yields 7, so a 7 shows that the fallback was used.
        EXPECT_EQ(parse_int_tolerant(c.text, 7), c.value);
    }
}

}  // namespace
}  // namespace korvella
