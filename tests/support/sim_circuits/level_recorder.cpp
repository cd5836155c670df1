/*
 * Generates the text of the recording script and repeats its arithmetic in C++, so that a test can
 * work out the expected count and digest itself and compare them with what the script left in
 * shared memory. The input choice and the hash steps exist in both languages and must change
 * together, or the two sides stop agreeing.
 */
#include "support/sim_circuits/level_recorder.hpp"

#include <atomic>

#include "model/simulation/host/shared_areas.hpp"
#include "support/sim_circuits/observation_hash.hpp"

namespace korvella::sim_circuits {

namespace {

uint64_t read_history_word(int64_t word) {
    auto* words = reinterpret_cast<uint64_t*>(shared_areas().simulation_output_history_pins);
    return std::atomic_ref<uint64_t>(words[word]).load(std::memory_order_acquire);
}

}  // namespace

std::string recording_script(const std::vector<uint64_t>& inputs) {
    std::string table{};
    for (uint64_t value : inputs) table += (table.empty() ? "" : ", ") + std::to_string(value);
    // An empty table becomes a single 0 with a count of 1, so the script's remainder never divides
    // by 0.
    if (table.empty()) table = "0";
    const std::string count = std::to_string(inputs.empty() ? 1 : inputs.size());
    // The same steps as observation_hash; the history area's two words start from 0 at every reset.
    return "const #RECORDED_INPUTS = [" + table +
           "]\n"
           "var observed_count = U64 0\n"
           "var observed_digest = U64 0\n"
           "store(.output_history_pins, U64 0)\n"
           "store(.output_history_pins + 8, U64 0)\n"
           "\n"
           "def observe(value: U64) {\n"
           "    var x = (U64 (.cycle + 1) << 16) ^ value\n"
           "    x = x * U64 0x5851F42D4C957F2D\n"
           "    x = x ^ (x >> 29)\n"
           "    x = x * U64 0x2545F4914F6CDD1D\n"
           "    x = x ^ (x >> 32)\n"
           "    .observed_count += 1\n"
           "    .observed_digest += x\n"
           "    store(.output_history_pins, .observed_count)\n"
           "    store(.output_history_pins + 8, .observed_digest)\n"
           "}\n"
           "\n"
           "def get_input_switched() Int {\n"
           "    let value = #RECORDED_INPUTS[(.cycle + 1) % " +
           count +
           "]\n"
           "    observe(U64 value + " +
           std::to_string(OBSERVED_INPUT) +
           ")\n"
           "    return value\n"
           "}\n"
           "\n"
           "def check_output_switched(value: Int) TestResult {\n"
           "    observe(U64 value + " +
           std::to_string(OBSERVED_OUTPUT) +
           ")\n"
           "    return pass\n"
           "}\n";
}

uint64_t recorded_input(const std::vector<uint64_t>& inputs, int64_t cycle) {
    // The cycle here equals the script's .cycle + 1. With three inputs, cycle 4 takes entry 1.
    return inputs.empty() ? 0 : inputs[size_t(cycle) % inputs.size()];
}

void record_observation(LevelObservations& observations, int64_t cycle, uint64_t value) {
    // The value must already include OBSERVED_INPUT or OBSERVED_OUTPUT, as the script adds them
    // before it hashes.
    observations.count += 1;
    observations.digest += observation_hash(cycle, value);
}

// Two separate loads: count and digest belong together only if the script stores nothing between
// them.
LevelObservations read_level_observations() { return {read_history_word(0), read_history_word(1)}; }

}  // namespace korvella::sim_circuits
