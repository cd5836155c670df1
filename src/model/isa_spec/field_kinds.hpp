// field_kinds: what the FieldKind and BitFieldKind bytes mean: which values an
// immediate kind holds, which kinds a constant may stand in for, the tightest
// kind of a number, the text of a decoded value and the name of a kind in
// messages. Pure functions; only the kind's name reads the active language.
#pragma once

#include <cstdint>
#include <string>

#include "model/isa_spec/isa_types.hpp"

namespace korvella {

// Field kinds.
bool is_variable(FieldKind kind);            // one of the instruction set's own field types
bool is_unsigned_immediate(FieldKind kind);  // fk_imm_0 included
bool is_signed_immediate(FieldKind kind);
int immediate_width(FieldKind kind);  // 0 for fk_imm_0; immediates only
bool in_range(uint64_t value, FieldKind kind);
// The assembler's and disassembler's form: fk_imm_0 and fk_uimm_64 take every
// value; as_unsigned reads a signed kind of width n as the range 0 to 2^n - 1.
bool in_range(uint64_t value, FieldKind kind, bool as_unsigned);
bool is_extendable_to(FieldKind from, FieldKind to);
FieldKind get_tighest_uimm(uint64_t value);
FieldKind get_tighest_simm(int64_t value);
// Decimal, signed for the signed kinds; empty for labels and user field types.
std::string to_string(uint64_t value, FieldKind kind);
std::string to_text(FieldKind kind);

// Bit-field kinds.
bool is_variable(BitFieldKind kind);  // names an operand
BitFieldKind to_bit_field_kind(size_t operand_index);
uint8_t to_variable_index(BitFieldKind kind);

}  // namespace korvella
