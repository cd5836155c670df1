// host_programs: small simulation programs that follow the command protocol,
// written against the shared areas of this process, for the host's tests.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/simulator_types.hpp"

namespace korvella::test {

// Setting slots the test programs report through, past the ones the game uses.
inline constexpr int64_t SLOT_TAKEN_BY = 30;  // marker of the program that took the last command
inline constexpr int64_t SLOT_TAKEN = 31;     // commands this program has taken

// The first command id and kind a program took.
inline constexpr int64_t first_id_slot(int64_t marker) { return 16 + 2 * marker; }
inline constexpr int64_t first_command_slot(int64_t marker) { return 17 + 2 * marker; }

struct ProgramShape {
    int64_t marker = 1;           // 1 to 6
    std::string on_command{};     // statements after each taken command; `command` and `taken` in scope
    std::string poll = "1.ms()";  // the wait between looks at the command slot
};

// Takes each command (echoing its id first), runs `run` to the target cycle and
// leaves on `quit_simulation`.
std::string echo_program(const ProgramShape& shape);

// Setting slots beyond StateIndex, read whole.
int64_t read_test_setting(int64_t slot);

}  // namespace korvella::test
