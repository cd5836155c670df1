/*
 * Reads raw words and settings from the shared areas and turns them into checked or masked values.
 * Pin and memory readers take their offset and width from the component's records, and the
 * narrowing to that width ends in one masking helper. Enumerated slots are range-checked before
 * the cast, since their content is just a number.
 */
#include "model/simulation/host/controller.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/core/errors.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {

namespace {

// Shifting a 64-bit value by 64 is undefined, so full widths return early. Three bits of 0xAD give
// 0xAD & 7 = 5.
uint64_t mask_bits(uint64_t word, int64_t bit_count) {
    if (bit_count <= 0) return 0;
    if (bit_count >= 64) return word;
    return word & ((uint64_t(1) << bit_count) - 1);
}

}  // namespace

bool sim_halted() { return sim_is_synced() && get_simulation_setting(sim_running) == 0; }

SimCommand get_sim_last_command() {
    int64_t command = get_command_setting(ctl_command);
    if (command < 0 || command > int64_t(SimCommand::quit_simulation)) {
        throw RangeError("command slot holds " + std::to_string(command) + ", no SimCommand");
    }
    return SimCommand(command);
}

TestResult sim_get_test_state() {
    // Level scripts can write this slot; a value we do not know is no pass.
    int64_t result = get_simulation_setting(sim_test_result);
    if (result < 0 || result > int64_t(TestResult::fail)) return TestResult::fail;
    return TestResult(result);
}

PinValue get_sim_state(const ValueStructure& pin) {
    // A replay allocation takes precedence over the pin's own whenever one is set.
    const Allocation& allocation = pin.replay_index == NO_ALLOC ? pin.index : pin.replay_index;
    // Only a bus can be high-impedance: its eight z-state bits are all 0.
    bool is_z = pin.kind == wck_bus && sim_state_read_bits(get_z_state_index(allocation), 8) == 0;
    return {sim_state_read_bits(allocation.index, std::min<int64_t>(64, pin.word_size.amount)), is_z};
}

PinValue get_input(const Component& component, int64_t input_index) {
    // Comes before the index check, so an empty component gives 0 for any index instead of
    // throwing.
    if (component.kind == com_none) return {};
    if (input_index < 0 || input_index >= int64_t(component.inputs.size())) {
        throw IndexError("input " + std::to_string(input_index) + " of a component with " +
                         std::to_string(component.inputs.size()) + " inputs");
    }
    return get_sim_state(component.inputs[size_t(input_index)]);
}

uint64_t get_memory(const Component& component) {
    if (component.kind == com_none) return 0;
    return mask_bits(sim_state_read_u64(component.memory.index.index), component.memory.word_size.amount);
}

uint64_t sim_state_read_bits(int64_t offset, int64_t bit_count) {
    if (bit_count <= 0) return 0;
    return mask_bits(sim_state_read_u64(offset), bit_count);
}

uint64_t read_pointer(const void* address, int64_t bit_count) {
    uint64_t word = 0;
    // Copies eight bytes whatever `bit_count` is, so all eight must be readable; the address needs
    // no alignment.
    std::memcpy(&word, address, sizeof word);
    return mask_bits(word, bit_count);
}

uint64_t sim_state_get(const void* address, int64_t bit_count) {
    return address == nullptr ? 0 : read_pointer(address, bit_count);
}

}  // namespace korvella
