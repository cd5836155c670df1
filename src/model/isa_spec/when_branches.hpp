// when_branches: reads the "when condition: bit pattern" lines of an
// instruction, each an encoding chosen by the operand values, and appends
// every one as a branch through add_branch, which also makes its decoder.
#pragma once

#include <string>
#include <vector>

#include "model/isa_spec/expressions.hpp"
#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Stops, with the stream untouched, at the first line that does not begin with "when".
IsaRead<> get_ifs(StreamSlice& s, const OperandSet& pattern_operands, const FieldTypes& field_types,
                  InstructionUnbranched& instruction, InstructionDecoders& decoders,
                  const std::vector<std::string>& variable_names);

}  // namespace korvella
