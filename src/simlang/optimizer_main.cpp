// The optimizer process (simlang.h): one optimizing compile in a process of its own, which the host may end at
// any moment, its memory and gcc's with it. Reads the request from standard input, loads the compiler library
// named by its one argument, compiles, and writes the answer to standard output.
#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "simlang.h"

namespace {

bool read_exactly(int fd, void* into, size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

bool write_all(int fd, const void* from, size_t size) {
    const auto* at = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t put = write(fd, at, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= size_t(put);
    }
    return true;
}

// The answer for a compile that could not even be tried.
SimlangOutput failure(const std::string& text) {
    SimlangOutput output{};
    output.error = strdup(text.c_str());
    return output;
}

int compile(const char* library, const std::string& source, const SimlangOptimizerRequest& request,
            SimlangOutput& output) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        output = failure(std::string("Line 0: could not load ") + library);
        return 1;
    }
    auto entry = reinterpret_cast<SimlangCompileOptimizedAtFn>(dlsym(handle, SIMLANG_OPTIMIZED_AT_ENTRY_NAME));
    if (entry == nullptr) {
        output = failure(std::string("Line 0: the compiler has no entry ") + SIMLANG_OPTIMIZED_AT_ENTRY_NAME);
        return 1;
    }
    return entry(source.data(), source.size(), request.runtime_address, request.part, request.parts, &output);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    // A host that ends without ending this compile takes it along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    SimlangOptimizerRequest request{};
    if (!read_exactly(STDIN_FILENO, &request, sizeof request)) return 3;
    std::string source(request.source_size, '\0');
    if (!read_exactly(STDIN_FILENO, source.data(), source.size())) return 3;
    SimlangOutput output{};
    const int status = compile(argv[1], source, request, output);
    const std::string error = output.error != nullptr ? output.error : "";
    SimlangOptimizerAnswer answer{uint32_t(status),
                                  output.entry,
                                  output.stack_bytes,
                                  output.layout,
                                  output.machine_code != nullptr ? output.machine_code_size : 0,
                                  output.segments != nullptr ? output.segment_count : 0,
                                  error.size()};
    const bool written = write_all(STDOUT_FILENO, &answer, sizeof answer) &&
                         write_all(STDOUT_FILENO, output.machine_code, answer.machine_code_size) &&
                         write_all(STDOUT_FILENO, output.segments, answer.segment_count * sizeof(uint32_t)) &&
                         write_all(STDOUT_FILENO, error.data(), error.size());
    // Straight out: what gcc keeps until the process ends goes with it, unseen by exit handlers.
    _exit(written ? 0 : 4);
}
