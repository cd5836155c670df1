// The compiler process (tcc_driver.hpp): one part of a large program's C text compiled with libtcc, beside the
// processes of the other parts, as libtcc compiles one text at a time in a process.
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "tcc_driver.hpp"

namespace {

// The text as its file holds it, NUL included: mapped, not copied. Null when the file cannot be mapped or
// lacks the NUL.
const char* map_text(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_size <= 0) return nullptr;
    const size_t size = size_t(status.st_size);
    void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED) return nullptr;
    const char* text = static_cast<const char*>(at);
    return text[size - 1] == '\0' ? text : nullptr;
}

}  // namespace

int main() {
    // A compile whose process ended takes this one along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const char* text = map_text(STDIN_FILENO);
    if (text == nullptr) return 3;
    std::string errors;
    const bool compiled = simlang::compile_c_into(text, STDOUT_FILENO, errors);
    if (!errors.empty()) errors += "\n";
    for (size_t done = 0; done < errors.size();) {
        const ssize_t put = write(STDERR_FILENO, errors.data() + done, errors.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += size_t(put);
    }
    return compiled ? 0 : 1;
}
