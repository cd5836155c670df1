// random: the process-wide pseudo-random generator, seeded once from the
// operating system's random source on first use; safe from any thread.
#pragma once

#include <cstdint>

namespace korvella {

// A uniformly drawn integer from low to high, both ends included.
int64_t random_int(int64_t low, int64_t high);

}  // namespace korvella
