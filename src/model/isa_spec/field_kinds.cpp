/*
 * Classifies field kinds and derives widths and ranges by comparing and subtracting their
 * enumeration values. This rests on the enumeration's order: the instruction set's own types lie
 * below the immediates, which run by width from fk_imm_0 to fk_uimm_64 and then through the signed
 * kinds. Inserting or moving a value there changes the results here.
 */
#include "model/isa_spec/field_kinds.hpp"

#include "model/core/errors.hpp"
#include "model/core/translations.hpp"
#include "model/isa_spec/expression_eval.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_LABEL_KIND{3133717885987456433, "label"};
const TranslatableText TEXT_UNSIGNED_KIND{3133774639900282369, "unsigned {n}-bit immediate"};
const TranslatableText TEXT_SIGNED_KIND{3133718299156828551, "signed {n}-bit immediate"};
const TranslatableText TEXT_VARIABLE_KIND{3133712246885387560, "variable {name}"};

constexpr uint8_t UIMM_BASE = 0x80;
constexpr uint8_t SIMM_BASE = 0xC0;

}  // namespace

bool is_variable(FieldKind kind) { return kind <= fk_var_125; }

bool is_unsigned_immediate(FieldKind kind) { return kind >= fk_imm_0 && kind <= fk_uimm_64; }

bool is_signed_immediate(FieldKind kind) { return kind >= fk_simm_1; }

int immediate_width(FieldKind kind) {
    KV_CHECK(kind >= fk_imm_0, "only immediates have a width");
    return is_signed_immediate(kind) ? kind - fk_uimm_64 : kind - fk_imm_0;
}

bool in_range(uint64_t value, FieldKind kind) {
    if (kind < fk_imm_0) return false;
    if (kind == fk_imm_0) return value == 0;
    // Shifting by one less than the width keeps the count at 63 for 64-bit kinds, where a shift by
    // 64 would be undefined. For unsigned width 3, 7 >> 2 is 1 and passes, 8 >> 2 is 2 and fails.
    int shift = immediate_width(kind) - 1;
    if (is_unsigned_immediate(kind)) return (value >> shift) <= 1;
    // The shift copies the sign bit. For signed width 3, 3 >> 2 is 0 and -4 >> 2 is -1, so both
    // fit; 4 >> 2 is 1 and does not.
    int64_t high = static_cast<int64_t>(value) >> shift;
    return high == 0 || high == -1;
}

bool in_range(uint64_t value, FieldKind kind, bool as_unsigned) {
    if (kind < fk_imm_0) return false;
    if (kind == fk_imm_0) return true;
    int width = immediate_width(kind);
    // The width test comes first, so the shift is never by 64. With as_unsigned a signed kind of
    // width 3 takes 7; without it the limit is 3.
    if (is_unsigned_immediate(kind) || as_unsigned) return width >= 64 || (value >> width) == 0;
    int64_t high = static_cast<int64_t>(value) >> (width - 1);
    return high == 0 || high == -1;
}

bool is_extendable_to(FieldKind from, FieldKind to) {
    if (from == fk_imm_0) return to >= fk_imm_0;
    if (from == fk_uimm_64) return to == fk_uimm_64;
    if (is_unsigned_immediate(from)) {
        // A signed target must be at least one bit wider: unsigned width 3 reaches 7, which needs
        // signed width 4, from -8 to 7.
        return (from <= to && to <= fk_uimm_64) || to >= from + (fk_simm_1 - fk_uimm_1) + 1;
    }
    if (is_signed_immediate(from)) return to >= from;
    return false;
}

FieldKind get_tighest_uimm(uint64_t value) {
    if (value == 0) return fk_imm_0;
    return static_cast<FieldKind>(UIMM_BASE | log2(value));
}

// A positive value needs one bit more than its unsigned width, for the sign.
FieldKind get_tighest_simm(int64_t value) {
    auto word = static_cast<uint64_t>(value);
    // Both values leave early, because the logarithm below would be taken of 0.
    if (value == 0 || value == -1) return fk_simm_1;
    // The complement makes a negative value comparable to a positive one: -6 becomes 5, so both
    // get the same kind, of width 4.
    if (value < 0) return static_cast<FieldKind>(SIMM_BASE | (log2(~word) + 1));
    return static_cast<FieldKind>(SIMM_BASE | (log2(word) + 1));
}

std::string to_string(uint64_t value, FieldKind kind) {
    if (kind < fk_imm_0) return "";
    if (is_signed_immediate(kind)) return std::to_string(static_cast<int64_t>(value));
    return std::to_string(value);
}

std::string to_text(FieldKind kind) {
    // Labels go first, since whatever passes the next test as well is taken for an immediate.
    if (kind == fk_label) return translate(to_raw(TEXT_LABEL_KIND));
    if (is_variable(kind)) return translate(to_raw(TEXT_VARIABLE_KIND), {{"name", std::to_string(kind)}});
    const TranslatableText& text = is_signed_immediate(kind) ? TEXT_SIGNED_KIND : TEXT_UNSIGNED_KIND;
    return translate(to_raw(text), {{"n", std::to_string(immediate_width(kind))}});
}

bool is_variable(BitFieldKind kind) { return kind <= bfk_var_251; }

BitFieldKind to_bit_field_kind(size_t operand_index) {
    // Tested as size_t, before the cast could cut a large index down to a small one.
    KV_CHECK(operand_index < MAX_BIT_PATTERN_OPERANDS, "no bit-field kind for this operand");
    return static_cast<BitFieldKind>(operand_index);
}

uint8_t to_variable_index(BitFieldKind kind) {
    KV_CHECK(is_variable(kind), "not an operand's bit");
    return kind;
}

}  // namespace korvella
