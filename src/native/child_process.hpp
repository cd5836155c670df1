// child_process: runs a program as a child process, feeding its standard input and reading its standard
// output, and ends it at once when asked. Whatever the child uses, its memory and the temporary files it
// leaves, goes when it ends. Any thread may run one; the calling thread blocks until the child is gone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvella {

struct ChildRun {
    std::vector<uint8_t> output{};  // everything the child wrote to its standard output
    std::string error{};            // "" when it ended with status 0; else why it could not run or how it ended
    bool cancelled = false;         // ended because `*cancel` turned nonzero
    double cpu_seconds = 0;         // the child's processor time, user and system
};

// Starts `program` (a path, run without a shell) with the arguments, writes `input` to its standard input and
// closes it, and reads its standard output to the end. The child inherits standard error and nothing else but
// the environment, in which TMPDIR names a folder made for it and removed, with what is left in it, once the
// child has ended. `*cancel` turning nonzero (read with acquire) kills the child within a few milliseconds.
ChildRun run_child(const std::string& program, const std::vector<std::string>& arguments, std::string_view input,
                   const uint64_t* cancel);

}  // namespace korvella
