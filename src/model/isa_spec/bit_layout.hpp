// bit_layout: lays a matched instruction out over its bit pattern: which bits
// are fixed, which bits carry which slice of which operand, how wide the
// instruction is, and which operands and asserts the encoder evaluates. The
// encodings of its matched pattern operands are folded in as virtual
// operands. Serves the instruction of a line and the body of a pattern alike;
// only the former must be a non-zero number of bytes wide. Reads a pattern
// text that the instruction-set reader has already checked; keeps nothing between calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/asm_types.hpp"
#include "model/isa_spec/bit_pattern.hpp"
#include "model/isa_spec/isa_read.hpp"

namespace korvella {

// The widest instruction the assembler builds; nested patterns could
// otherwise multiply a width without bound.
inline constexpr uint32_t MAX_INSTRUCTION_BITS = uint32_t{1} << 20;

// On success values becomes the combined list: the patterns' values first,
// in substitution order, then the instruction's own. substitutions must be
// in ascending operand order; their records are rewritten either way.
IsaRead<InstructionBits> get_bit_pattern(const std::string& bit_pattern, const IsaSpec& spec,
                                         const InstructionDebranched& instruction, std::vector<OperandValue>& values,
                                         std::vector<PatternSubstitution>& substitutions, BitPatternUse use);

}  // namespace korvella
