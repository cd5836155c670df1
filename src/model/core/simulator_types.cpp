/*
 * Turns the values of four enumerations into their names. Each to_text overload uses its value as
 * a position in the matching array and leaves the lookup to enum_text, so the order of the entries
 * is all that ties an array to its enumeration.
 */
#include "model/core/simulator_types.hpp"

#include <array>

#include "model/core/enum_text.hpp"

namespace korvella {

namespace {

const std::array<const char*, 4> SIM_COMMAND_NAMES{"run", "refresh", "mode_reset", "quit_simulation"};

const std::array<const char*, 7> COMMAND_INDEX_NAMES{
    "ctl_command", "ctl_command_id",         "ctl_cycle_speed_ms",
    "ctl_exit",    "ctl_level_manual_input", "ctl_level_manual_input_id",
    "ctl_test",
};

// Position equals enumerator value: sim_running is 14 and takes the last of the 15 entries. A new
// value needs its name at the same position and a larger array size; too few names would still
// compile and leave null pointers at the end.
const std::array<const char*, 15> STATE_INDEX_NAMES{
    "sim_cycle",
    "sim_target_cycle",
    "sim_test_result",
    "sim_last_command_id",
    "sim_error_component",
    "sim_short_circuit_component_id_1",
    "sim_short_circuit_component_id_2",
    "sim_short_circuit_pin_1",
    "sim_short_circuit_pin_2",
    "sim_short_circuit_top_level_permanent_id_1",
    "sim_short_circuit_top_level_permanent_id_2",
    "sim_short_circuit_value_1",
    "sim_short_circuit_value_2",
    "sim_short_circuit_any_top_level_wire_id",
    "sim_running",
};

const std::array<const char*, 3> TEST_RESULT_NAMES{"pass", "win", "fail"};

}  // namespace

std::string to_text(SimCommand command) { return enum_text(SIM_COMMAND_NAMES, static_cast<size_t>(command)); }

std::string to_text(CommandIndex index) { return enum_text(COMMAND_INDEX_NAMES, index); }

std::string to_text(StateIndex index) { return enum_text(STATE_INDEX_NAMES, index); }

std::string to_text(TestResult result) { return enum_text(TEST_RESULT_NAMES, static_cast<size_t>(result)); }

}  // namespace korvella
