// assembler: assembles a program text, with the files it includes, against
// an instruction set into machine code, line information, per-line
// descriptions, errors and the tokens that colour the editor. One pass over
// the text, depth first through includes; errors are recorded and the pass
// goes on. Runs on the build worker; keeps nothing between runs.
#pragma once

#include <string>

#include "model/isa_spec/asm_types.hpp"

namespace korvella {

// base_path: the program folder; path: the program's path relative to it;
// source: the program's text, which is not read from disk.
AssemblyResult assemble(const std::string& base_path, const std::string& path, const IsaSpec& spec,
                        const std::string& source);

}  // namespace korvella
