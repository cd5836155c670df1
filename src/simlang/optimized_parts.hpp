// optimized_parts: the optimizing compile of a program in parts with one reading of its text (simlang.h:
// compile_optimized_parts). The front end (parse, check, segments and chunks) runs once, in this process; each
// part's back end then runs in a process forked from it, which reads the checked program where it lies rather
// than a copy, and whose end takes gcc's memory along: a part costs what its own segments cost, and the parts
// together what the program costs. The parts run one after the other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler.hpp"
#include "simlang.h"

namespace simlang {

// What the optimizer process writes for one part: a SimlangOptimizerAnswer, the machine code, the segment
// offsets and the error text (code and offsets only when the part ended well).
std::string optimizer_answer(const CompileOutcome& outcome);
bool write_answer(int fd, const CompileOutcome& outcome);

// Compiles the parts `first_part` to `parts` - 1 and writes their answers to `answer_fd` in turn; the
// returns of compile_optimized_parts.
int compile_parts_to(std::string_view source, const SimlangRuntime* runtime, uint32_t first_part, uint32_t parts,
                     int answer_fd);

}  // namespace simlang
