// text_values: plain values that settings and content files write as text:
// enumeration names matched style-insensitively (first character exact, the rest
// ignoring letter case and underscores) and whole decimal integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvella {

// An ASCII decimal digit (no locale).
bool is_digit(char c);

bool names_match_style_insensitive(std::string_view written, std::string_view name);

// The index of the first name that matches; nothing when none does.
template <class Names>
std::optional<size_t> find_style_insensitive(std::string_view written, const Names& names) {
    size_t index = 0;
    for (const auto& name : names) {
        if (names_match_style_insensitive(written, name)) return index;
        ++index;
    }
    return std::nullopt;
}

// An optional sign, then decimal digits, "_" allowed after a digit; the whole text.
// ParseError "invalid integer: " + text, or "Parsed integer outside of valid range".
int64_t parse_decimal_int(std::string_view text);

}  // namespace korvella
