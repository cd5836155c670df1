/*
 * Opens the compiler library, keeps its function pointers for the process, and turns program text
 * into machine code by two routes. The plain route calls the library in this process and copies
 * its malloc'd results into a CompilerOutput. The optimizing route sends a header and the text to
 * a child process and decodes the bytes it writes back. Both report compile failures as text in
 * the output rather than by throwing. load_compiler has to come first, since both routes check for
 * it and the optimizing one also needs the stored library path.
 */
#include "model/simulation/host/simlang_loader.hpp"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/load_failure.hpp"
#include "native/child_process.hpp"

namespace korvella {

namespace {

CompilerLibrary loaded_compiler{};
std::string loaded_library_path{};
std::mutex compile_mutex;             // the library compiles one program at a time
std::mutex optimizing_compile_mutex;  // and one with the optimizing tier beside it

// Copies what the library returned into owned containers, then frees the library's buffers
// whatever the status, so the caller must not touch them afterwards. Status 0 is success and 2 a
// cancelled compile, which may leave the error empty; any other status is given a message, since
// an empty error reads as success.
CompilerOutput take_output(int status, SimlangOutput& output) {
    CompilerOutput result;
    result.error = output.error != nullptr ? output.error : "";
    result.cancelled = status == 2;
    if (status != 0 && !result.cancelled && result.error.empty())
        result.error = "Line 0: the compiler failed without a message";
    if (status == 0 && output.machine_code != nullptr) {
        result.machine_code.assign(output.machine_code, output.machine_code + output.machine_code_size);
        result.entry = output.entry;
        result.stack_bytes = output.stack_bytes;
        result.segments.assign(output.segments, output.segments + output.segment_count);
        result.layout = output.layout;
    }
    std::free(output.machine_code);
    std::free(output.segments);
    std::free(output.error);
    return result;
}

}  // namespace

CompilerLoad open_compiler_library(const std::string& path) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // dlerror describes the latest failure only, so it is read before any other dl call.
    if (handle == nullptr) return {{}, library_load_failure(path, ::dlerror())};
    auto compile = reinterpret_cast<SimlangCompileFn>(::dlsym(handle, COMPILER_ENTRY_NAME));
    if (compile == nullptr) {
        ::dlclose(handle);
        return {{}, library_import_failure(COMPILER_ENTRY_NAME)};
    }
    // The two optional entries may be missing: their null pointers are kept, and callers test them
    // before use.
    auto optimized =
        reinterpret_cast<SimlangCompileOptimizedPartsFn>(::dlsym(handle, SIMLANG_OPTIMIZED_PARTS_ENTRY_NAME));
    auto warm_up = reinterpret_cast<SimlangWarmUpFn>(::dlsym(handle, SIMLANG_WARM_UP_ENTRY_NAME));
    return {{handle, compile, optimized, warm_up}, ""};
}

std::string compiler_library_path() { return get_game_folders().library + COMPILER_LIBRARY_NAME; }

void load_compiler(const std::string& path) {
    if (is_compiler_loaded()) return;
    CompilerLoad load = open_compiler_library(path);
    if (!load.failure.empty()) {
        std::fputs(load.failure.c_str(), stderr);
        std::exit(1);
    }
    loaded_compiler = load.library;
    loaded_library_path = path;
}

bool is_compiler_loaded() { return loaded_compiler.compile != nullptr; }

CompilerOutput compile_simulation(std::string_view code, const SimlangRuntime& runtime, int64_t option) {
    KV_CHECK(is_compiler_loaded(), "the compiler library is loaded at start-up");
    std::lock_guard lock(compile_mutex);
    // Zeroed first, so that a pointer the library leaves unset is null, which take_output's tests
    // and free accept.
    SimlangOutput output{};
    int status = loaded_compiler.compile(code.data(), code.size(), option, &runtime, &output);
    return take_output(status, output);
}

void warm_up_compiler(size_t bytes_per_thread) {
    if (loaded_compiler.warm_up != nullptr) loaded_compiler.warm_up(bytes_per_thread);
}

bool has_optimizing_tier() { return loaded_compiler.compile_optimized_parts != nullptr; }

std::string optimizer_path(const std::string& library_path) {
    const size_t slash = library_path.rfind('/');
    // Keeps the slash: "lib/x.so" gives "lib/" plus the optimizer's name, while a path without a
    // slash gives the bare name.
    return (slash == std::string::npos ? std::string{} : library_path.substr(0, slash + 1)) + SIMLANG_OPTIMIZER_NAME;
}

std::string optimizer_request(std::string_view code, const SimlangRuntime& runtime, uint32_t parts) {
    // The table travels as a plain number, its address in this process. The header's raw bytes are
    // sent, so the reader must share this struct's layout; the text follows at once, its length
    // given by the header.
    const SimlangOptimizerRequest header{uint64_t(reinterpret_cast<uintptr_t>(&runtime)), code.size(), 0, parts};
    std::string request(reinterpret_cast<const char*>(&header), sizeof header);
    request.append(code);
    return request;
}

std::vector<CompilerOutput> read_optimizer_answers(const std::vector<uint8_t>& bytes, uint32_t parts) {
    std::vector<CompilerOutput> outputs{};
    size_t at = 0;
    while (outputs.size() < parts) {
        SimlangOptimizerAnswer answer{};
        // `at` never passes the end, so the subtraction cannot wrap.
        if (bytes.size() - at < sizeof answer) {
            outputs.push_back(
                {.error = "Line 0: the optimizer process gave no answer for part " + std::to_string(outputs.size())});
            break;
        }
        // Answers follow each other without padding, so one may start unaligned; copying avoids
        // reading it in place.
        std::memcpy(&answer, bytes.data() + at, sizeof answer);
        const size_t left = bytes.size() - at - sizeof answer;
        // The order matters: the count's bound keeps its product with 4 from overflowing, and each
        // subtraction uses sizes already shown to fit. With 100 bytes left, 60 of code and 5
        // segments (20 bytes) leave at most 20 for the error text.
        if (answer.segment_count > UINT32_MAX || answer.machine_code_size > left ||
            answer.segment_count * sizeof(uint32_t) > left - answer.machine_code_size ||
            answer.error_size > left - answer.machine_code_size - answer.segment_count * sizeof(uint32_t)) {
            outputs.push_back({.error = "Line 0: the optimizer process gave an answer of the wrong size"});
            break;
        }
        const uint8_t* from = bytes.data() + at + sizeof answer;
        CompilerOutput& output = outputs.emplace_back();
        output.machine_code.assign(from, from + answer.machine_code_size);
        from += answer.machine_code_size;
        output.segments.resize(answer.segment_count);
        if (answer.segment_count > 0)
            std::memcpy(output.segments.data(), from, answer.segment_count * sizeof(uint32_t));
        from += answer.segment_count * sizeof(uint32_t);
        output.error.assign(reinterpret_cast<const char*>(from), answer.error_size);
        at = size_t(from + answer.error_size - bytes.data());
        output.entry = answer.entry;
        output.stack_bytes = answer.stack_bytes;
        output.layout = answer.layout;
        if (answer.status != 0 && output.error.empty()) output.error = "Line 0: the compiler failed without a message";
        // A failed part ends the reading, so the list stays short and its last entry holds the
        // reason.
        if (answer.status != 0) {
            output.machine_code.clear();
            break;
        }
    }
    const bool all_read = outputs.size() == parts && outputs.back().error.empty();
    // Bytes left over after the last good part mean the sizes cannot be relied on, so that part's
    // output is replaced by an error.
    if (all_read && at != bytes.size())
        outputs.back() = {.error = "Line 0: the optimizer process gave an answer of the wrong size"};
    return outputs;
}

OptimizedParts compile_simulation_optimized_parts(std::string_view code, const SimlangRuntime& runtime,
                                                  const uint64_t* cancel, uint32_t parts) {
    KV_CHECK(is_compiler_loaded(), "the compiler library is loaded at start-up");
    if (!has_optimizing_tier()) {
        OptimizedParts none{};
        none.parts.push_back({.error = "Line 0: the compiler has no optimizing tier"});
        return none;
    }
    std::lock_guard lock(optimizing_compile_mutex);
    // The child is given the path of the library loaded here. The lock is held until it ends, so a
    // second optimizing compile waits, while compile_simulation uses the other mutex and does not.
    const ChildRun run = run_child(optimizer_path(loaded_library_path), {loaded_library_path},
                                   optimizer_request(code, runtime, parts), cancel);
    OptimizedParts result{{}, run.cpu_seconds};
    if (run.cancelled) {
        result.parts.push_back({.cancelled = true});
    } else if (!run.error.empty()) {
        result.parts.push_back({.error = "Line 0: the optimizing compile failed: " + run.error});
    } else {
        result.parts = read_optimizer_answers(run.output, parts);
    }
    return result;
}

CompilerOutput compile_simulation_optimized(std::string_view code, const SimlangRuntime& runtime,
                                            const uint64_t* cancel) {
    // With one part, each outcome (no tier, cancelled, failed or read) yields one output, so
    // front() exists.
    return std::move(compile_simulation_optimized_parts(code, runtime, cancel, 1).parts.front());
}

}  // namespace korvella
