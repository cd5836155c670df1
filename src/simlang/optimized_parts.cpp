/*
 * Compiles a program's parts one by one, each in a forked process, and passes their answers on.
 * compile_parts_to runs the front end once; for each part answer_of_part forks, the child's
 * compile_part_here sends its answer down a pipe, and the parent collects it, reaps the child and
 * checks the answer before it goes to `answer_fd`. A failed compile, from a bad part number to a
 * killed child, is written in the same format as a good one, and the first one ends the run.
 */
#include "optimized_parts.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "diagnostics.hpp"

namespace simlang {
namespace {

// With PARTS_FAILED the answer that tells the error has been written; with ANSWER_UNWRITTEN an
// answer could not be written whole.
constexpr int PARTS_FAILED = 1;
constexpr int ANSWER_UNWRITTEN = 3;

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(size_t(put));
    }
    return true;
}

std::string read_to_end(int fd) {
    std::string bytes{};
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // A read error ends the bytes just as the end of the pipe does; is_whole_answer then tells
        // whether any are missing.
        if (got <= 0) return bytes;
        bytes.append(buffer, size_t(got));
    }
}

CompileOutcome failed_part(const std::string& error) {
    CompileOutcome outcome{};
    outcome.error = error;
    return outcome;
}

// Whether `bytes` is one whole answer, and the part ended well.
bool is_whole_answer(const std::string& bytes, bool& ended_well) {
    SimlangOptimizerAnswer answer{};
    if (bytes.size() < sizeof answer) return false;
    std::memcpy(&answer, bytes.data(), sizeof answer);
    ended_well = answer.status == 0;
    // The sizes in the header must add up exactly: 100 bytes of code, 3 segments and no error make
    // 100 + 3 * 4 = 112 bytes after it.
    return bytes.size() - sizeof answer ==
           answer.machine_code_size + answer.segment_count * sizeof(uint32_t) + answer.error_size;
}

// In the forked process: the part's back end, its answer into `to_parent`, and out without exit handlers,
// which belong to the process it was forked from.
[[noreturn]] void compile_part_here(const OptimizingFrontEnd& front, const SimlangRuntime* runtime, SegmentPart part,
                                    int to_parent) {
    std::string answer{};
    try {
        answer = optimizer_answer(compile_optimized_part(front, runtime, nullptr, part));
    } catch (...) {
        answer = optimizer_answer(failed_part(line_message(0, "internal compiler error")));
    }
    // A compile error still exits with 0, as the answer tells it; 1 means the answer was not
    // written whole.
    _exit(write_all(to_parent, answer) ? 0 : 1);
}

// The answer of one part, from a process of its own; a process that ends without a whole answer fails the part.
std::string answer_of_part(const OptimizingFrontEnd& front, const SimlangRuntime* runtime, SegmentPart part) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return optimizer_answer(failed_part(line_message(0, "could not create a pipe")));
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Ended along with the compile that waits for it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended before prctl took effect, no signal will come; the changed parent
        // process id shows it.
        if (getppid() != parent) _exit(1);
        close(ends[0]);
        compile_part_here(front, runtime, part, ends[1]);
    }
    // Has to come before the reading: while this process holds a write end, read_to_end would
    // never meet the end of the pipe.
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return optimizer_answer(failed_part(line_message(0, "could not start the compile of a part")));
    }
    // Read first, then wait: an answer larger than the pipe holds would block the child in write
    // while this process waited for it to end.
    std::string answer = read_to_end(ends[0]);
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    bool ended_well = false;
    // `ended_well` is not looked at here: a whole answer that carries a compile error is returned
    // as it is.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && is_whole_answer(answer, ended_well)) return answer;
    const std::string how = WIFSIGNALED(status) ? "on signal " + std::to_string(WTERMSIG(status))
                                                : "with status " + std::to_string(WEXITSTATUS(status));
    return optimizer_answer(failed_part(line_message(
        0, "internal compiler error: the compile of part " + std::to_string(part.part) + " ended " + how)));
}

}  // namespace

std::string optimizer_answer(const CompileOutcome& outcome) {
    const bool ended_well = outcome.error.empty() && !outcome.cancelled;
    const std::string error =
        ended_well ? "" : (outcome.error.empty() ? line_message(0, "compile failed") : outcome.error);
    // A failed outcome gets sizes of 0 for code and segments, matching what is appended below;
    // otherwise is_whole_answer would refuse it.
    const SimlangOptimizerAnswer answer{ended_well ? 0u : 1u,
                                        outcome.entry,
                                        outcome.stack_bytes,
                                        outcome.layout,
                                        ended_well ? outcome.code.size() : 0,
                                        ended_well ? outcome.segments.size() : 0,
                                        error.size()};
    std::string bytes(reinterpret_cast<const char*>(&answer), sizeof answer);
    if (ended_well) {
        bytes.append(reinterpret_cast<const char*>(outcome.code.data()), outcome.code.size());
        bytes.append(reinterpret_cast<const char*>(outcome.segments.data()),
                     outcome.segments.size() * sizeof(uint32_t));
    }
    bytes += error;
    return bytes;
}

bool write_answer(int fd, const CompileOutcome& outcome) { return write_all(fd, optimizer_answer(outcome)); }

int compile_parts_to(std::string_view source, const SimlangRuntime* runtime, uint32_t first_part, uint32_t parts,
                     int answer_fd) {
    // The upper bound keeps the casts to int below in range.
    if (parts == 0 || first_part >= parts || parts > uint32_t(INT32_MAX)) {
        const CompileOutcome refused = failed_part(line_message(0, "no such part of the segments"));
        return write_answer(answer_fd, refused) ? PARTS_FAILED : ANSWER_UNWRITTEN;
    }
    const OptimizingFrontEnd front = optimizing_front_end(source);
    for (uint32_t part = first_part; part < parts; ++part) {
        const std::string answer = front.error.empty() ? answer_of_part(front, runtime, {int(part), int(parts)})
                                                       : optimizer_answer(failed_part(front.error));
        if (!write_all(answer_fd, answer)) return ANSWER_UNWRITTEN;
        bool ended_well = false;
        // The status is read back from the answer's own header. A front end error stops here too,
        // after one answer.
        if (!is_whole_answer(answer, ended_well) || !ended_well) return PARTS_FAILED;
    }
    return 0;
}

}  // namespace simlang
