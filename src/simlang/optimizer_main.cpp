// The optimizer process (simlang.h): one optimizing compile in a process of its own, which the host may end at
// any moment, its memory and gcc's with it. Reads the request from standard input, loads the compiler library
// named by its one argument, and has it compile the parts asked for, their answers on standard output.
#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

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
bool write_failure(const std::string& text) {
    const SimlangOptimizerAnswer answer{1, 0, 0, 0, 0, 0, text.size()};
    return write_all(STDOUT_FILENO, &answer, sizeof answer) && write_all(STDOUT_FILENO, text.data(), text.size());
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
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) _exit(write_failure(std::string("Line 0: could not load ") + argv[1]) ? 0 : 4);
    auto entry = reinterpret_cast<SimlangCompileOptimizedPartsFn>(dlsym(handle, SIMLANG_OPTIMIZED_PARTS_ENTRY_NAME));
    if (entry == nullptr) {
        _exit(write_failure(std::string("Line 0: the compiler has no entry ") + SIMLANG_OPTIMIZED_PARTS_ENTRY_NAME)
                  ? 0
                  : 4);
    }
    const int status =
        entry(source.data(), source.size(), request.runtime_address, request.part, request.parts, STDOUT_FILENO);
    // Straight out: what gcc keeps until the process ends goes with it, unseen by exit handlers.
    _exit(status == 3 ? 4 : 0);
}
