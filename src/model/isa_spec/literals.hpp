// literals: integer literals in four bases, sizes (U8, S16), hex runs behind a
// caller's prefix, booleans and enumeration names. Readers find where a literal
// ends and record one token; converters turn any slice's text into a 64-bit
// value. Nothing here raises on bad input: failures are translated texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/isa_spec/parse.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

// One entry of an ordered option table; the first entry whose text follows wins,
// so a text that begins with another text must come before it.
template <class T>
struct OptionEntry {
    std::string_view text{};
    T value{};
};

struct SizeDecl {
    uint64_t width = 0;  // in bits
    bool is_signed = false;
    bool operator==(const SizeDecl&) const = default;
};

inline constexpr CharSet NUMBER_SIGNS = char_set("+-");
inline constexpr CharSet NO_SIGNS = char_set("");

// Reading literals: the value is the literal's text as a slice.
ReadResult<StreamSlice> get_number(StreamSlice& s, const CharSet& signs);
ReadResult<StreamSlice> get_signed(StreamSlice& s);
ReadResult<StreamSlice> get_unsigned(StreamSlice& s);
ReadResult<StreamSlice> get_hex(StreamSlice& s, std::string_view prefix);
ReadResult<SizeDecl> get_size(StreamSlice& s);
ReadResult<bool> get_bool(StreamSlice& s);

// Converting a literal's text.
ReadResult<int64_t> parse_signed(const StreamSlice& text);
ReadResult<uint64_t> parse_unsigned(const StreamSlice& text);
uint64_t xdigit_to_value(char c);  // for digits and letters only
// Bit j of the value that hexadecimal digits write (bit 0 the lowest); false above the top digit.
bool hex_bit(const std::string& digits, int64_t j);

// Looking texts up in an option table: the matched text is consumed and
// recorded as k; nothing is consumed when no entry matches.
template <class Options>
int64_t find_index(StreamSlice& s, const Options& options, TokenKind k) {
    int64_t i = 0;
    for (const auto& option : options) {
        if (matches(s, option.text, true, k)) return i;
        ++i;
    }
    return -1;
}

template <class Options>
auto find(StreamSlice& s, const Options& options, TokenKind k)
    -> std::optional<std::remove_cvref_t<decltype(options.begin()->value)>> {
    int64_t i = find_index(s, options, k);
    if (i < 0) return std::nullopt;
    return (options.begin() + i)->value;
}

// The message of get_enum when no name matches; reads the word that stands there.
std::string enum_mismatch(StreamSlice& s, const std::vector<std::string_view>& names, TokenKind k);

template <class Options>
auto get_enum(StreamSlice& s, const Options& options, TokenKind k)
    -> ReadResult<std::remove_cvref_t<decltype(options.begin()->value)>> {
    using T = std::remove_cvref_t<decltype(options.begin()->value)>;
    if (std::optional<T> value = find(s, options, k)) return {"", *value};
    std::vector<std::string_view> names;
    for (const auto& option : options) names.push_back(option.text);
    return {enum_mismatch(s, names, k), T{}};
}

}  // namespace korvella
