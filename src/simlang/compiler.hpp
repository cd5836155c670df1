// compiler: the whole compile of one program text, step by step: parse, check, emit C, compile
// it with libtcc and check that the code can move; or, for the optimizing tier, the same program
// compiled with libgccjit instead of written as C. Every failure comes back as one line,
// "Line N: message"; nothing is thrown to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ir.hpp"
#include "jit_emitter.hpp"
#include "simlang.h"

namespace simlang {

struct CompileOutcome {
    std::vector<uint8_t> code{};
    uint32_t entry = 0;
    uint64_t stack_bytes = 0;          // what a call of the entry needs (simlang.h)
    std::vector<uint32_t> segments{};  // offsets of the segments in `code` (simlang.h)
    uint64_t layout = 0;
    bool cancelled = false;  // the optimizing compile was asked to give up
    std::string error{};     // empty on success
};

// Wall time of each step of one compile, for the build benchmark.
struct CompilePhases {
    double parse_seconds = 0;      // reading the text into its syntax tree
    double check_seconds = 0;      // names and types: the checked program
    double outline_seconds = 0;    // large functions cut into segments
    double emit_seconds = 0;       // writing it as C
    double c_compile_seconds = 0;  // libtcc (or libgccjit): the program to an object
    double link_seconds = 0;       // measuring the stack, the link and the check that its code moves
    // The most memory the process held resident in each (native/resident_peak.hpp: asking for the phases starts the
    // process's peak again at each of them).
    size_t parse_peak_bytes = 0;
    size_t check_peak_bytes = 0;
    size_t outline_peak_bytes = 0;
    size_t emit_peak_bytes = 0;
    size_t c_compile_peak_bytes = 0;
    size_t link_peak_bytes = 0;
};

// `whole`: SIMLANG_COMPILE_WHOLE (simlang.h).
CompileOutcome compile_program(std::string_view source, const SimlangRuntime* runtime, CompilePhases* phases = nullptr,
                               bool whole = false);
// The optimizing tier (simlang.h: compile_optimized): segments cut into chunks, libgccjit at -O2.
// `*cancel` nonzero gives up between steps.
CompileOutcome compile_program_optimized(std::string_view source, const SimlangRuntime* runtime,
                                         const volatile uint64_t* cancel, CompilePhases* phases = nullptr);

// The same in two steps, so that one reading of a large text serves the back ends of all its parts
// (simlang.h: compile_optimized_parts): the checked program with its segments and their chunks moved out,
// then the code of one part of its segments (the others' offsets SIMLANG_NO_SEGMENT).
struct OptimizingFrontEnd {
    Program program{};
    uint64_t layout = 0;
    std::string error{};  // the text's compile error; every part then fails with it
};
OptimizingFrontEnd optimizing_front_end(std::string_view source, CompilePhases* phases = nullptr);
CompileOutcome compile_optimized_part(const OptimizingFrontEnd& front, const SimlangRuntime* runtime,
                                      const volatile uint64_t* cancel, SegmentPart part,
                                      CompilePhases* phases = nullptr);

}  // namespace simlang
