#include "native/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace korvella {

namespace {

// How often the wait for the child looks at the cancel flag.
constexpr int CANCEL_POLL_MS = 2;

std::string system_failure(const std::string& what, int error) {
    return what + " (" + std::to_string(error) + ": " + std::strerror(error) + ")";
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

std::string make_pipe(Pipe& pipe) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return system_failure("Could not create a pipe", errno);
    pipe = {ends[0], ends[1]};
    return "";
}

// A folder for the child's temporary files, below the parent's TMPDIR or /tmp; "" when none could be made.
std::string make_scratch_folder() {
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && root[0] != '\0' ? root : "/tmp") + "/korvella-child-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

// The parent's environment with TMPDIR replaced.
std::vector<std::string> child_environment(const std::string& scratch) {
    std::vector<std::string> entries{};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0) entries.emplace_back(*entry);
    }
    entries.push_back("TMPDIR=" + scratch);
    return entries;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers{};
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Standard input and output from the pipes; every other descriptor closed.
std::string spawn(pid_t& child, const std::string& program, std::vector<std::string> arguments,
                  std::vector<std::string> environment, const Pipe& input, const Pipe& output) {
    posix_spawn_file_actions_t actions{};
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read_end, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.write_end, STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv = pointers_to(arguments);
    std::vector<char*> envp = pointers_to(environment);
    // A group of its own, so that ending it ends the programs it started (gcc runs the assembler) as well.
    posix_spawnattr_t attributes{};
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? "" : system_failure("Could not start " + program, error);
}

bool is_cancelled(const uint64_t* cancel) {
    return cancel != nullptr && __atomic_load_n(cancel, __ATOMIC_ACQUIRE) != 0;
}

// Feeds the input and gathers the output until the child closes its standard output or `cancel` is set.
void exchange(pid_t child, int to_child, int from_child, std::string_view input, const uint64_t* cancel,
              ChildRun& run) {
    fcntl(to_child, F_SETFL, fcntl(to_child, F_GETFL) | O_NONBLOCK);
    size_t written = 0;
    if (input.empty()) close_fd(to_child);
    uint8_t buffer[1 << 16];
    for (;;) {
        if (is_cancelled(cancel)) {
            kill(-child, SIGKILL);
            run.cancelled = true;
            break;
        }
        pollfd watched[2] = {{from_child, POLLIN, 0}, {to_child, POLLOUT, 0}};
        if (poll(watched, to_child >= 0 ? 2 : 1, CANCEL_POLL_MS) < 0 && errno != EINTR) break;
        if (to_child >= 0 && watched[1].revents != 0) {
            const ssize_t put = write(to_child, input.data() + written, input.size() - written);
            if (put > 0) written += size_t(put);
            // A child that stops reading early says why through its status.
            if (written == input.size() || (put < 0 && errno != EAGAIN && errno != EINTR)) close_fd(to_child);
        }
        if (watched[0].revents == 0) continue;
        const ssize_t got = read(from_child, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        run.output.insert(run.output.end(), buffer, buffer + got);
    }
    close_fd(to_child);
}

void reap(pid_t child, ChildRun& run) {
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.cpu_seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    if (run.cancelled) return;
    if (WIFSIGNALED(status)) {
        run.error = "the process ended on signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        run.error = "the process ended with status " + std::to_string(WEXITSTATUS(status));
    }
}

// A write into a pipe whose reader has gone must fail, not end this process: the signal is held for this
// thread while the child runs, and one it raised is taken before the mask is restored.
struct BlockedPipeSignal {
    sigset_t signals{};
    sigset_t previous{};
    BlockedPipeSignal() {
        sigemptyset(&signals);
        sigaddset(&signals, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &signals, &previous);
    }
    ~BlockedPipeSignal() {
        const timespec none{};
        while (sigtimedwait(&signals, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    BlockedPipeSignal(const BlockedPipeSignal&) = delete;
    BlockedPipeSignal& operator=(const BlockedPipeSignal&) = delete;
};

}  // namespace

ChildRun run_child(const std::string& program, const std::vector<std::string>& arguments, std::string_view input,
                   const uint64_t* cancel) {
    ChildRun run{};
    const std::string scratch = make_scratch_folder();
    if (scratch.empty()) return {{}, system_failure("Could not create a folder for " + program, errno), false, 0};
    Pipe to_child{};
    Pipe from_child{};
    pid_t child = 0;
    run.error = make_pipe(to_child);
    if (run.error.empty()) run.error = make_pipe(from_child);
    if (run.error.empty())
        run.error = spawn(child, program, arguments, child_environment(scratch), to_child, from_child);
    close_fd(to_child.read_end);
    close_fd(from_child.write_end);
    if (run.error.empty()) {
        BlockedPipeSignal blocked{};
        exchange(child, to_child.write_end, from_child.read_end, input, cancel, run);
        to_child.write_end = -1;  // closed by the exchange
        reap(child, run);
    }
    close_fd(to_child.write_end);
    close_fd(from_child.read_end);
    std::error_code ignored{};
    std::filesystem::remove_all(scratch, ignored);
    return run;
}

}  // namespace korvella
