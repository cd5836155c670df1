/*
 * Writes each line by its length, then flushes so it appears immediately.
 */
#include "engine_log.hpp"

#include <cstdio>

namespace korvella {

void engine_log(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace korvella
