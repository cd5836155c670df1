// parser: turns the tokens of a whole program into its syntax tree. Knows the grammar only:
// names, types and meanings are the checker's. Throws CompileError at the first mistake.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "syntax.hpp"

namespace simlang {

// Deeper nesting than this is refused, so that no later walk of the tree can exhaust the stack.
constexpr int MAX_NESTING = 200;

// Large texts are read in slices on several threads; the tree is the same, table for table.
SyntaxTree parse_program(std::string_view text);

// Runs of fewer tokens than this are left to the main thread.
constexpr size_t RUN_MIN_TOKENS = 256;

// Reads the text in slices cut at the given offsets, each just after a line break, in order; with no cuts
// (or cuts that are not so), on this thread alone. The tree, or the error, is the one-thread parse's.
// `statements_ahead`, when given, counts the statements (at any depth) the main thread took from the slices' threads.
// Where the tokens take more than `give_back_min_bytes` (by default, where they outgrow the kept blocks of
// large_lists.hpp), the runs' tokens and rows give their memory back as soon as they have been read.
SyntaxTree parse_program_in_slices(std::string_view text, const std::vector<size_t>& cuts,
                                   size_t min_run_tokens = RUN_MIN_TOKENS, size_t* statements_ahead = nullptr,
                                   size_t give_back_min_bytes = KEPT_BLOCKS_MAX_BYTES);

// True for the names of the built-in types (Int, Bool, U8, S16 ...).
bool is_builtin_type_name(std::string_view name);

}  // namespace simlang
