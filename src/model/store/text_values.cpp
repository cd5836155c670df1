/*
 * Matches names and parses integers one character at a time in plain ASCII, so the locale has no
 * influence on the result.
 */
#include "model/store/text_values.hpp"

#include "model/core/errors.hpp"

namespace korvella {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text must not be empty, since substr(1) would throw; the caller below checks that first.
std::string normalized_tail(std::string_view text) {
    std::string result;
    for (char c : text.substr(1)) {
        if (c != '_') result.push_back(lower(c));
    }
    return result;
}

}  // namespace

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "darkBlue" matches "dark_blue", but "DarkBlue" does not, because its first character differs.
bool names_match_style_insensitive(std::string_view written, std::string_view name) {
    if (written.empty() || name.empty()) return written.empty() && name.empty();
    return written.front() == name.front() && normalized_tail(written) == normalized_tail(name);
}

int64_t parse_decimal_int(std::string_view text) {
    std::string_view digits = text;
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    if (digits.empty() || !is_digit(digits.front())) throw ParseError("invalid integer: " + std::string(text));
    int64_t value = 0;
    for (char c : digits) {
        if (c == '_') continue;
        if (!is_digit(c)) throw ParseError("invalid integer: " + std::string(text));
        int64_t digit = c - '0';
        // Negative values are built downwards by subtracting digits, so -9223372036854775808
        // parses, while the same digits without the sign overflow and throw.
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, negative ? -digit : digit, &value)) {
            throw ParseError("Parsed integer outside of valid range");
        }
    }
    return value;
}

}  // namespace korvella
