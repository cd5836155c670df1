#include "model/isa_spec/decoder_paths.hpp"

#include <algorithm>
#include <map>

#include "model/core/errors.hpp"
#include "model/core/translations.hpp"
#include "model/isa_spec/field_kinds.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_FIXED_BITS{3133720981379307111, "Fixed bits in %{operand} do not match"};
const TranslatableText TEXT_SIGN_BITS{3133732763965727763, "Sign extension bits do not match"};
const TranslatableText TEXT_REPEAT_BITS{3133719678805612580, "Repeat field references do not match"};

uint64_t low_mask(uint64_t bits) { return bits >= WORD_BITS ? ALL_BITS : (uint64_t{1} << bits) - 1; }

// Value bits [low, high) with high at most 64.
uint64_t value_mask(uint64_t low, uint64_t high) { return low_mask(high) & ~low_mask(low); }

ExpRef extract(const ExpRef& value, uint64_t high, uint64_t low) {
    return exp_op(exp_op_bit_extract, {value, exp_num(high), exp_num(low)});
}

struct PathBuilder {
    InstructionDecodingPath path{};
    std::map<size_t, uint32_t> slots{};  // operand index to value slot
    uint64_t words = 1;                  // instruction words before the first expression slot
};

uint32_t new_slot(PathBuilder& builder, const std::string& name, const ExpRef& expr) {
    auto slot = static_cast<uint32_t>(builder.words + builder.path.exprs.size());
    builder.path.exprs.push_back({name, expr});
    return slot;
}

// Instruction bits [low, high), at most 64 of them, moved down to bit 0. A
// one-word instruction reads $output; wider ones read their word slots, most
// significant word first, so that no extraction spans two words.
ExpRef instruction_bits(const PathBuilder& builder, uint64_t low, uint64_t high) {
    if (builder.words == 1) return extract(exp_output(), high - 1, low);
    auto slot_of = [&](uint64_t position) {
        return exp_var(static_cast<uint32_t>(builder.words - 1 - position / WORD_BITS));
    };
    if (low / WORD_BITS == (high - 1) / WORD_BITS) {
        return extract(slot_of(low), (high - 1) % WORD_BITS, low % WORD_BITS);
    }
    uint64_t lower_count = WORD_BITS - low % WORD_BITS;
    ExpRef lower = extract(slot_of(low), WORD_BITS - 1, low % WORD_BITS);
    ExpRef upper = extract(slot_of(high - 1), (high - 1) % WORD_BITS, 0);
    return exp_op(exp_op_or_bitwise, {lower, exp_op(exp_op_lsl, {upper, exp_num(lower_count)})});
}

// Operand values have 64 bits: what a range names above them is neither read nor checked.
bool clip_to_value_bits(BitRange& range) {
    if (range.value_low >= WORD_BITS) return false;
    if (range.value_high > WORD_BITS) {
        range.high -= range.value_high - WORD_BITS;
        range.value_high = WORD_BITS;
    }
    return true;
}

Assertion sign_check(const PathBuilder& builder, uint32_t slot, BitRange range) {
    clip_to_value_bits(range);
    ExpRef encoded = instruction_bits(builder, range.low, range.high);
    ExpRef expected = extract(exp_var(slot), range.value_high - 1, range.value_low);
    return {exp_op(exp_op_eq, {encoded, expected}), translate(TEXT_SIGN_BITS)};
}

Assertion repeat_check(uint32_t slot, const BitRange& range, const ExpRef& encoded) {
    ExpRef decoded = extract(exp_var(slot), range.value_high - 1, range.value_low);
    return {exp_op(exp_op_eq, {decoded, encoded}), translate(TEXT_REPEAT_BITS)};
}

// A signed operand reads its bits up to the sign bit; the bits above it must
// be copies of the sign.
void narrow_to_sign(PathBuilder& builder, uint32_t slot, uint64_t sign_width, BitRange& range) {
    if (range.value_low > sign_width - 1) {
        range.value_high = range.value_high + sign_width - range.value_low - 1;
        range.value_low = sign_width - 1;
    }
    if (range.value_high > sign_width) {
        builder.path.asserts.push_back(sign_check(builder, slot, range));
        range.value_high = sign_width;
        range.high = range.low + sign_width - range.value_low;
    }
}

// The operand's value being assembled from its ranges. The parts are ORed in
// one node: an operand of thousands of letters must not nest that deep.
struct OperandDecoding {
    uint32_t slot = 0;
    uint64_t sign_width = 0;  // 0: unsigned
    std::vector<ExpRef> parts{};
    uint64_t decoded = 0;  // value bits supplied so far
};

void add_range(PathBuilder& builder, OperandDecoding& operand, BitRange range) {
    if (operand.sign_width > 0) {
        narrow_to_sign(builder, operand.slot, operand.sign_width, range);
    } else if (!clip_to_value_bits(range)) {
        return;
    }
    ExpRef encoded = instruction_bits(builder, range.low, range.high);
    ExpRef contribution = exp_op(exp_op_lsl, {encoded, exp_num(range.value_low)});
    uint64_t supplied = value_mask(range.value_low, range.value_high);
    uint64_t overlap = operand.decoded & supplied;
    if (overlap != 0) {
        contribution = exp_op(exp_op_and_bitwise, {contribution, exp_num(~overlap)});
        builder.path.asserts.push_back(repeat_check(operand.slot, range, encoded));
    }
    operand.parts.push_back(contribution);
    operand.decoded |= supplied;
}

const FieldType* find_type(const FieldTypes& field_types, FieldKind kind) {
    auto found = field_types.find(kind);
    return found == field_types.end() ? nullptr : &found->second;
}

// The first value of the first kind, when that kind is a field type of the instruction set.
uint64_t base_value(const std::vector<FieldKind>& options, const FieldTypes& field_types) {
    if (options.empty() || !is_variable(options.front())) return 0;
    const FieldType* type = find_type(field_types, options.front());
    return type != nullptr && !type->values.empty() ? type->values.front().value : 0;
}

bool is_generic_immediate(const std::vector<FieldKind>& options) {
    return !options.empty() &&
           std::all_of(options.begin(), options.end(), [](FieldKind kind) { return kind == fk_imm_0; });
}

// The bits that are one and the same in every value the options allow.
uint64_t constant_bits(const std::vector<FieldKind>& options, const FieldTypes& field_types, uint64_t base) {
    uint64_t all_ones = base;
    uint64_t any_ones = base;
    for (FieldKind kind : options) {
        if (is_variable(kind)) {
            const FieldType* type = find_type(field_types, kind);
            if (type == nullptr) continue;
            for (const FieldValue& value : type->values) {
                all_ones &= value.value;
                any_ones |= value.value;
            }
            continue;
        }
        all_ones = 0;
        if (kind == fk_label) any_ones = ALL_BITS;
        if (kind > fk_imm_0) any_ones |= low_mask(static_cast<uint64_t>(immediate_width(kind)));
    }
    // The generic immediate takes any 64-bit value.
    if (is_generic_immediate(options)) any_ones = ALL_BITS;
    return all_ones ^ ~any_ones;
}

// Encoded bits that every allowed value fixes must have that value; constant
// bits that the pattern leaves out come from the base value.
ExpRef settle_fixed_bits(PathBuilder& builder, const OperandDecoding& operand, ExpRef value, const std::string& name,
                         const std::vector<FieldKind>& options, const FieldTypes& field_types) {
    uint64_t base = base_value(options, field_types);
    uint64_t same = constant_bits(options, field_types, base);
    uint64_t fixed = operand.decoded & same;
    if (fixed != 0) {
        ExpRef masked = exp_op(exp_op_and_bitwise, {exp_var(operand.slot), exp_num(fixed)});
        builder.path.asserts.push_back(
            {exp_op(exp_op_eq, {masked, exp_num(base & fixed)}), translate(TEXT_FIXED_BITS, {{"operand", name}})});
    }
    if (same == fixed) return value;
    return exp_op(exp_op_or_bitwise, {value, exp_num((same ^ fixed) & base)});
}

void decode_operand(PathBuilder& builder, size_t index, const OperandType& operand,
                    const std::vector<FieldKind>& options, const std::vector<BitRange>& ranges,
                    const FieldTypes& field_types) {
    OperandDecoding decoding;
    if (!options.empty() && is_signed_immediate(options.front())) {
        decoding.sign_width = static_cast<uint64_t>(immediate_width(options.front()));
    }
    decoding.parts.push_back(exp_num(0));
    decoding.slot = new_slot(builder, operand.variable_name, decoding.parts.front());
    builder.slots[index] = decoding.slot;
    for (const BitRange& range : ranges) add_range(builder, decoding, range);
    ExpRef value = exp_op(exp_op_or_bitwise, decoding.parts);
    if (decoding.sign_width > 0) {
        ExpRef shift = exp_num(WORD_BITS - decoding.sign_width);
        value = exp_op(exp_op_asr, {exp_op(exp_op_lsl, {value, shift}), shift});
    } else {
        value = settle_fixed_bits(builder, decoding, value, operand.variable_name, options, field_types);
    }
    builder.path.exprs[decoding.slot - builder.words].expr = value;
}

// An operand that the pattern leaves out decodes as its first field value, or 0.
uint64_t default_value(const std::vector<FieldKind>& options, const FieldTypes& field_types) {
    for (FieldKind kind : options) {
        if (!is_variable(kind)) return 0;
        const FieldType* type = find_type(field_types, kind);
        if (type != nullptr && !type->values.empty()) return type->values.front().value;
    }
    return 0;
}

}  // namespace

InstructionDecodingPath build_decoding_path(const Candidate& candidate,
                                            const std::vector<std::vector<BitRange>>& ranges,
                                            const InstructionDebranched& instruction, const FieldTypes& field_types,
                                            uint32_t bit_length) {
    PathBuilder builder;
    builder.words = (uint64_t{bit_length} + WORD_BITS - 1) / WORD_BITS;
    const std::vector<OperandType>& operands = instruction.operands;
    for (size_t k = 0; k < operands.size() && k < ranges.size(); ++k) {
        if (operands[k].kind != otk_normal || ranges[k].empty()) continue;
        KV_CHECK(k < candidate.size(), "a candidate lists every normal operand");
        decode_operand(builder, k, operands[k], candidate[k], ranges[k], field_types);
    }
    for (size_t k = 0; k < operands.size(); ++k) {
        if (operands[k].kind != otk_normal) continue;
        KV_CHECK(k < candidate.size(), "a candidate lists every normal operand");
        auto found = builder.slots.find(k);
        uint32_t slot = found != builder.slots.end() ? found->second
                                                     : new_slot(builder, operands[k].variable_name,
                                                                exp_num(default_value(candidate[k], field_types)));
        builder.path.operands.push_back({candidate[k], slot});
    }
    return builder.path;
}

}  // namespace korvella
