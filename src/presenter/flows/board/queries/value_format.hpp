// value_format: the one text form of every number shown with a width (unsigned,
// signed or hexadecimal, as the player chose), the choice itself, and the
// lenient reading of numbers the player types into value editors. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvella {

enum NumberFormat : uint8_t {
    nf_unsigned = 0,
    nf_signed = 1,  // two's complement of the value's width
    nf_hex = 2,     // upper-case digits, no prefix
};

// The format values are shown in; lives for the run, never saved.
inline NumberFormat display_numbers_as = nf_unsigned;

// The next format: hexadecimal is offered only outside the campaign or once "hex_racer" is complete.
void shift_number_format();

// The value's low `width` bits (width clamped to 1..64) in the format; "" for a format outside the
// enumeration. Hexadecimal has (width + 3) / 4 digits, zero-padded.
std::string value_to_string(uint64_t value, int width, NumberFormat format);
std::string value_to_string(uint64_t value, int width);  // in display_numbers_as

// A decimal number from the start of the text once blanks, ",", "." and "_" are gone; negative when the
// text then begins with "-" (every "-" is dropped); what follows the digits is ignored. Saturates at the
// largest 64-bit value; without a digit, the default.
int64_t parse_int_tolerant(std::string_view text, int64_t default_value);

}  // namespace korvella
