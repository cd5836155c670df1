// checker: resolves names, overloads and types of a parsed program and lowers it to the checked
// program (ir) that the C emitter spells out. Decides `in_scope` and `#if` at compile time.
// Throws CompileError at the first mistake.
#pragma once

#include "ir.hpp"
#include "syntax.hpp"

namespace simlang {

Program check_program(const SyntaxTree& tree);

}  // namespace simlang
