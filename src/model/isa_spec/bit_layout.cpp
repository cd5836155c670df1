/*
 * Turns the bit pattern text of an instruction, together with the nested patterns matched inside
 * it, into an encoding template. First the operands, values and asserts of the nested patterns are
 * merged with the instruction's own into one list, and field ids refer to places in that list. The
 * text is then walked from the most significant bit down into fields and a string with one
 * character per bit. Last, the fields are placed from the least significant bit up, which numbers
 * the letters and cuts at word boundaries, and the string is packed into words.
 */
#include "model/isa_spec/bit_layout.hpp"

#include <algorithm>
#include <optional>

#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/isa_spec/field_kinds.hpp"
#include "model/isa_spec/instruction_queries.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/pattern_operands.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_LAYOUT_UNKNOWN_OPERAND{
    3133768530592279217, "Expected a valid operand name, got '{operand_name}' among {all_operand_names}"};
const TranslatableText TEXT_NO_BITS{3133715585581119466,
                                    "Instruction '{instruction_name}' is missing the bit field definition"};
const TranslatableText TEXT_LAYOUT_WIDTH_NOT_BYTES{
    3133776017808702292,
    "The width of instruction '{instruction_name}' is {width} bits, but only multiples of 8 are supported"};

constexpr int64_t UNSIZED = -1;

// Ends in an internal fault and never returns, unlike read_failure, which hands the caller an
// error to report.
[[noreturn]] void late_detection(const std::string& sentence) { internal_fault("(Late detection!): " + sentence); }

// A nested pattern's word operands in the combined list.
struct PatternRef {
    uint32_t first_chunk = 0;  // the most significant word's operand, when there are two words or more
    uint32_t position = 0;     // the pattern operand's place: the least significant word
    uint32_t chunk_count = 0;
    uint32_t top_chunk_bits = 0;
};

struct Combined {
    std::vector<OperandType> operands{};
    std::vector<OperandValue> values{};
    std::vector<Assertion> asserts{};
    uint32_t offset = 0;  // the instruction's operand i stands at i + offset
    std::vector<PatternRef> refs{};
};

// The pattern being read: fields so far, the run still growing and one
// character per bit, '1' only for fixed ones.
struct Walk {
    std::vector<BitField> fields{};
    BitField run{};
    std::string fixed{};
};

struct Slice {
    int64_t top = UNSIZED;
    int64_t bottom = 0;
};

// A: the combined operand, value and assert lists.

void fold_substitution(Combined& out, std::vector<OperandType>& root, PatternSubstitution& sub) {
    KV_CHECK(sub.operand_index < root.size() && root[sub.operand_index].kind == otk_pattern,
             "a substitution fills a pattern operand");
    out.values.insert(out.values.end(), sub.values.begin(), sub.values.end());
    auto base = static_cast<uint32_t>(out.operands.size());
    into_virtual_operands(sub.bits, root[sub.operand_index].variable_name, base);
    auto count = static_cast<uint32_t>(sub.bits.operands.size());
    auto words = static_cast<uint32_t>(sub.bits.words.size());
    out.refs.push_back({base + count - words, sub.operand_index, words, sub.bits.bit_length});
    root[sub.operand_index] = sub.bits.operands.back();
    out.operands.insert(out.operands.end(), sub.bits.operands.begin(), sub.bits.operands.end() - 1);
    out.asserts.insert(out.asserts.end(), sub.bits.asserts.begin(), sub.bits.asserts.end());
}

IsaRead<Combined> combine_operands(const InstructionDebranched& instruction, const std::vector<OperandValue>& values,
                                   std::vector<PatternSubstitution>& substitutions) {
    Combined out;
    std::vector<OperandType> root = instruction.operands;
    std::vector<bool> replaced(root.size(), false);
    for (PatternSubstitution& sub : substitutions) {
        fold_substitution(out, root, sub);
        replaced[sub.operand_index] = true;
    }
    size_t total = out.operands.size() + root.size();
    if (total > MAX_BIT_PATTERN_OPERANDS) {
        return read_failure<Combined>(
            TEXT_TOO_MANY_COMBINED_OPERANDS,
            {{"count", std::to_string(total)}, {"max_operands", std::to_string(MAX_BIT_PATTERN_OPERANDS)}});
    }
    // The front list is complete only now, so this is the first moment at which the instruction's
    // own operands have a known place.
    out.offset = static_cast<uint32_t>(out.operands.size());
    for (size_t i = 0; i < root.size(); ++i) {
        // A replaced slot is left out, because into_virtual_operands has already been given its
        // base in the combined list. Shifting it again would make its expression refer to the
        // wrong operands.
        if (root[i].kind == otk_virtual && !replaced[i]) root[i].expr = offset_all_refs(root[i].expr, out.offset);
        out.operands.push_back(std::move(root[i]));
    }
    // Only position moves, since it was an index into root. first_chunk already counts from the
    // start of the combined list.
    for (PatternRef& ref : out.refs) ref.position += out.offset;
    out.values.insert(out.values.end(), values.begin(), values.end());
    for (const Assertion& assertion : instruction.asserts) {
        out.asserts.push_back({offset_all_refs(assertion.exp, out.offset), assertion.msg});
    }
    return {true, "", std::move(out)};
}

// B: walking the pattern text.

void flush_run(Walk& walk) {
    // An id of bfk_invalid means that no run is open, so flushing twice in a row adds nothing.
    if (walk.run.id != bfk_invalid) walk.fields.push_back(walk.run);
    walk.run = {};
}

// Extends the open run when the id is the same, otherwise closes it and starts a new one. A run
// counts from bit 0, so "0011" gives two fields with top 1 and bottom 0. Letter runs are marked
// direct, and their real operand bits are worked out later in place_letters.
void add_bit(Walk& walk, BitFieldKind id, char bit) {
    walk.fixed.push_back(bit);
    if (walk.run.id == id) {
        ++walk.run.top;
        return;
    }
    flush_run(walk);
    walk.run = {id, 0, 0, is_variable(id)};
}

// Adds a finished field past the run rule, so an open run must be flushed first or the fields
// would be out of order. The '0' characters keep the length of fixed equal to the width read so
// far.
void append_field(Walk& walk, BitField field) {
    walk.fields.push_back(field);
    walk.fixed.append(field.top - field.bottom + 1, '0');
}

void append_zeros(Walk& walk, int64_t count) {
    if (count > 0) append_field(walk, {bfk_zero, static_cast<uint32_t>(count - 1), 0, false});
}

int64_t read_bound(StreamSlice& s) {
    IsaRead<uint64_t> bound = read_slice_bound(s);
    if (!bound.ok) late_detection(bound.error);
    if (bound.value > static_cast<uint64_t>(MAX_SLICE_BOUND)) late_detection("slice bound out of range");
    return static_cast<int64_t>(bound.value);
}

// "[top:bottom]" with either bound left out; blanks and comments may stand around.
std::optional<Slice> read_slice(StreamSlice& s, const std::string& broken) {
    skip_whitespaces(s);
    if (!matches(s, '[', true, tk_none)) return std::nullopt;
    Slice slice;
    skip_whitespaces(s);
    if (peek(s) != ':') slice.top = read_bound(s);
    skip_whitespaces(s);
    if (!matches(s, ':', true, tk_none)) late_detection(broken);
    skip_whitespaces(s);
    if (peek(s) != ']') slice.bottom = read_bound(s);
    skip_whitespaces(s);
    if (!matches(s, ']', true, tk_none)) late_detection(broken);
    return slice;
}

// Bit j of the literal, bit 0 being the lowest bit of its last digit.
void read_hex_literal(StreamSlice& s, Walk& walk) {
    skip(s, 2, tk_none);
    ReadResult<StreamSlice> literal = get_hex(s, "");
    std::string digits;
    for (char c : slice_view(literal.value)) {
        if (c != '_') digits.push_back(c);
    }
    int64_t n = 4 * static_cast<int64_t>(digits.size());
    Slice slice{n - 1, 0};
    if (std::optional<Slice> written = read_slice(s, "Expected slice syntax after base-16 number in bit pattern")) {
        slice = {written->top == UNSIZED ? n - 1 : written->top, written->bottom};
        if (slice.bottom > slice.top) {
            late_detection("Flipped slice syntax after base-16 number reference in bit pattern");
        }
    }
    if (slice.top >= n) {
        // The padding goes through the run rule, so it merges with the zeros around it.
        for (int64_t j = slice.top; j >= std::max(n, slice.bottom); --j) add_bit(walk, bfk_zero, '0');
        slice.top = n - 1;
    }
    for (int64_t j = slice.top; j >= slice.bottom; --j) {
        bool one = hex_bit(digits, j);
        add_bit(walk, one ? bfk_one : bfk_zero, one ? '1' : '0');
    }
}

// The least significant word stands in the pattern operand's own slot, and the others follow one
// another from first_chunk. With three chunks, 0 and 1 map to first_chunk and first_chunk + 1, and
// 2 maps to position.
BitFieldKind chunk_id(const PatternRef& ref, uint32_t chunk) {
    if (chunk + 1 == ref.chunk_count) return to_bit_field_kind(ref.position);
    return to_bit_field_kind(ref.first_chunk + chunk);
}

// The words of a nested pattern that overlap bits bottom..top of it.
void lay_pattern_reference(Walk& walk, const PatternRef& ref, Slice slice) {
    int64_t width = ref.chunk_count == 0 ? 0 : int64_t{ref.chunk_count - 1} * WORD_BITS + ref.top_chunk_bits;
    int64_t t = slice.top == UNSIZED ? width - 1 : slice.top;
    // Bits above the pattern's width are laid as zeros. For a width of 8 and the slice [11:4], low
    // is 8, four zeros are added and t falls to 7, so bits 7 to 4 of the pattern follow. If the
    // slice lies wholly above the width, only zeros are laid.
    if (t >= width) {
        int64_t low = std::max(width, slice.bottom);
        append_zeros(walk, t - low + 1);
        t = low - 1;
    }
    for (uint32_t chunk = 0; chunk < ref.chunk_count; ++chunk) {
        // Chunk 0 is the most significant, so low counts down: with two chunks they begin at bits
        // 64 and 0. The bounds of the field are relative to the chunk's own start.
        int64_t low = int64_t{ref.chunk_count - 1 - chunk} * WORD_BITS;
        int64_t high = chunk == 0 ? width - 1 : low + WORD_BITS - 1;
        if (high < slice.bottom || low > t) continue;
        auto top = static_cast<uint32_t>(std::min(t, high) - low);
        auto bottom = static_cast<uint32_t>(std::max(slice.bottom, low) - low);
        append_field(walk, {chunk_id(ref, chunk), top, bottom, false});
    }
}

IsaRead<> read_operand_reference(StreamSlice& s, const std::vector<std::string>& names, const Combined& combined,
                                 Walk& walk) {
    skip(s, 1, tk_none);
    StreamSlice name = get_identifier(s, tk_none);
    if (len(name) == 0) late_detection("Expected an identifier after '%'");
    std::optional<size_t> index = find_last_operand(names, slice_view(name));
    if (!index) {
        return read_failure(TEXT_LAYOUT_UNKNOWN_OPERAND,
                            {{"operand_name", to_text(name)}, {"all_operand_names", quote_operand_names(names)}});
    }
    auto position = static_cast<uint32_t>(*index + combined.offset);
    Slice slice = read_slice(s, "Expected slice syntax after field/pattern reference in bit pattern").value_or(Slice{});
    if (slice.top != UNSIZED && slice.bottom > slice.top) late_detection("Flipped slice syntax in bit pattern");
    // Fields of a reference bypass the run, so the bits read before it must be stored first.
    flush_run(walk);
    for (const PatternRef& ref : combined.refs) {
        if (ref.position != position) continue;
        lay_pattern_reference(walk, ref, slice);
        return {};
    }
    // Only a nested pattern has a width of its own to fall back on. Any other operand must name
    // the top bound, while its bottom may still be left out.
    if (slice.top == UNSIZED) late_detection("Expected slice syntax after unsized field reference in bit pattern");
    append_field(walk, {to_bit_field_kind(position), static_cast<uint32_t>(slice.top),
                        static_cast<uint32_t>(slice.bottom), false});
    return {};
}

// A letter stands for the last operand whose name begins with it.
void read_operand_letter(StreamSlice& s, const InstructionDebranched& instruction,
                         const std::vector<std::string>& names, uint32_t offset, Walk& walk) {
    char c = read(s, tk_none);
    if (std::optional<size_t> index = find_last_operand_by_letter(names, c)) {
        return add_bit(walk, to_bit_field_kind(*index + offset), '0');
    }
    late_detection("Error defining '" + name(instruction) + "'. No operand starts with character '" +
                   std::string(1, c) + "'.");
}

IsaRead<> read_element(StreamSlice& s, const InstructionDebranched& instruction, const std::vector<std::string>& names,
                       const Combined& combined, Walk& walk) {
    // The prefix is only looked at here and is skipped by read_hex_literal. Blanks add no bit and
    // leave the open run alone, so "00 00" is one field of four bits.
    if (matches(s, "#x", false, tk_none)) {
        read_hex_literal(s, walk);
        return {};
    }
    switch (peek(s)) {
    case ' ': skip(s, 1, tk_none); return {};
    case '0':
        skip(s, 1, tk_none);
        add_bit(walk, bfk_zero, '0');
        return {};
    case '1':
        skip(s, 1, tk_none);
        add_bit(walk, bfk_one, '1');
        return {};
    case '?':
        skip(s, 1, tk_none);
        add_bit(walk, bfk_wildcard, '0');
        return {};
    case '%': return read_operand_reference(s, names, combined, walk);
    default: read_operand_letter(s, instruction, names, combined.offset, walk); return {};
    }
}

IsaRead<Walk> walk_pattern(const std::string& bit_pattern, const InstructionDebranched& instruction,
                           const Combined& combined) {
    StreamSlice s = new_stream_slice(bit_pattern, false);
    // Names come from the instruction's own operands, so an index found in them needs the combined
    // offset added before it becomes a field id.
    std::vector<std::string> names = operand_names(instruction);
    Walk walk;
    while (has_char(BIT_PATTERN_CHARS, peek(s))) {
        IsaRead<> element = read_element(s, instruction, names, combined, walk);
        if (!element.ok) return pass_failure<Walk>(element);
        // Checked after every element, so an overlong pattern stops early instead of growing to
        // the end of the text.
        if (walk.fixed.size() > MAX_INSTRUCTION_BITS) {
            return read_failure<Walk>(TEXT_INSTRUCTION_TOO_WIDE, {{"width", std::to_string(walk.fixed.size())},
                                                                  {"max", std::to_string(MAX_INSTRUCTION_BITS)}});
        }
    }
    flush_run(walk);
    return {true, "", std::move(walk)};
}

IsaRead<> check_line_width(const InstructionDebranched& instruction, size_t width) {
    if (width == 0) return read_failure(TEXT_NO_BITS, {{"instruction_name", name(instruction)}});
    if (width % 8 != 0) {
        return read_failure(TEXT_LAYOUT_WIDTH_NOT_BYTES,
                            {{"instruction_name", name(instruction)}, {"width", std::to_string(width)}});
    }
    return {};
}

// C: numbering the letter runs and cutting the fields at word boundaries.

struct Placement {
    std::vector<BitField> bits{};
    uint64_t position = 0;  // instruction bits placed so far
};

// A field crossing a 64-bit boundary is cut at every boundary it crosses.
void place(Placement& out, BitField field) {
    uint64_t length = field.top - field.bottom + 1;
    while ((out.position + length - 1) / WORD_BITS != out.position / WORD_BITS) {
        auto below = static_cast<uint32_t>(WORD_BITS - out.position % WORD_BITS);
        out.bits.push_back({field.id, field.bottom + below - 1, field.bottom, field.is_direct});
        field.bottom += below;
        out.position += below;
        length -= below;
    }
    out.bits.push_back(field);
    out.position += length;
}

// Letters wrap at the operand's width, as the decoder reads them.
void place_letters(Placement& out, BitField run, const OperandType& operand, uint32_t& counter,
                   const FieldTypes& field_types) {
    uint32_t length = run.top - run.bottom + 1;
    if (operand.kind == otk_pattern) {
        place(out, {run.id, run.top + counter, run.bottom + counter, true});
        counter += length;
        return;
    }
    uint32_t w = letter_width(operand, field_types);
    for (;;) {
        uint64_t t = uint64_t{run.top} + counter;
        uint64_t b = uint64_t{run.bottom} + counter;
        if (t / w == b / w) {
            place(out, {run.id, static_cast<uint32_t>(t % w), static_cast<uint32_t>(b % w), true});
            counter = static_cast<uint32_t>((uint64_t{counter} + length) % w);
            return;
        }
        place(out, {run.id, w - 1, static_cast<uint32_t>(b % w), true});
        // Drops the letters just placed and starts the rest at operand bit 0. A run of four at
        // counter 2 and width 4 places [3:2], then has two letters left for [1:0].
        run.top -= static_cast<uint32_t>(w - b % w);
        length = run.top - run.bottom + 1;
        counter = 0;
    }
}

std::vector<BitField> place_fields(const std::vector<BitField>& fields, const InstructionDebranched& instruction,
                                   const Combined& combined, const FieldTypes& field_types, size_t width) {
    Placement out;
    std::vector<uint32_t> counters(instruction.operands.size(), 0);
    // Walks backwards because the text begins with the most significant bit, while positions and
    // letter numbers grow from the least significant one. The list is reversed at the end to put
    // the top bits first again.
    for (size_t i = fields.size(); i-- > 0;) {
        const BitField& field = fields[i];
        // Constants, wildcards and sliced references already have their final bounds and only need
        // cutting. Letter runs also need the counter of their operand, which is kept across
        // separate runs.
        if (!field.is_direct) {
            place(out, field);
            continue;
        }
        size_t operand = to_variable_index(field.id) - combined.offset;
        KV_CHECK(operand < instruction.operands.size(), "letters name the instruction's own operands");
        place_letters(out, field, instruction.operands[operand], counters[operand], field_types);
    }
    std::reverse(out.bits.begin(), out.bits.end());
    if (out.position != width) {
        internal_check_failed(__FILE__, __LINE__, "current_length == bit_length",
                              "Mask (" + std::to_string(out.position) + ") & bit pattern (" + std::to_string(width) +
                                  ") length mismatch");
    }
    return out.bits;
}

// D: the fixed one bits as words, the most significant word holding the top bits.
std::vector<uint64_t> fixed_words(const std::string& fixed) {
    std::vector<uint64_t> words;
    size_t start = 0;
    // The first word takes the odd bits, so that all later ones are full: 70 bits give a word of 6
    // and one of 64, and 64 bits give a single full word. An empty pattern gives no words at all.
    size_t first = fixed.empty() ? 0 : (fixed.size() - 1) % WORD_BITS + 1;
    for (size_t end = first; start < fixed.size(); start = end, end += WORD_BITS) {
        uint64_t word = 0;
        for (size_t i = start; i < end; ++i) word = (word << 1) | (fixed[i] == '1' ? 1 : 0);
        words.push_back(word);
    }
    return words;
}

}  // namespace

IsaRead<InstructionBits> get_bit_pattern(const std::string& bit_pattern, const IsaSpec& spec,
                                         const InstructionDebranched& instruction, std::vector<OperandValue>& values,
                                         std::vector<PatternSubstitution>& substitutions, BitPatternUse use) {
    IsaRead<Combined> combined = combine_operands(instruction, values, substitutions);
    if (!combined.ok) return pass_failure<InstructionBits>(combined);
    IsaRead<Walk> walk = walk_pattern(bit_pattern, instruction, combined.value);
    if (!walk.ok) return pass_failure<InstructionBits>(walk);
    size_t width = walk.value.fixed.size();
    // The width rule holds for whole instructions only. With other uses the pattern may have any
    // width up to the maximum, even none.
    if (use == bpu_instruction) {
        IsaRead<> checked = check_line_width(instruction, width);
        if (!checked.ok) return pass_failure<InstructionBits>(checked);
    }
    InstructionBits bits;
    // Must run before the combined operands are moved into the result, since placing the letters
    // still reads the combined data.
    bits.bits = place_fields(walk.value.fields, instruction, combined.value, spec.field_types, width);
    bits.bit_length = static_cast<uint32_t>(width);
    bits.words = fixed_words(walk.value.fixed);
    bits.operands = std::move(combined.value.operands);
    bits.asserts = std::move(combined.value.asserts);
    // The caller's values are replaced only on success, with those of the nested patterns in
    // front, in the order used for the operands.
    values = std::move(combined.value.values);
    return {true, "", std::move(bits)};
}

}  // namespace korvella
