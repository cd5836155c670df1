/*
 * Works in two stages: the get_ readers find where a literal ends and record it as a token, and
 * parse_signed and parse_unsigned later check its digits and range. So a reader may accept text
 * that a converter refuses, such as 0x without digits or a number that needs more than 64 bits.
 * get_size runs both stages on its width. Failures are returned as an error text beside an empty
 * or zero value, and a reader that fails does not put back a sign or letter it has passed.
 */
#include "model/isa_spec/literals.hpp"

#include <array>
#include <limits>
#include <utility>

#include "model/core/translations.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_EXPECTED_NUMBER{3133722452670489981, "Expected a number literal"};
const TranslatableText TEXT_EXPECTED_SIGNED{3133773973243772156, "Expected a signed number literal"};
const TranslatableText TEXT_EXPECTED_UNSIGNED{3133771666516845083, "Expected an unsigned number literal"};
const TranslatableText TEXT_INVALID_INT{3133764926004981217, "Invalid int literal"};
const TranslatableText TEXT_INT_TOO_BIG{3133733551107641907, "Int literal too big"};
const TranslatableText TEXT_INVALID_UNSIGNED{3133751855228989260, "Invalid unsigned int literal"};
const TranslatableText TEXT_EXPECTED_SIZE{3133743326454052643, "Expected an U for unsigned or S for signed here"};
const TranslatableText TEXT_EXPECTED_PREFIX{3133772110029133381, "Expected {prefix}"};
const TranslatableText TEXT_EXPECTED_BOOL{3133729112746104375, "Expected a bool here."};
const TranslatableText TEXT_EXPECTED_ONE_OF_GOT{3133719807940646400, "Expected one of {expected}, got {actual}"};
const TranslatableText TEXT_EXPECTED_ONE_OF{3133773113688099439, "Expected one of {expected}"};

constexpr uint64_t U64_MAX = std::numeric_limits<uint64_t>::max();
constexpr uint64_t I64_MIN_MAGNITUDE = uint64_t{1} << 63;

constexpr CharSet BASE_LETTERS = char_set("xob");
constexpr CharSet DECIMAL_RUN = char_set("0123456789_");
constexpr CharSet HEX_RUN = char_set("0123456789ABCDEFabcdef_");
constexpr CharSet OCTAL_RUN = char_set("01234567_");
constexpr CharSet BINARY_RUN = char_set("01_");

constexpr std::array<OptionEntry<bool>, 2> BOOL_OPTIONS{{{"false", false}, {"true", true}}};

uint64_t base_of(char letter) {
    switch (letter) {
    case 'x': return 16;
    case 'o': return 8;
    case 'b': return 2;
    default: return 10;
    }
}

const CharSet& digit_run(uint64_t base) {
    switch (base) {
    case 16: return HEX_RUN;
    case 8: return OCTAL_RUN;
    case 2: return BINARY_RUN;
    default: return DECIMAL_RUN;
    }
}

void skip_run(StreamSlice& s, const CharSet& run) {
    while (matches(s, run, true, tk_none)) {
    }
}

ReadResult<StreamSlice> with_error(ReadResult<StreamSlice> result, const TranslatableText& text) {
    if (!result.error.empty()) result.error = translate(text);
    return result;
}

// The digits from start on, after an optional base prefix; the prefix's first
// character is not looked at, so 1x10 reads as 16.
ReadResult<uint64_t> convert_magnitude(const StreamSlice& text, int64_t start) {
    uint64_t base = 10;
    // At least one character must follow the base letter. A bare 0x stays decimal and fails at the
    // x.
    if (len(text) - start > 2 && has_char(BASE_LETTERS, at(text, start + 1))) {
        base = base_of(at(text, start + 1));
        start += 2;
    }
    const CharSet& allowed = digit_run(base);
    uint64_t limit = U64_MAX / base;
    uint64_t value = 0;
    for (int64_t i = start; i < len(text); ++i) {
        char c = at(text, i);
        if (!has_char(allowed, c)) return {translate(TEXT_INVALID_INT), 0};
        if (c == '_') continue;
        // The product and the sum are tested apart, before either can wrap. For base 10 the limit
        // is 1844674407370955161: a further 5 gives exactly U64_MAX, while a further 6 passes this
        // test and is refused by the next.
        if (value > limit) return {translate(TEXT_INT_TOO_BIG), 0};
        value *= base;
        uint64_t digit = xdigit_to_value(c);
        if (digit > U64_MAX - value) return {translate(TEXT_INT_TOO_BIG), 0};
        value += digit;
    }
    return {"", value};
}

// Replaces the bare words in one pass; inserted texts are not searched again.
std::string replace_words(const std::string& text, const std::vector<std::pair<std::string_view, std::string>>& words) {
    std::string result;
    size_t pos = 0;
    while (pos < text.size()) {
        bool replaced = false;
        // Where several words fit, the first listed wins. Going on behind the inserted value keeps
        // a typed word such as actual from being replaced itself.
        for (const auto& [word, value] : words) {
            if (text.compare(pos, word.size(), word) != 0) continue;
            result += value;
            pos += word.size();
            replaced = true;
            break;
        }
        if (!replaced) result.push_back(text[pos++]);
    }
    return result;
}

std::string join_names(const std::vector<std::string_view>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += ", ";
        joined += names[i];
    }
    return joined;
}

}  // namespace

// Takes an optional sign, then either 0 or # with a base letter and that base's digits, or plain
// decimal digits. Only lower-case letters name a base, so 0X10 reads as 0 and leaves X10.
ReadResult<StreamSlice> get_number(StreamSlice& s, const CharSet& signs) {
    int64_t start = s.index;
    matches(s, signs, true, tk_none);
    bool prefixed = (peek(s) == '0' || peek(s) == '#') && has_char(BASE_LETTERS, peek(s, 1));
    if (prefixed) {
        const CharSet& run = digit_run(base_of(peek(s, 1)));
        s.index += 2;
        skip_run(s, run);
    } else {
        // DECIMAL_RUN contains the underscore, so the first character is tested apart: 1_000 is a
        // number, _1 is not.
        if (!has_char(DECIMAL_DIGIT_CHARS, peek(s))) return {translate(TEXT_EXPECTED_NUMBER), empty_slice(s)};
        skip_run(s, DECIMAL_RUN);
    }
    add_token(s, tk_number);
    return {"", get_slice(s, start, s.index)};
}

ReadResult<StreamSlice> get_signed(StreamSlice& s) {
    return with_error(get_number(s, NUMBER_SIGNS), TEXT_EXPECTED_SIGNED);
}

ReadResult<StreamSlice> get_unsigned(StreamSlice& s) {
    return with_error(get_number(s, NO_SIGNS), TEXT_EXPECTED_UNSIGNED);
}

ReadResult<StreamSlice> get_hex(StreamSlice& s, std::string_view prefix) {
    // Only tests for the prefix and leaves the index before it, so the slice and the token include
    // it. A prefix without digits succeeds and gives the prefix alone.
    if (!matches(s, prefix, false, tk_none)) {
        return {translate(TEXT_EXPECTED_PREFIX, {{"prefix", std::string(prefix)}}), empty_slice(s)};
    }
    int64_t start = s.index;
    s.index += static_cast<int64_t>(prefix.size());
    skip_run(s, HEX_RUN);
    add_token(s, tk_number);
    return {"", get_slice(s, start, s.index)};
}

// S16 gives a signed width of 16. The width may be written in another base, so U0x10 gives 16 too,
// and its range is not limited here.
ReadResult<SizeDecl> get_size(StreamSlice& s) {
    char letter = peek(s);
    if (letter != 'U' && letter != 'S') return {translate(TEXT_EXPECTED_SIZE), {}};
    read(s, tk_none);
    ReadResult<StreamSlice> literal = get_unsigned(s);
    if (!literal.error.empty()) return {literal.error, {}};
    // The number token already spans the letter: it becomes the type's name.
    change_token_kind(s, tk_number, tk_type_name);
    ReadResult<uint64_t> width = parse_unsigned(literal.value);
    if (!width.error.empty()) return {width.error, {}};
    return {"", {width.value, letter == 'S'}};
}

ReadResult<bool> get_bool(StreamSlice& s) {
    int64_t i = find_index(s, BOOL_OPTIONS, tk_literal);
    if (i < 0) return {translate(TEXT_EXPECTED_BOOL), false};
    return {"", BOOL_OPTIONS[static_cast<size_t>(i)].value};
}

ReadResult<int64_t> parse_signed(const StreamSlice& text) {
    bool negative = at(text, 0) == '-';
    int64_t start = negative || at(text, 0) == '+' ? 1 : 0;
    ReadResult<uint64_t> magnitude = convert_magnitude(text, start);
    if (!magnitude.error.empty()) return {magnitude.error, 0};
    uint64_t v = magnitude.value;
    // -9223372036854775808 is accepted, while the same digits without the minus are too big.
    if (negative ? v > I64_MIN_MAGNITUDE : v >= I64_MIN_MAGNITUDE) return {translate(TEXT_INT_TOO_BIG), 0};
    // The negation is done unsigned, where it wraps by definition: 0 - 5 is 2^64 - 5, which
    // converts to -5. Negating as int64_t would overflow for a magnitude of 2^63.
    return {"", static_cast<int64_t>(negative ? 0 - v : v)};
}

ReadResult<uint64_t> parse_unsigned(const StreamSlice& text) {
    // Refused by its sign alone, so -0 fails too.
    if (at(text, 0) == '-') return {translate(TEXT_INVALID_UNSIGNED), 0};
    return convert_magnitude(text, at(text, 0) == '+' ? 1 : 0);
}

uint64_t xdigit_to_value(char c) {
    auto code = static_cast<uint64_t>(static_cast<unsigned char>(c));
    if (c >= '0' && c <= '9') return code - '0';
    if (c >= 'A' && c <= 'Z') return code - 'A' + 10;
    return code - 87;  // 'a' to 'z' give 10 to 35
}

// The word that failed to match is read, not just looked at, so the stream stands after it when
// the error is returned.
std::string enum_mismatch(StreamSlice& s, const std::vector<std::string_view>& names, TokenKind k) {
    std::string expected = join_names(names);
    StreamSlice actual = get_identifier(s, k);
    if (len(actual) == 0) return replace_words(translate(TEXT_EXPECTED_ONE_OF), {{"expected", expected}});
    return replace_words(translate(TEXT_EXPECTED_ONE_OF_GOT), {{"expected", expected}, {"actual", to_text(actual)}});
}

// Digits are counted from the right, four bits each. For A5 and j = 5, j / 4 picks the A (binary
// 1010) and j % 4 its bit 1, which is set. The digits must come without a prefix or underscores.
bool hex_bit(const std::string& digits, int64_t j) {
    auto digit_count = static_cast<int64_t>(digits.size());
    if (j >= 4 * digit_count) return false;
    char digit = digits[static_cast<size_t>(digit_count - 1 - j / 4)];
    return (xdigit_to_value(digit) >> (j % 4)) & 1;
}

}  // namespace korvella
