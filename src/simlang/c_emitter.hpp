// c_emitter: spells a checked program out as C for libtcc. Integers live in 64-bit C values,
// normalised to their width after every operation; the program's variables live on the stack of
// the thread that calls the entry (globals in one record there), so the code needs no writable
// static storage. Recursive functions and the entry check the stack against a table that the
// compiler fills once it has measured the code.
#pragma once

#include <string>
#include <vector>

#include "ir.hpp"
#include "simlang.h"
#include "stack_use.hpp"

namespace simlang {

struct CProgram {
    std::string text{};
    // Source line of each C line (index 0 is C line 1), for messages about the C.
    std::vector<int> source_lines{};
    StackTable stack_table{};                      // the functions whose needs the compiler writes into the table
    std::vector<std::string> segment_functions{};  // the C names of the segments, in table order
    // Where the prototypes of the program's functions begin, where their definitions begin (each starts a
    // line with "static ") and where the entry's begin, so that the text can be compiled in parts.
    size_t prototypes_at = 0;
    size_t definitions_at = 0;
    size_t entry_at = 0;
};

// The entry point the host calls: void sl_entry(void).
constexpr const char* C_ENTRY_NAME = "sl_entry";

// A circuit's code runs straight through once a cycle. Where it is larger than the caches, the processor fetched
// it from memory a line after the other, its own prefetch not far enough ahead. A program of
// CODE_PREFETCH_MIN_STATEMENTS or more (some 125,000 components), on either tier, asks for its code 16 KiB on
// about a line of code apart: the fast tier's after every CODE_PREFETCH_EVERY statements of a block, the
// optimizing tier's by its code's bytes (jit_emitter.cpp). A smaller one's code stays in the caches, where the
// prefetches only cost.
constexpr size_t CODE_PREFETCH_MIN_STATEMENTS = 500'000;
constexpr int CODE_PREFETCH_EVERY = 2;
// Whether the program's code is prefetched: SIMLANG_CODE_PREFETCH_STATEMENTS, where it holds a number, sets
// the bound in place of CODE_PREFETCH_MIN_STATEMENTS.
bool prefetches_code(const Program& program);

// On several threads for a large program: the text is the same however many write it.
CProgram emit_c(const Program& program, const SimlangRuntime* runtime);
// With `threads` threads (1: all in one pass on this one), the bodies of functions cut into runs of at least
// `min_run` top-level statements.
CProgram emit_c_in_runs(const Program& program, const SimlangRuntime* runtime, unsigned threads, int min_run);

}  // namespace simlang
