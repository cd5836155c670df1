// asserts: reads the "assert(condition, 'message')" lines of an instruction
// definition. Each condition must hold for an encoding of the instruction; a
// line that is no assert line is left to the readers that follow.
#pragma once

#include <string>
#include <vector>

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Appends to the instruction's asserts; variable_names resolves operand names.
IsaRead<> get_asserts(StreamSlice& s, InstructionUnbranched& instruction,
                      const std::vector<std::string>& variable_names);
IsaRead<> get_asserts(StreamSlice& s, InstructionDebranched& instruction,
                      const std::vector<std::string>& variable_names);

}  // namespace korvella
