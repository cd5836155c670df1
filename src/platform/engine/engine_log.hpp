// engine_log: the platform library's own log lines, one per call, on standard output like the game's.
#pragma once

#include <string>

namespace korvella {

void engine_log(const std::string& line);

}  // namespace korvella
