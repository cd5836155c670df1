// simlang_loader: the compiler library libsimlang.so, loaded once at start-up
// from the executable's folder, and the one call into it that turns a
// simulation program text into machine code. Compiles run one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simlang/simlang.h"

namespace korvella {

inline constexpr const char* COMPILER_LIBRARY_NAME = "libsimlang.so";
inline constexpr const char* COMPILER_ENTRY_NAME = "compile";

struct CompilerLibrary {
    void* handle = nullptr;
    SimlangCompileFn compile = nullptr;
    SimlangCompileOptimizedPartsFn compile_optimized_parts = nullptr;  // null: a library without the optimizing tier
    SimlangWarmUpFn warm_up = nullptr;                                 // null: a library without a warm-up
};

// An opened library, or the text that says why not ("could not load: ...\n").
struct CompilerLoad {
    CompilerLibrary library{};
    std::string failure{};
};

// What a compile gives back.
struct CompilerOutput {
    std::vector<uint8_t> machine_code{};  // position-independent
    uint32_t entry = 0;                   // byte offset of `void entry(void)` in machine_code
    uint64_t stack_bytes = 0;             // stack that calling the entry takes, measured by the compiler
    std::vector<uint32_t> segments{};     // byte offsets of the program's segments in machine_code
    uint64_t layout = 0;                  // equal for both compiles of one text (simlang.h)
    std::string error{};                  // "Line N: message"; empty on success
    bool cancelled = false;               // an optimizing compile gave up when asked to
};

// Loading.
CompilerLoad open_compiler_library(const std::string& path);
// Start-up: the library in the game's library folder (beside the executable in a build).
std::string compiler_library_path();
// Loads the process's compiler; on failure writes the text to standard error
// and ends the process with status 1. A second call does nothing.
void load_compiler(const std::string& path);
bool is_compiler_loaded();

// Ahead of a large compile: the library's threads started and `bytes_per_thread` of each one's heap faulted in
// (simlang.h: warm_up). Does nothing for a library without it; may run beside a compile.
void warm_up_compiler(size_t bytes_per_thread);

// Compiles for a runtime table that must stay in place while the code runs. The game's `option` is 0
// (simlang.h: compile).
CompilerOutput compile_simulation(std::string_view code, const SimlangRuntime& runtime, int64_t option = 0);
// The optimizing tier's compile of the same text, which may run beside compile_simulation. It runs in the
// optimizer process beside the library (SIMLANG_OPTIMIZER_NAME), so that `*cancel` turning nonzero ends it
// within a few milliseconds, and all its memory with it (`cancelled`). A library without the tier gives an
// error; so does a missing or failed optimizer process.
bool has_optimizing_tier();
// The optimizer process beside the library at `library_path`.
std::string optimizer_path(const std::string& library_path);

// A compile in `parts` parts (simlang.h: compile_optimized_parts), all in one optimizer process: an output per
// part in part order, fewer when one failed (the last then says why) or when the compile was cancelled (the
// last is `cancelled`); and the processor time of the process and of those it started.
struct OptimizedParts {
    std::vector<CompilerOutput> parts{};
    double cpu_seconds = 0;
};
OptimizedParts compile_simulation_optimized_parts(std::string_view code, const SimlangRuntime& runtime,
                                                  const uint64_t* cancel, uint32_t parts);
// The whole program as one part.
CompilerOutput compile_simulation_optimized(std::string_view code, const SimlangRuntime& runtime,
                                            const uint64_t* cancel);
// The outputs in an optimizer process's answers (`bytes`, all it wrote), up to `parts` of them; the last says
// why when the answers are cut short or malformed.
std::vector<CompilerOutput> read_optimizer_answers(const std::vector<uint8_t>& bytes, uint32_t parts);

}  // namespace korvella
