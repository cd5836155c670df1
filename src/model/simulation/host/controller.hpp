// controller: the main thread's readers of the running simulation: whether it
// has halted, pin values with their high-impedance flag, memory words, masked
// state words, the last command and the test result. They only read the shared
// areas, without a lock and without waiting, so a value may come from the
// middle of a cycle.
#pragma once

#include <cstdint>

#include "model/core/model_types.hpp"
#include "model/core/simulator_types.hpp"

namespace korvella {

struct PinValue {
    uint64_t value = 0;
    bool is_z = false;  // a bus that nothing drives
    bool operator==(const PinValue&) const = default;
};

// Run state.
bool sim_halted();
SimCommand get_sim_last_command();  // RangeError outside the enumeration
TestResult sim_get_test_state();    // fail outside the enumeration

// Values of the circuit.
PinValue get_sim_state(const ValueStructure& pin);
PinValue get_input(const Component& component, int64_t input_index);  // IndexError outside the inputs
uint64_t get_memory(const Component& component);

// Masked reads: the low bit_count bits (0 for 0 or less, the whole word from 64 on).
uint64_t sim_state_read_bits(int64_t offset, int64_t bit_count);
uint64_t read_pointer(const void* address, int64_t bit_count);
uint64_t sim_state_get(const void* address, int64_t bit_count);  // 0 for a null address

}  // namespace korvella
