// observation_hash: how one value a level or a test bench observes in a cycle enters a digest. The digest of
// a run is the wrapping sum of the hashes of all its observations, so observations of one cycle may come in
// any order; the state of a circuit is sampled the same way at some of its cycles. The recording level script
// (level_recorder) computes the same in the simulation language, and the generated Verilator test benches
// include this header as it stands: it needs nothing but <cstdint>.
#pragma once

#include <cstdint>

namespace korvella::sim_circuits {

// Added to the value: what was observed.
inline constexpr uint64_t OBSERVED_OUTPUT = 0x100;  // a switched output's byte, in a cycle it is enabled
inline constexpr uint64_t OBSERVED_INPUT = 0x200;   // a switched input's byte, in a cycle it is taken

inline uint64_t observation_hash(int64_t cycle, uint64_t value) {
    uint64_t x = (uint64_t(cycle) << 16) ^ value;
    x *= 0x5851F42D4C957F2DULL;
    x ^= x >> 29;
    x *= 0x2545F4914F6CDD1DULL;
    return x ^ (x >> 32);
}

// The state of a circuit enters a digest after the cycles it samples: the first 64 after a reset, then 32
// spread over the run, the last cycle among them. Each state word counts by its position among the observed.
inline constexpr int64_t SAMPLED_FIRST_CYCLES = 64;
inline constexpr int64_t SAMPLED_SPREAD_CYCLES = 32;

inline bool is_sampled_cycle(int64_t cycle, int64_t cycles) {
    if (cycle < SAMPLED_FIRST_CYCLES || cycle == cycles - 1) return true;
    const int64_t step = cycles / SAMPLED_SPREAD_CYCLES > 0 ? cycles / SAMPLED_SPREAD_CYCLES : 1;
    return (cycle + 1) % step == 0;
}

inline uint64_t state_hash(int64_t cycle, int64_t position, uint64_t value) {
    return observation_hash(cycle, value) * (2 * uint64_t(position) + 1);
}

}  // namespace korvella::sim_circuits
