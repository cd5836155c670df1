// Benchmarks of libsimlang, loaded with dlopen as the simulation host loads it: compiling a
// generated simulation program of 50,000 lines, and running a tight arithmetic loop against
// the same loop in C built with gcc -O2.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "simlang.h"
#include "simlang_program_text.hpp"

// The definition is compiled as C, so C linkage is needed here for the linker to find the
// unmangled name.
extern "C" uint64_t simlang_reference_loop(int64_t n);

namespace {

constexpr int LINES_WANTED = 50000;
constexpr int64_t LOOP_COUNT = 10000000;

int64_t clock_now(void*) { return 0; }
void sleep_none(void*, int64_t) {}
// The clock is fixed at 0 and sleeping returns at once, so neither can add waiting time to a
// measurement.
SimlangRuntime RUNTIME{0, nullptr, clock_now, sleep_none, nullptr, 0, nullptr, nullptr};

SimlangCompileFn load_compile() {
    // The static initialiser runs once, so a failed load is remembered as null and callers test
    // for that. The handle is never closed, because the returned pointer leads into the library.
    static SimlangCompileFn compile = [] {
        void* handle = dlopen(SIMLANG_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        return handle ? reinterpret_cast<SimlangCompileFn>(dlsym(handle, "compile")) : nullptr;
    }();
    return compile;
}

int count_lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

std::string generated_program(int lines) {
    simlang_bench::ProgramSpec spec;
    spec.areas = {4096, 8192, 12288, 16384, 20480, 24576, 28672, 32768, 36864, 40960, 45056};
    spec.cycle_past_fail = 100;
    spec.level_source = "def check_output(c: Int, i: Input, o: Output) TestResult { return pass }\n";
    // Regenerates the whole text with one more group until it is long enough. That repeated work
    // stays outside the timed loop.
    for (spec.groups = 1;; ++spec.groups) {
        std::string text = simlang_bench::generate_program_text(spec);
        if (count_lines(text) >= lines) return text;
    }
}

void BM_CompileGeneratedProgram(benchmark::State& state) {
    SimlangCompileFn compile = load_compile();
    if (!compile) return state.SkipWithError("could not load libsimlang.so");
    std::string text = generated_program(LINES_WANTED);
    for (auto _ : state) {
        // Zeroed on each turn, so a field that compile leaves alone is freed as null, which does
        // nothing.
        SimlangOutput out{};
        int status = compile(text.data(), text.size(), 0, &RUNTIME, &out);
        if (status != 0) state.SkipWithError(out.error);
        std::free(out.machine_code);
        std::free(out.segments);
        std::free(out.error);
    }
    state.counters["lines"] = count_lines(text);
}
BENCHMARK(BM_CompileGeneratedProgram)->Unit(benchmark::kMillisecond);

struct Loop {
    uint8_t* code = nullptr;
    size_t size = 0;
    uint32_t entry = 0;
};

uint64_t loop_result = 0;
// The generated program loads the count from this variable's address, so the number itself does
// not appear in its source.
int64_t loop_count = LOOP_COUNT;

Loop compile_loop() {
    // The addresses of the two globals are written into the source as decimal numbers, so the
    // compiled code is valid in this process only.
    std::string text = "const #N = Ptr " + std::to_string(reinterpret_cast<uintptr_t>(&loop_count)) +
                       "\nconst #OUT = Ptr " + std::to_string(reinterpret_cast<uintptr_t>(&loop_result)) + R"(
def work(n: Int) U64 {
    var a = U64 1
    var b = U64 2
    var c = U64 3
    var d = U64 4
    var i = 0
    while i < n {
        a = a * 6364136223846793005 + U64 i
        b ^= a >> 29
        c += U64 (U8 (b + U64 i))
        d = (d << 3) | (c >> 61)
        i += 1
    }
    return a ^ b ^ c ^ d
}
store(#OUT, work(load(<Int>, #N)))
)";
    SimlangOutput out{};
    Loop loop;
    // The compile pointer is not tested here, so callers must have checked load_compile first. On
    // failure the returned Loop has a null code pointer.
    if (load_compile()(text.data(), text.size(), 0, &RUNTIME, &out) != 0) {
        std::free(out.error);
        return loop;
    }
    void* at = mmap(nullptr, out.machine_code_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::memcpy(at, out.machine_code, out.machine_code_size);
    // The pages are writable for the copy and executable afterwards, never both at once.
    mprotect(at, out.machine_code_size, PROT_READ | PROT_EXEC);
    loop = {static_cast<uint8_t*>(at), out.machine_code_size, out.entry};
    std::free(out.machine_code);
    std::free(out.segments);
    std::free(out.error);
    return loop;
}

void BM_TightLoopSimlang(benchmark::State& state) {
    if (!load_compile()) return state.SkipWithError("could not load libsimlang.so");
    Loop loop = compile_loop();
    if (!loop.code) return state.SkipWithError("the loop did not compile");
    auto entry = reinterpret_cast<void (*)()>(loop.code + loop.entry);
    for (auto _ : state) entry();
    // Compared after the timed loop, so the check costs nothing in the result, yet a wrong sum
    // voids the benchmark.
    if (loop_result != simlang_reference_loop(LOOP_COUNT)) state.SkipWithError("the results differ");
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT);
    munmap(loop.code, loop.size);
}
BENCHMARK(BM_TightLoopSimlang)->Unit(benchmark::kMillisecond);

void BM_TightLoopGccO2(benchmark::State& state) {
    // Without DoNotOptimize the compiler could treat the unused result as dead.
    for (auto _ : state) benchmark::DoNotOptimize(simlang_reference_loop(loop_count));
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT);
}
BENCHMARK(BM_TightLoopGccO2)->Unit(benchmark::kMillisecond);

}  // namespace
