// instruction_match: matches assembly text against one instruction: first the
// cheap test of its fixed text, then the operand walk. The line form returns
// the walk's readings for the assembler passes to lay out; the pattern form,
// used by the walk for pattern operands, lays out every match of a pattern
// body at once and keeps only the best error.
#pragma once

#include <vector>

#include "model/isa_spec/asm_types.hpp"
#include "model/isa_spec/operand_walk.hpp"

namespace korvella {

// A whole line; each reading's substitutions run in operand order.
std::vector<InstIncompleteParseResult> parse_instruction(StreamSlice& s, const InstructionUnbranched& instruction,
                                                         MatchContext& ctx);
// A pattern body at the stream's position; the rest of the line may follow.
std::vector<InstParseResult> parse_instruction(StreamSlice& s, const InstructionDebranched& pattern_instruction,
                                               MatchContext& ctx);

}  // namespace korvella
