// The compiler process (tcc_driver.hpp): one part of a large program's C text compiled with libtcc, beside the
// processes of the other parts, as libtcc compiles one text at a time in a process.
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "tcc_driver.hpp"

namespace {

bool read_all(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, size_t(got));
    }
}

}  // namespace

int main() {
    // A compile whose process ended takes this one along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string text;
    if (!read_all(STDIN_FILENO, text)) return 3;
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
