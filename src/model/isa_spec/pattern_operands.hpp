// pattern_operands: turns the encoding of a matched pattern into operands of
// the instruction that invokes it: the pattern's own operands renamed under
// the pattern operand's name and moved to their places in the enclosing
// operand list, and one virtual operand per 64-bit word that rebuilds the
// word from them. Results may share expression nodes with their inputs.
#pragma once

#include <cstdint>
#include <string>

#include "model/isa_spec/asm_types.hpp"

namespace korvella {

// ORs one run, whose highest bit lands at word position p, into a word's
// expression. Value bits above 63 do not exist and contribute nothing.
ExpRef or_bit_field(const ExpRef& word, BitFieldKind id, uint32_t p, uint32_t top, uint32_t bottom);
// Every operand reference by index moves up by offset; bit joins included.
ExpRef offset_all_refs(const ExpRef& expression, uint32_t offset);
void offset_all_refs(InstructionBits& bits, uint32_t offset);
// Renames E's operands "name/old", appends its word operands (most
// significant first, each named name) and re-bases it to offset. Its
// bit_length becomes the width of the most significant word, 0 without bits.
void into_virtual_operands(InstructionBits& bits, const std::string& name, uint32_t offset);

}  // namespace korvella
