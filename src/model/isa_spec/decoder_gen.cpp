#include "model/isa_spec/decoder_gen.hpp"

#include <algorithm>
#include <limits>

#include "model/core/errors.hpp"
#include "model/isa_spec/bit_pattern.hpp"
#include "model/isa_spec/decoder_paths.hpp"
#include "model/isa_spec/field_kinds.hpp"
#include "model/isa_spec/instruction_queries.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_DECODER_UNKNOWN_OPERAND{
    3133776494975412451, "Expected a valid operand name, got '{operand_name}' among {all_operand_names}"};
const TranslatableText TEXT_DECODER_EXPECTED_OPEN{3133748942522553057,
                                                  "Expected slice syntax after field/pattern reference in bit pattern"};
const TranslatableText TEXT_DECODER_TOP_TOO_BIG{3133724713798894610, "Expected top bound not to exceed 32767"};
const TranslatableText TEXT_DECODER_EXPECTED_COLON{
    3133715904571494199, "Expected slice syntax after field/pattern reference in bit pattern"};
const TranslatableText TEXT_TOP_BELOW_BOTTOM{3133731223930569837,
                                             "Expected top bound not to be less than bottom bound"};
const TranslatableText TEXT_DECODER_EXPECTED_CLOSE{
    3133728197258085607, "Expected slice syntax after field/pattern reference in bit pattern"};

// The runs of the pattern being read, with the run still growing.
struct RunReader {
    PatternRuns read{};
    BitField current{};  // bfk_invalid: none yet
};

void close_run(RunReader& reader) {
    if (reader.current.id != bfk_invalid) reader.read.runs.push_back(reader.current);
    reader.current = {};
}

// A bit of the same kind lengthens the current run; any other starts a new one.
void add_bit(RunReader& reader, BitFieldKind kind) {
    ++reader.read.bit_count;
    if (reader.current.id == kind) {
        ++reader.current.top;
        return;
    }
    close_run(reader);
    reader.current = {kind, 0, 0, is_variable(kind)};
}

// Bit j of a literal's digits, the last digit holding bits 3 to 0; 0 above them.
struct HexSlice {
    std::optional<int64_t> top{};  // absent: the literal's own width
    int64_t bottom = 0;
};

IsaRead<HexSlice> read_hex_slice(StreamSlice& s) {
    HexSlice slice;
    skip_whitespaces(s);
    if (!matches(s, '[', true, tk_none)) return {true, "", slice};
    skip_whitespaces(s);
    if (peek(s) != ':') {
        IsaRead<uint64_t> top = read_slice_bound(s);
        if (!top.ok) return pass_failure<HexSlice>(top);
        slice.top = static_cast<int64_t>(std::min<uint64_t>(top.value, MAX_SLICE_BOUND));
    }
    skip_whitespaces(s);
    bool has_colon = matches(s, ':', true, tk_none);
    KV_CHECK(has_colon, "Expected slice syntax after base-16 number in bit pattern");
    skip_whitespaces(s);
    if (peek(s) != ']') {
        IsaRead<uint64_t> bottom = read_slice_bound(s);
        if (!bottom.ok) return pass_failure<HexSlice>(bottom);
        slice.bottom = static_cast<int64_t>(std::min<uint64_t>(bottom.value, MAX_SLICE_BOUND));
    }
    skip_whitespaces(s);
    bool is_closed = matches(s, ']', true, tk_none);
    KV_CHECK(is_closed, "Expected slice syntax after base-16 number in bit pattern");
    return {true, "", slice};
}

// A literal adds its bits from the slice's top down to its bottom; it merges
// with neighbouring fixed bits.
IsaRead<> read_hex_literal(StreamSlice& s, RunReader& reader) {
    ReadResult<StreamSlice> literal = get_hex(s, "#x");
    if (!literal.error.empty()) return read_failure(literal.error);
    std::string digits;
    for (char c : slice_view(literal.value).substr(2)) {
        if (c != '_') digits.push_back(c);
    }
    IsaRead<HexSlice> slice = read_hex_slice(s);
    if (!slice.ok) return pass_failure<std::monostate>(slice);
    int64_t top = slice.value.top.value_or(4 * static_cast<int64_t>(digits.size()) - 1);
    for (int64_t j = top; j >= slice.value.bottom; --j) add_bit(reader, hex_bit(digits, j) ? bfk_one : bfk_zero);
    return {};
}

struct SliceBounds {
    uint64_t top = 0;
    uint64_t bottom = 0;
};

IsaRead<SliceBounds> read_operand_slice(StreamSlice& s) {
    skip_whitespaces(s);
    if (!matches(s, '[', true, tk_none)) return read_failure<SliceBounds>(TEXT_DECODER_EXPECTED_OPEN);
    skip_whitespaces(s);
    IsaRead<uint64_t> top = read_slice_bound(s);
    if (!top.ok) return pass_failure<SliceBounds>(top);
    if (top.value >= static_cast<uint64_t>(MAX_SLICE_BOUND)) return read_failure<SliceBounds>(TEXT_DECODER_TOP_TOO_BIG);
    skip_whitespaces(s);
    if (!matches(s, ':', true, tk_none)) return read_failure<SliceBounds>(TEXT_DECODER_EXPECTED_COLON);
    skip_whitespaces(s);
    SliceBounds bounds{top.value, 0};
    if (peek(s) != ']') {
        IsaRead<uint64_t> bottom = read_slice_bound(s);
        if (!bottom.ok) return pass_failure<SliceBounds>(bottom);
        bounds.bottom = bottom.value;
    }
    if (bounds.top < bounds.bottom) return read_failure<SliceBounds>(TEXT_TOP_BELOW_BOTTOM);
    skip_whitespaces(s);
    if (!matches(s, ']', true, tk_none)) return read_failure<SliceBounds>(TEXT_DECODER_EXPECTED_CLOSE);
    return {true, "", bounds};
}

// "%name[top:bottom]" is a run of its own, never merged with its neighbours.
IsaRead<> read_operand_reference(StreamSlice& s, const std::vector<std::string>& names, RunReader& reader) {
    matches(s, '%', true, tk_none);
    StreamSlice name = get_identifier(s, tk_none);
    KV_CHECK(len(name) > 0, "Expected an identifier after '%'");
    std::optional<size_t> index = find_last_operand(names, slice_view(name));
    if (!index) {
        return read_failure(TEXT_DECODER_UNKNOWN_OPERAND,
                            {{"operand_name", to_text(name)}, {"all_operand_names", quote_operand_names(names)}});
    }
    IsaRead<SliceBounds> bounds = read_operand_slice(s);
    if (!bounds.ok) return pass_failure<std::monostate>(bounds);
    close_run(reader);
    auto top = static_cast<uint32_t>(bounds.value.top);
    auto bottom = static_cast<uint32_t>(bounds.value.bottom);
    reader.read.runs.push_back({to_bit_field_kind(*index), top, bottom, false});
    reader.read.bit_count += top - bottom + 1;
    return {};
}

void read_operand_letter(StreamSlice& s, const InstructionDebranched& instruction,
                         const std::vector<std::string>& names, RunReader& reader) {
    char c = read(s, tk_none);
    if (std::optional<size_t> index = find_last_operand_by_letter(names, c)) {
        return add_bit(reader, to_bit_field_kind(*index));
    }
    internal_fault("Error defining '" + name(instruction) + "'. No operand starts with character '" +
                   std::string(1, c) + "'.");
}

IsaRead<> read_run_element(StreamSlice& s, const InstructionDebranched& instruction,
                           const std::vector<std::string>& names, RunReader& reader) {
    if (matches(s, "#x", false, tk_none)) return read_hex_literal(s, reader);
    switch (peek(s)) {
    case ' ': skip(s, 1, tk_none); return {};
    case '0':
        skip(s, 1, tk_none);
        add_bit(reader, bfk_zero);
        return {};
    case '1':
        skip(s, 1, tk_none);
        add_bit(reader, bfk_one);
        return {};
    case '?':
        skip(s, 1, tk_none);
        add_bit(reader, bfk_wildcard);
        return {};
    case '%': return read_operand_reference(s, names, reader);
    default: read_operand_letter(s, instruction, names, reader); return {};
    }
}

// Numbering walks the runs from the pattern's end; p is the next instruction bit.
struct Layout {
    PatternLayout layout{};
    uint64_t p = 0;
    std::vector<uint64_t> offsets{};  // per operand, for letters
};

// A run crossing a 64-bit word boundary is cut once, at the first boundary.
void cut_at_word(Layout& out, const BitField& piece, uint64_t end) {
    if ((end - 1) / WORD_BITS == out.p / WORD_BITS) {
        out.layout.bits.push_back(piece);
        return;
    }
    auto below = static_cast<uint32_t>(WORD_BITS - out.p % WORD_BITS);
    BitField low = piece;
    low.top = piece.bottom + below - 1;
    BitField high = piece;
    high.bottom = piece.bottom + below;
    out.layout.bits.push_back(low);
    out.layout.bits.push_back(high);
}

void place(Layout& out, const BitField& piece) {
    uint64_t end = out.p + piece.top - piece.bottom + 1;
    if (is_variable(piece.id)) {
        out.layout.ranges[to_variable_index(piece.id)].push_back({out.p, end, piece.bottom, uint64_t{piece.top} + 1});
    }
    cut_at_word(out, piece, end);
    out.p = end;
}

void place_direct(Layout& out, BitField run, const OperandType& operand, const FieldTypes& field_types) {
    uint64_t w = letter_width(operand, field_types);  // never 0
    uint64_t& offset = out.offsets[to_variable_index(run.id)];
    for (;;) {
        uint64_t t = run.top + offset;
        uint64_t b = run.bottom + offset;
        if (t / w == b / w) {
            place(out, {run.id, static_cast<uint32_t>(t % w), static_cast<uint32_t>(b % w), true});
            offset = (offset + run.top - run.bottom + 1) % w;
            return;
        }
        place(out, {run.id, static_cast<uint32_t>(w - 1), static_cast<uint32_t>(b % w), true});
        run.top -= static_cast<uint32_t>(w - b % w);
        offset = 0;
    }
}

bool has_signed_option(const std::vector<FieldKind>& options) {
    return std::any_of(options.begin(), options.end(), [](FieldKind kind) { return is_signed_immediate(kind); });
}

// Every earlier candidate with the unsigned kinds together, then with each
// signed kind alone.
std::vector<Candidate> split_signed(const std::vector<Candidate>& current, std::vector<FieldKind> options) {
    std::vector<Candidate> old(current.rbegin(), current.rend());
    std::vector<Candidate> next;
    for (size_t i = options.size(); i-- > 0;) {
        if (!is_signed_immediate(options[i])) continue;
        FieldKind kind = options[i];
        options.erase(options.begin() + static_cast<int64_t>(i));
        for (Candidate candidate : old) {
            candidate.push_back({kind});
            next.push_back(std::move(candidate));
        }
    }
    if (!options.empty()) {
        for (Candidate candidate : old) {
            candidate.push_back(options);
            next.push_back(std::move(candidate));
        }
    }
    std::reverse(next.begin(), next.end());
    return next;
}

size_t split_count(size_t current, const std::vector<FieldKind>& options) {
    size_t signed_count = static_cast<size_t>(std::count_if(options.begin(), options.end(), is_signed_immediate));
    return current * (signed_count + (signed_count < options.size() ? 1 : 0));
}

}  // namespace

IsaRead<PatternRuns> read_pattern_runs(const InstructionDebranched& instruction) {
    StreamSlice s = new_stream_slice(instruction.bit_pattern, false);
    std::vector<std::string> names = operand_names(instruction);
    RunReader reader;
    while (has_char(BIT_PATTERN_CHARS, peek(s))) {
        IsaRead<> element = read_run_element(s, instruction, names, reader);
        if (!element.ok) return pass_failure<PatternRuns>(element);
    }
    close_run(reader);
    return {true, "", reader.read};
}

PatternLayout lay_out_runs(const std::vector<BitField>& runs, const InstructionDebranched& instruction,
                           const FieldTypes& field_types) {
    Layout out;
    out.layout.ranges.resize(instruction.operands.size());
    out.offsets.resize(instruction.operands.size());
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->is_direct) {
            place_direct(out, *run, instruction.operands[to_variable_index(run->id)], field_types);
        } else {
            place(out, *run);
        }
    }
    std::reverse(out.layout.bits.begin(), out.layout.bits.end());
    return out.layout;
}

std::optional<std::vector<Candidate>> enumerate_candidates(const InstructionDebranched& instruction) {
    std::vector<Candidate> current{Candidate{}};
    for (const OperandType& operand : instruction.operands) {
        if (operand.kind != otk_normal) break;
        const std::vector<FieldKind>& options = operand_options(operand);
        if (options.size() < 2 || !has_signed_option(options)) {
            for (Candidate& candidate : current) candidate.push_back(options);
            continue;
        }
        if (split_count(current.size(), options) > MAX_DECODING_PATHS) return std::nullopt;
        current = split_signed(current, options);
    }
    return current;
}

IsaRead<InstructionDecoder> get_auto_instruction_decoder(const InstructionDebranched& instruction,
                                                         const FieldTypes& field_types) {
    for (const OperandType& operand : instruction.operands) {
        KV_CHECK(operand.kind != otk_pattern, "Expected no patern operands in disassembly");
    }
    InstructionDecoder decoder;
    decoder.syntax = instruction.syntax;
    IsaRead<PatternRuns> runs = read_pattern_runs(instruction);
    if (!runs.ok) return pass_failure<InstructionDecoder>(runs);
    uint64_t bit_count = runs.value.bit_count;
    if (bit_count % 8 != 0 || bit_count > std::numeric_limits<uint32_t>::max()) return {true, "", decoder};
    decoder.bit_length = static_cast<uint32_t>(bit_count);
    PatternLayout layout = lay_out_runs(runs.value.runs, instruction, field_types);
    decoder.bits = layout.bits;
    std::optional<std::vector<Candidate>> candidates = enumerate_candidates(instruction);
    if (!candidates) return {true, "", decoder};
    for (const Candidate& candidate : *candidates) {
        decoder.paths.push_back(
            build_decoding_path(candidate, layout.ranges, instruction, field_types, decoder.bit_length));
    }
    return {true, "", decoder};
}

IsaRead<> add_branch(InstructionUnbranched& instruction, const FieldTypes& field_types, InstructionDecoders& decoders,
                     const ExpRef& cond, const std::string& bit_pattern) {
    instruction.chunks.push_back({cond, bit_pattern});
    if (!decoders) return {};
    IsaRead<InstructionDecoder> decoder =
        get_auto_instruction_decoder(debranch_to_last_branch(instruction), field_types);
    if (!decoder.ok) return pass_failure<std::monostate>(decoder);
    if (decoder.value.bit_length == 0) {
        decoders.reset();  // an instruction set decodes all its branches or none
        return {};
    }
    decoders->push_back(std::move(decoder.value));
    return {};
}

}  // namespace korvella
