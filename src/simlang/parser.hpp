// parser: turns the tokens of a whole program into its syntax tree. Knows the grammar only:
// names, types and meanings are the checker's. Throws CompileError at the first mistake.
#pragma once

#include <string_view>

#include "syntax.hpp"

namespace simlang {

// Deeper nesting than this is refused, so that no later walk of the tree can exhaust the stack.
constexpr int MAX_NESTING = 200;

SyntaxTree parse_program(std::string_view text);

// True for the names of the built-in types (Int, Bool, U8, S16 ...).
bool is_builtin_type_name(std::string_view name);

}  // namespace simlang
