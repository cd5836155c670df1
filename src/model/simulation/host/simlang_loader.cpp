#include "model/simulation/host/simlang_loader.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/load_failure.hpp"

namespace korvella {

namespace {

CompilerLibrary loaded_compiler{};
std::mutex compile_mutex;            // the library compiles one program at a time
std::mutex optimizing_compile_mutex;  // and one with the optimizing tier beside it

CompilerOutput take_output(int status, SimlangOutput& output) {
    CompilerOutput result;
    result.error = output.error != nullptr ? output.error : "";
    result.cancelled = status == 2;
    if (status != 0 && !result.cancelled && result.error.empty()) result.error = "Line 0: the compiler failed without a message";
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
    if (handle == nullptr) return {{}, library_load_failure(path, ::dlerror())};
    auto compile = reinterpret_cast<SimlangCompileFn>(::dlsym(handle, COMPILER_ENTRY_NAME));
    if (compile == nullptr) {
        ::dlclose(handle);
        return {{}, library_import_failure(COMPILER_ENTRY_NAME)};
    }
    auto optimized = reinterpret_cast<SimlangCompileOptimizedFn>(::dlsym(handle, OPTIMIZING_ENTRY_NAME));
    return {{handle, compile, optimized}, ""};
}

std::string compiler_library_path() { return get_exe_dir() + COMPILER_LIBRARY_NAME; }

void load_compiler(const std::string& path) {
    if (is_compiler_loaded()) return;
    CompilerLoad load = open_compiler_library(path);
    if (!load.failure.empty()) {
        std::fputs(load.failure.c_str(), stderr);
        std::exit(1);
    }
    loaded_compiler = load.library;
}

bool is_compiler_loaded() { return loaded_compiler.compile != nullptr; }

CompilerOutput compile_simulation(std::string_view code, const SimlangRuntime& runtime) {
    KV_CHECK(is_compiler_loaded(), "the compiler library is loaded at start-up");
    std::lock_guard lock(compile_mutex);
    SimlangOutput output{};
    int status = loaded_compiler.compile(code.data(), code.size(), 0, &runtime, &output);
    return take_output(status, output);
}

bool has_optimizing_tier() { return loaded_compiler.compile_optimized != nullptr; }

CompilerOutput compile_simulation_optimized(std::string_view code, const SimlangRuntime& runtime,
                                            const uint64_t* cancel) {
    KV_CHECK(is_compiler_loaded(), "the compiler library is loaded at start-up");
    if (!has_optimizing_tier()) return {.error = "Line 0: the compiler has no optimizing tier"};
    std::lock_guard lock(optimizing_compile_mutex);
    SimlangOutput output{};
    int status = loaded_compiler.compile_optimized(code.data(), code.size(), &runtime, cancel, &output);
    return take_output(status, output);
}

}  // namespace korvella
