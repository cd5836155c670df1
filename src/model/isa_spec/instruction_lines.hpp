// instruction_lines: the main pass's instruction line: every instruction of
// the instruction set is tried in order, each match expanded into its branches, laid
// out, its labels resolved (or estimated by the look-ahead), encoded and
// written; the line reports one error, the best ranked, when nothing is
// written. Instructions written from estimates are kept pending and written
// again in place once their labels are declared in their own file.
#pragma once

#include <string>

#include "model/isa_spec/asm_state.hpp"

namespace korvella {

// Always handles the statement.
void handle_instruction_line(AssemblyState& state, SourceFile& file);
// After `name` was declared in file (or, with an empty name, labels passed to
// it from an included file): the file's pending instructions whose labels are
// now all known are written again.
void resolve_pending_instructions(AssemblyState& state, SourceFile& file, const std::string& name);
// When file ends: what still waits is written if it can be, otherwise
// reported at its own line.
void finish_pending_instructions(AssemblyState& state, SourceFile& file);

}  // namespace korvella
