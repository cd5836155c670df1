// syntax_line: reads the first line of an instruction definition (or of a
// pattern body): its fixed text and spacing as syntax chunks, one operand per
// "%name(field types)" or "%name[patterns]", and a range assertion for each
// operand with a size narrower than 64 bits. Also fills the operand-name list
// and the pattern-operand set that the rest of the definition reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

// pattern_operands gets bit i set for a pattern operand i, variable_names the
// name of every operand. A pattern operand drops the decoders; pattern_limit
// bounds the patterns it may invoke (255 in an instruction set, the own index in a pattern
// body). On success the stream stands after the line's LF.
IsaRead<> get_syntax(StreamSlice& s, InstructionUnbranched& instruction, OperandSet& pattern_operands,
                     std::vector<std::string>& variable_names, InstructionDecoders& decoders, const IsaSpec& spec,
                     uint8_t pattern_limit);
IsaRead<> get_syntax(StreamSlice& s, InstructionDebranched& instruction, OperandSet& pattern_operands,
                     std::vector<std::string>& variable_names, InstructionDecoders& decoders, const IsaSpec& spec,
                     uint8_t pattern_limit);

// Fixed text up to the next operand or line end; one space makes an optional
// blank, two or more a required one; tabs and CRs only split the text.
void add_string_syntax(StreamSlice& s, std::vector<Syntax>& syntax);

}  // namespace korvella
