/*
 * Turns integers into text in the chosen format and reads typed text back, handling the full
 * 64-bit width and overflow explicitly.
 */
#include "presenter/flows/board/queries/value_format.hpp"

#include <algorithm>
#include <limits>

#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"

namespace korvella {

namespace {

// Expects a value already masked to a width of 1 to 64. Width 64 is split off because shifting a
// 64-bit value by 64 is undefined.
std::string signed_text(uint64_t value, int width) {
    if (width == 64) return std::to_string(static_cast<int64_t>(value));
    const uint64_t sign_bit = uint64_t(1) << (width - 1);
    if ((value & sign_bit) == 0) return std::to_string(value);
    // v − 2^w, written as minus its magnitude; below 64 bits the magnitude always fits.
    return "-" + std::to_string((uint64_t(1) << width) - value);
}

std::string hex_text(uint64_t value, int width) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    // Rounds up to whole digits: width 10 needs 3, so 0x2A becomes "02A".
    const int digits = (width + 3) / 4;
    std::string text(size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        text[size_t(i)] = DIGITS[value & 0xF];
        value >>= 4;
    }
    return text;
}

bool is_dropped_separator(char c) { return c == ' ' || c == ',' || c == '.' || c == '_'; }

}  // namespace

void shift_number_format() {
    const int offered = (!is_campaign || is_complete("hex_racer")) ? 3 : 2;
    // From signed (1), two offered formats lead back to unsigned and three lead on to hexadecimal.
    // From hexadecimal with two offered, 3 % 2 gives signed.
    display_numbers_as = NumberFormat((int(display_numbers_as) + 1) % offered);
}

std::string value_to_string(uint64_t value, int width, NumberFormat format) {
    const int w = std::clamp(width, 1, 64);
    // The clamp keeps the shift within 0 to 63, where it is defined; width 4 turns 0x1F into 0xF.
    const uint64_t v = value & (~uint64_t(0) >> (64 - w));
    switch (format) {
    case nf_unsigned: return std::to_string(v);
    case nf_signed: return signed_text(v, w);
    case nf_hex: return hex_text(v, w);
    }
    return "";
}

std::string value_to_string(uint64_t value, int width) { return value_to_string(value, width, display_numbers_as); }

int64_t parse_int_tolerant(std::string_view text, int64_t default_value) {
    std::string kept{};
    for (char c : text) {
        if (!is_dropped_separator(c)) kept += c;
    }
    const bool negative = kept.starts_with('-');
    // The sign has been noted by now, so later dashes just vanish: "12-3" reads as 123, and "1.5"
    // as 15.
    std::erase(kept, '-');
    size_t position = kept.starts_with('+') ? 1 : 0;
    const size_t first_digit = position;
    constexpr uint64_t LIMIT = std::numeric_limits<int64_t>::max();
    uint64_t number = 0;
    for (; position < kept.size() && kept[position] >= '0' && kept[position] <= '9'; ++position) {
        const auto digit = uint64_t(kept[position] - '0');
        // The comparison is made before multiplying, so the product cannot overflow. Once at
        // LIMIT, each further digit keeps it there, and negating LIMIT still fits.
        number = number > (LIMIT - digit) / 10 ? LIMIT : number * 10 + digit;
    }
    if (position == first_digit) return default_value;
    return negative ? -int64_t(number) : int64_t(number);
}

}  // namespace korvella
