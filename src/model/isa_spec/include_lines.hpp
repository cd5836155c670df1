// include_lines: the main pass's include and constant lines, and the end of
// an included file, where its public labels and constants pass to the file
// that included it under its alias.
#pragma once

#include "model/isa_spec/asm_state.hpp"

namespace korvella {

// After "include"; true when the file was opened and is now the current one
// (the file reference is then no longer valid).
bool handle_include_line(AssemblyState& state, SourceFile& file);
// After "const".
void handle_const_line(AssemblyState& state, SourceFile& file, bool is_pub);
// The current file is finished and is not the top program.
void end_included_file(AssemblyState& state);

}  // namespace korvella
