/*
 * Loads the compiler library, turns compile results into runnable mappings and gives programs a
 * fake clock and fault log. compile_text copies the library's output into a CompiledProgram and
 * frees the library's buffers; run_program then jumps into the mapping and release_program unmaps
 * it, in that order. An empty error string is the sign of success throughout. The runtime
 * callbacks reach their FakeHost through the context pointer that init_fake_host stores.
 */
#include "simlang_loader.hpp"

#include <dlfcn.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

// libgccjit keeps some of what each compile allocates until the process ends; the leak checker is told.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgccjit.so\n"; }

namespace simlang_test {
namespace {

int64_t fake_clock(void* context) { return static_cast<FakeHost*>(context)->now; }

// Returns at once. On a fresh host a sleep of 500 moves now from 1000 to 1500 and slept from 0 to
// 500.
void fake_sleep(void* context, int64_t nanoseconds) {
    FakeHost& host = *static_cast<FakeHost*>(context);
    host.now += nanoseconds;
    host.slept += nanoseconds;
}

void record_fault(void* context, const char* text, int64_t length) {
    // Copies by length, so the text needs no terminating zero and may go away after the call.
    static_cast<FakeHost*>(context)->faults.emplace_back(text, size_t(length));
}

}  // namespace

LoadedCompiler load_compiler(const std::string& path) {
    LoadedCompiler loaded;
    // RTLD_NOW binds the library's functions here, so an unresolved one fails the load and not a
    // later call. The handle stays open because the function pointers below point into the
    // library.
    loaded.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loaded.handle == nullptr) {
        loaded.error = "could not load: " + path;
        return loaded;
    }
    loaded.compile = reinterpret_cast<SimlangCompileFn>(dlsym(loaded.handle, "compile"));
    loaded.compile_optimized = reinterpret_cast<SimlangCompileOptimizedFn>(dlsym(loaded.handle, "compile_optimized"));
    if (loaded.compile_optimized == nullptr) loaded.error = "could not import: compile_optimized";
    // Checked last, so this message wins when both entries are missing.
    if (loaded.compile == nullptr) loaded.error = "could not import: compile";
    return loaded;
}

const LoadedCompiler& compiler() {
    // Initialised on the first call; a failed load is kept as well and not tried again.
    static const LoadedCompiler loaded = load_compiler(SIMLANG_LIBRARY_PATH);
    return loaded;
}

CompiledProgram compile_text(std::string_view text, const SimlangRuntime& runtime, Tier tier) {
    CompiledProgram program;
    const LoadedCompiler& loaded = compiler();
    if (loaded.compile == nullptr) {
        program.error = loaded.error;
        return program;
    }
    SimlangOutput output{};
    int status = tier == tier_fast ? loaded.compile(text.data(), text.size(), 0, &runtime, &output)
                                   : loaded.compile_optimized(text.data(), text.size(), &runtime, nullptr, &output);
    // Copied before the buffer is freed. A null error becomes a non-empty text, so a compile
    // counts as successful only if it hands back an empty string.
    program.error = output.error != nullptr ? output.error : "no error text";
    std::free(output.error);
    program.segments.assign(output.segments, output.segments + output.segment_count);
    program.layout = output.layout;
    std::free(output.segments);
    // On failure code stays null, and the error is made non-empty because callers tell failure by
    // it.
    if (status != 0) {
        std::free(output.machine_code);
        if (program.error.empty()) program.error = "failed without a message";
        return program;
    }
    // Mapped writable for the copy, then switched to executable, so the pages are never both. The
    // address is chosen after the compile, so the code has to run wherever it lands.
    void* at = mmap(nullptr, output.machine_code_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::memcpy(at, output.machine_code, output.machine_code_size);
    std::free(output.machine_code);
    mprotect(at, output.machine_code_size, PROT_READ | PROT_EXEC);
    program.code = static_cast<uint8_t*>(at);
    program.size = output.machine_code_size;
    program.entry = output.entry;
    program.stack_bytes = output.stack_bytes;
    return program;
}

void run_program(const CompiledProgram& program) {
    // entry is an offset from the start of the mapping, so the program must have compiled and not
    // been released yet.
    auto entry = reinterpret_cast<void (*)()>(program.code + program.entry);
    entry();
}

void release_program(CompiledProgram& program) {
    if (program.code != nullptr) munmap(program.code, program.size);
    // Makes a second release do nothing.
    program.code = nullptr;
}

void init_fake_host(FakeHost& host) {
    // The runtime holds the address of this host, so a copied or moved FakeHost would still report
    // to the old one.
    host.runtime = SimlangRuntime{0, &host, fake_clock, fake_sleep, record_fault, 0, nullptr, nullptr};
}

// Faults during the run land in host.faults, not in the returned text.
std::string compile_and_run(std::string_view text, FakeHost& host, Tier tier) {
    CompiledProgram program = compile_text(text, host.runtime, tier);
    if (!program.error.empty()) return program.error;
    run_program(program);
    release_program(program);
    return {};
}

std::string address_text(const void* at) { return std::to_string(reinterpret_cast<uintptr_t>(at)); }

}  // namespace simlang_test
