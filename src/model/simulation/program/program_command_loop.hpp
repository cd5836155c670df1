// program_command_loop: the end of the simulation program: the outer loop that
// resets the simulation and runs the level's script text, and the inner loop
// that refreshes, waits for the host's commands in the shared slots and carries
// them out (run, refresh, reset, quit), calling the script's hooks when it has them.
#pragma once

#include <string>

#include "model/simulation/program/program_context.hpp"

namespace korvella {

void add_command_loop(const std::string& level_source, CodeGenContext& context);

}  // namespace korvella
