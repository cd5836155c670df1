// level_recorder: a level script that feeds every switched input from a table, one entry a cycle, and records
// what the level observes (each byte taken from an input, each byte an output shows while enabled) as a count
// and a digest (observation_hash) in the first two words of the output history area, which no level of this
// kind writes otherwise. The benchmarks and the differential tests run circuits with it, so that what a level
// sees can be compared between simulators and programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvella::sim_circuits {

struct LevelObservations {
    uint64_t count = 0;
    uint64_t digest = 0;
    bool operator==(const LevelObservations&) const = default;
};

// The script's text. Inputs below 2^63; an empty table feeds 0.
std::string recording_script(const std::vector<uint64_t>& inputs);
// What a switched input is fed in a cycle (the first cycle after a reset is 0).
uint64_t recorded_input(const std::vector<uint64_t>& inputs, int64_t cycle);
// Adds one observation, as the script does.
void record_observation(LevelObservations& observations, int64_t cycle, uint64_t value);

// What the running script has recorded since the last reset.
LevelObservations read_level_observations();

}  // namespace korvella::sim_circuits
