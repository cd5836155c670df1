// command_run: a shell command run to its end, its output and exit status kept, for tests and benchmarks that
// drive outside tools (Icarus Verilog, Verilator). Every word of the command must be the caller's own.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace korvella {

struct CommandRun {
    int status = -1;       // the command's exit status; -1 when it could not be started
    std::string output{};  // standard output and standard error together
};

inline CommandRun run_command(const std::string& command) {
    CommandRun run{};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, read);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace korvella
