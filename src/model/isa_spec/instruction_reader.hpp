// instruction_reader: reads one whole instruction definition (syntax line,
// virtual operands, asserts, when branches, plain bit pattern, description)
// of an instruction-set text, and, at assembly time, the body of a pattern with its
// arguments put in, which is an instruction with exactly one bit pattern.
#pragma once

#include <cstdint>

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

inline constexpr size_t MAX_INSTRUCTION_OPERANDS = 65535;

// The stream stands at the definition's first character. Decoders of its
// branches are appended to the instruction set's list and get its description.
IsaRead<InstructionUnbranched> get_instruction(StreamSlice& s, IsaSpec& spec);
// A pattern body may invoke only patterns before pattern_index and leaves the
// instruction set as it is; nothing but blank lines may follow its bit pattern.
IsaRead<InstructionDebranched> get_instruction(StreamSlice& s, const IsaSpec& spec, uint8_t pattern_index);

}  // namespace korvella
