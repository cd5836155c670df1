// checker: resolves names, overloads and types of a parsed program and lowers it to the checked
// program (ir) that the C emitter spells out. Decides `in_scope` and `#if` at compile time.
// Throws CompileError at the first mistake.
#pragma once

#include "ir.hpp"
#include "syntax.hpp"

namespace simlang {

// Long blocks are checked in slices on several threads; the program is the same, table for table.
Program check_program(const SyntaxTree& tree);
// The same; the program takes the tree's names and strings, which the tree is left without, and a large program's
// expressions go back as below.
Program check_program(SyntaxTree&& tree);
// Checks blocks of `min_statements` statements or more in slices on up to `threads` threads. The rows a thread
// checked give their memory back as soon as they are moved where the program's values take more than
// `discard_min_bytes` (by default, where they outgrow the kept blocks of large_lists.hpp).
Program check_program_in_slices(const SyntaxTree& tree, unsigned threads, int min_statements,
                                size_t discard_min_bytes = KEPT_BLOCKS_MAX_BYTES);
// The same; the program takes the tree's names and strings, and where the threads' rows go back, so do the tree's
// expressions of the slices moved, which the tree reads as zero after.
Program check_program_in_slices(SyntaxTree&& tree, unsigned threads, int min_statements,
                                size_t discard_min_bytes = KEPT_BLOCKS_MAX_BYTES);

}  // namespace simlang
