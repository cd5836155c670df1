/*
 * Walks a bit pattern one element at a time, consuming it from the stream while adding up its
 * width in bits. The loop in get_bit_pattern hands each position to read_element, which picks a
 * reader by the next characters; the readers share one PatternWidth, and the first failure ends
 * the read. The width rules come last, once the end of the line has been found, and only if no
 * element left the width open. No parsed form is built: the result is the matched stretch of
 * source text.
 */
#include "model/isa_spec/bit_pattern.hpp"

#include <optional>

#include "model/core/added_texts.hpp"
#include "model/isa_spec/instruction_queries.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_HEX_TOO_LONG{3133748321097736953, "Expected hex number not to exceed 32767 digits"};
const TranslatableText TEXT_HEX_TOP_TOO_BIG{3133783804207975330, "Expected top bound not to exceed 32767"};
const TranslatableText TEXT_HEX_EXPECTED_COLON{3133762334191081955,
                                               "Expected slice syntax after base-16 number reference in bit pattern"};
const TranslatableText TEXT_HEX_BOTTOM_ABOVE_TOP{3133770814401439344,
                                                 "Expected top bound not to be less than bottom bound"};
const TranslatableText TEXT_HEX_EXPECTED_CLOSE{3133740815956642962,
                                               "Expected slice syntax after base-16 number reference in bit pattern"};
const TranslatableText TEXT_HEX_FLIPPED{3133752261961290701,
                                        "Flipped slice syntax after base-16 number reference in bit pattern"};
const TranslatableText TEXT_PATTERN_EXPECTED_IDENTIFIER{3133767707174963301, "Expected an identifier after '%'"};
// The name in braces must be spelled like the key passed to read_failure in
// read_operand_reference; {c} and {width} below are tied to their call sites in the same way.
const TranslatableText TEXT_PATTERN_UNKNOWN_OPERAND{3133711824708197936,
                                                    "Expected a valid field/pattern name, got '{operand_name}'"};
const TranslatableText TEXT_EXPECTED_SLICE{3133763246722572594,
                                           "Expected slice syntax after field reference in bit pattern"};
const TranslatableText TEXT_EXPECTED_TOP{3133781691406697268,
                                         "Expected top bound in slice syntax after field reference in bit pattern"};
const TranslatableText TEXT_PATTERN_TOP_TOO_BIG{3133745631078896174, "Expected top bound not to exceed 32767"};
const TranslatableText TEXT_PATTERN_EXPECTED_COLON{
    3133779975911393070, "Expected slice syntax after field/pattern reference in bit pattern"};
const TranslatableText TEXT_BOTTOM_ABOVE_TOP{3133725285447732570,
                                             "Expected top bound not to be less than bottom bound"};
const TranslatableText TEXT_PATTERN_EXPECTED_CLOSE{
    3133777234329031993, "Expected slice syntax after field/pattern reference in bit pattern"};
const TranslatableText TEXT_NO_OPERAND_LETTER{3133777851254343918, "No operand starts with character '{c}'."};
const TranslatableText TEXT_PATTERN_EXPECTED_NEWLINE{3133759388744207582,
                                                     "Was expecting a newline at the end of the bit pattern"};
const TranslatableText TEXT_PATTERN_WIDTH_NOT_BYTES{
    3133787843223218582, "The width of the instruction is {width} bits, but only multiples of 8 are supported"};
const TranslatableText TEXT_WIDTH_ZERO{3133748639756889210, "The width of the instruction cannot be 0"};

// One past the largest top a slice may state, so no accepted bound can be mistaken for an omitted
// one.
constexpr uint64_t OPEN_TOP = MAX_SLICE_TOP + 1;

// The bits counted so far; an open slice of a pattern operand makes it unknown.
struct PatternWidth {
    int64_t bits = 0;
    // Not set back to true once cleared; from then on bits holds only part of the total and must
    // not be tested.
    bool known = true;
};

// Counts the characters worth four bits each, leaving out separators and the prefix: #xA_F has 2
// digits, so 8 bits.
int64_t hex_digit_count(const StreamSlice& literal) {
    int64_t digits = 0;
    for (char c : slice_view(literal)) digits += c != '_' && c != '#' && c != 'x';
    return digits;
}

// "[top:bottom]" after a literal of `bits` bits.
IsaRead<> read_hex_slice(StreamSlice& s, int64_t bits, PatternWidth& width) {
    skip_whitespaces(s);
    // An omitted top keeps the literal's full width, so #xFF[:4] starts from 8 bits.
    if (peek(s) != ':') {
        IsaRead<uint64_t> top = read_slice_bound(s);
        if (!top.ok) return pass_failure<std::monostate>(top);
        // Tested before the conversion and the + 1 below, so neither can overflow.
        if (top.value > MAX_HEX_SLICE_TOP) return read_failure(TEXT_HEX_TOP_TOO_BIG);
        bits = static_cast<int64_t>(top.value) + 1;
    }
    // Adds everything from bit 0 up to the top; the bits below the bottom are taken off once it is
    // read. #xFF[5:2] adds 6, then loses 2, which leaves 4.
    width.bits += bits;
    skip_whitespaces(s);
    if (!matches(s, ':', true, tk_separator)) return read_failure(TEXT_HEX_EXPECTED_COLON);
    skip_whitespaces(s);
    uint64_t bottom = 0;
    if (peek(s) != ']') {
        IsaRead<uint64_t> read = read_slice_bound(s);
        if (!read.ok) return pass_failure<std::monostate>(read);
        // bits is one more than the top, so a bottom equal to the top still passes and selects a
        // single bit.
        if (read.value >= static_cast<uint64_t>(bits)) return read_failure(TEXT_HEX_BOTTOM_ABOVE_TOP);
        bottom = read.value;
        width.bits -= static_cast<int64_t>(bottom);
    }
    skip_whitespaces(s);
    if (!matches(s, ']', true, tk_bracket)) return read_failure(TEXT_HEX_EXPECTED_CLOSE);
    // A written bottom is already below bits and a written top makes bits at least 1, so zero is
    // left only when both bounds are omitted and the literal has no digits.
    if (bits - static_cast<int64_t>(bottom) == 0) return read_failure(TEXT_HEX_FLIPPED);
    return {};
}

IsaRead<> read_hex_literal(StreamSlice& s, PatternWidth& width) {
    ReadResult<StreamSlice> literal = get_hex(s, "#x");
    if (!literal.error.empty()) return read_failure(literal.error);
    int64_t digits = hex_digit_count(literal.value);
    if (digits > static_cast<int64_t>(MAX_HEX_BITS / 4)) return read_failure(TEXT_HEX_TOO_LONG);
    if (!matches(s, '[', true, tk_bracket)) {
        // Leading zeros count too: #x0F adds 8 bits, not 4.
        width.bits += 4 * digits;
        return {};
    }
    return read_hex_slice(s, 4 * digits, width);
}

// Only operands with a bit-field kind of their own can stand in a pattern.
IsaRead<> check_bit_operand(const std::vector<std::string>& names, size_t index) {
    if (index < MAX_BIT_PATTERN_OPERANDS) return {};
    return read_failure(TEXT_OPERAND_NOT_IN_BIT_PATTERN,
                        {{"operand_name", names[index]}, {"max_operands", std::to_string(MAX_BIT_PATTERN_OPERANDS)}});
}

// "[top:bottom]" after an operand's name; only a pattern operand may leave the top open.
IsaRead<> read_operand_slice(StreamSlice& s, bool is_pattern, PatternWidth& width) {
    skip_whitespaces(s);
    uint64_t top = OPEN_TOP;
    // The colon is only peeked at here; the shared check below consumes it, whether or not a top
    // came before it.
    if (peek(s) == ':') {
        if (!is_pattern) return read_failure(TEXT_EXPECTED_TOP);
    } else {
        IsaRead<uint64_t> read = read_slice_bound(s);
        if (!read.ok) return pass_failure<std::monostate>(read);
        if (read.value > MAX_SLICE_TOP) return read_failure(TEXT_PATTERN_TOP_TOO_BIG);
        top = read.value;
    }
    skip_whitespaces(s);
    if (!matches(s, ':', true, tk_separator)) return read_failure(TEXT_PATTERN_EXPECTED_COLON);
    skip_whitespaces(s);
    uint64_t bottom = 0;
    if (peek(s) != ']') {
        IsaRead<uint64_t> read = read_slice_bound(s);
        if (!read.ok) return pass_failure<std::monostate>(read);
        // Keeps top - bottom + 1 below from wrapping. With the top omitted, the comparison is
        // against OPEN_TOP, which still caps the bottom.
        if (read.value > top) return read_failure(TEXT_BOTTOM_ABOVE_TOP);
        bottom = read.value;
    }
    skip_whitespaces(s);
    if (!matches(s, ']', true, tk_bracket)) return read_failure(TEXT_PATTERN_EXPECTED_CLOSE);
    // With an open top the slice reaches to the end of whatever encoding the operand has, so its
    // size cannot be counted here. With a written top, [7:4] adds 4 bits and [3:] also adds 4.
    if (top == OPEN_TOP) {
        width.known = false;
    } else {
        width.bits += static_cast<int64_t>(top - bottom + 1);
    }
    return {};
}

IsaRead<> read_operand_reference(StreamSlice& s, const OperandSet& pattern_operands,
                                 const std::vector<std::string>& names, PatternWidth& width) {
    // The result is ignored because read_element has already seen the '%'.
    matches(s, '%', true, tk_none);
    StreamSlice name = get_identifier(s, tk_field_ref);
    if (len(name) == 0) return read_failure(TEXT_PATTERN_EXPECTED_IDENTIFIER);
    std::optional<size_t> index = find_last_operand(names, slice_view(name));
    if (!index) return read_failure(TEXT_PATTERN_UNKNOWN_OPERAND, {{"operand_name", to_text(name)}});
    // Has to pass before the position is used to look into pattern_operands.
    IsaRead<> usable = check_bit_operand(names, *index);
    if (!usable.ok) return usable;
    bool is_pattern = pattern_operands.test(*index);
    if (matches(s, '[', true, tk_bracket)) return read_operand_slice(s, is_pattern, width);
    // A plain operand must say which of its bits it supplies; a pattern operand may stand whole,
    // at the price of an unknown width.
    if (!is_pattern) return read_failure(TEXT_EXPECTED_SLICE);
    width.known = false;
    return {};
}

// A letter stands for the last operand whose name begins with it.
IsaRead<> read_operand_bit(StreamSlice& s, const std::vector<std::string>& names, PatternWidth& width) {
    // Counted before the lookup; if that fails, the whole read ends and the count is dropped with
    // it.
    ++width.bits;
    char c = read(s, tk_field_name);
    if (std::optional<size_t> index = find_last_operand_by_letter(names, c)) return check_bit_operand(names, *index);
    return read_failure(TEXT_NO_OPERAND_LETTER, {{"c", std::string(1, c)}});
}

// An element that succeeds must move the stream forward, since the loop in get_bit_pattern relies
// on that to end.
IsaRead<> read_element(StreamSlice& s, const OperandSet& pattern_operands, const std::vector<std::string>& names,
                       PatternWidth& width) {
    // Looks without consuming, as get_hex is given the prefix to read itself. It must come before
    // the switch, where '#' would be taken for an operand letter.
    if (matches(s, "#x", false, tk_none)) return read_hex_literal(s, width);
    switch (peek(s)) {
    // Blanks may group the bits freely; they add nothing to the width.
    case ' ': read(s, tk_whitespace); return {};
    case '0':
        ++width.bits;
        read(s, tk_bit_0);
        return {};
    case '1':
        ++width.bits;
        read(s, tk_bit_1);
        return {};
    case '?':
        ++width.bits;
        read(s, tk_bit_dont_care);
        return {};
    case '%': return read_operand_reference(s, pattern_operands, names, width);
    // Digits from 2 to 9, '_' and a '#' without x also land here, because BIT_PATTERN_CHARS admits
    // them; they fail unless an operand's name begins with that character.
    default: return read_operand_bit(s, names, width);
    }
}

// Zero is a multiple of 8 and passes the first test, hence the second. A width of 12 leaves
// remainder 4 and is refused.
IsaRead<> check_width(const PatternWidth& width) {
    if (width.bits % 8 != 0) return read_failure(TEXT_PATTERN_WIDTH_NOT_BYTES, {{"width", std::to_string(width.bits)}});
    if (width.bits == 0) return read_failure(TEXT_WIDTH_ZERO);
    return {};
}

}  // namespace

// Either step can fail: taking the number's text from the stream, or converting that text to a
// value.
IsaRead<uint64_t> read_slice_bound(StreamSlice& s) {
    ReadResult<StreamSlice> literal = get_unsigned(s);
    if (!literal.error.empty()) return read_failure<uint64_t>(literal.error);
    ReadResult<uint64_t> value = parse_unsigned(literal.value);
    if (!value.error.empty()) return read_failure<uint64_t>(value.error);
    return {true, "", value.value};
}

IsaRead<std::string> get_bit_pattern(StreamSlice& s, const OperandSet& pattern_operands,
                                     const std::vector<std::string>& variable_names, BitPatternUse use) {
    // Taken before the first element, so that a width failure can undo the whole line.
    RestorePoint start = checkpoint(s);
    int64_t start_index = get_index(s);
    PatternWidth width;
    // Brackets and colons are not in the set; the slice readers consume them, so a stray one ends
    // the loop and fails the newline check.
    while (has_char(BIT_PATTERN_CHARS, peek(s))) {
        IsaRead<> element = read_element(s, pattern_operands, variable_names, width);
        // Unlike a width failure, this leaves the stream where reading stopped.
        if (!element.ok) return pass_failure<std::string>(element);
    }
    skip_whitespaces(s);
    // Taken before the LF is consumed, which keeps it out of the returned text.
    int64_t end_index = get_index(s);
    // The end of the input serves as a line end too.
    if (!matches(s, '\n', true, tk_whitespace) && !finished(s)) {
        return read_failure<std::string>(TEXT_PATTERN_EXPECTED_NEWLINE);
    }
    // "0000%a[3:0]" comes to 4 + 4 = 8 bits and passes. An empty pattern is refused for an
    // instruction but accepted as a pattern body.
    if (use == bpu_instruction && width.known) {
        IsaRead<> rules = check_width(width);
        if (!rules.ok) {
            restore(s, start);
            return pass_failure<std::string>(rules);
        }
    }
    return {true, "", to_text(get_slice(s, start_index, end_index))};
}

}  // namespace korvella
