// virtual_operands: reads the "%name = expression" lines after a syntax line.
// Each defines an operand computed from the operands before it; later lines
// use it by name like a syntax operand. A line that is no such definition is
// left to the readers that follow.
#pragma once

#include <string>
#include <vector>

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// Appends to the instruction's operands and to variable_names.
IsaRead<> get_virtuals(StreamSlice& s, InstructionUnbranched& instruction, std::vector<std::string>& variable_names);
IsaRead<> get_virtuals(StreamSlice& s, InstructionDebranched& instruction, std::vector<std::string>& variable_names);

}  // namespace korvella
