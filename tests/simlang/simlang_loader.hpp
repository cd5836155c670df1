// simlang_loader: loads libsimlang.so with dlopen and resolves its one entry, as the simulation
// host does, and runs compiled programs in read-and-execute memory. Test helper.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "simlang.h"

namespace simlang_test {

struct LoadedCompiler {
    void* handle = nullptr;
    SimlangCompileFn compile = nullptr;
    SimlangCompileOptimizedFn compile_optimized = nullptr;
    std::string error{};  // "could not load: ..." or "could not import: compile"
};

// The back end a test compiles with: libtcc's fast one, or the optimizing one (libgccjit).
enum Tier : uint8_t { tier_fast, tier_optimized };

inline const char* tier_name(Tier tier) { return tier == tier_fast ? "fast" : "optimized"; }

LoadedCompiler load_compiler(const std::string& path);

// The compiler of this build, loaded once.
const LoadedCompiler& compiler();

struct CompiledProgram {
    uint8_t* code = nullptr;  // read-and-execute mapping
    size_t size = 0;
    uint32_t entry = 0;
    uint64_t stack_bytes = 0;  // what calling the entry takes
    std::vector<uint32_t> segments{};  // offsets of the segments in the code
    uint64_t layout = 0;
    std::string error{};
};

CompiledProgram compile_text(std::string_view text, const SimlangRuntime& runtime, Tier tier = tier_fast);
void run_program(const CompiledProgram& program);
void release_program(CompiledProgram& program);

// A runtime whose clock only moves when the program sleeps; records faults.
struct FakeHost {
    SimlangRuntime runtime{};
    int64_t now = 1000;
    int64_t slept = 0;
    std::vector<std::string> faults{};
};

void init_fake_host(FakeHost& host);

// Compiles and runs; returns the compile error, empty when it ran.
std::string compile_and_run(std::string_view text, FakeHost& host, Tier tier = tier_fast);

// The decimal address of a buffer, for writing into program text.
std::string address_text(const void* at);

}  // namespace simlang_test
