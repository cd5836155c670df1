// simulator_types: the vocabulary shared with the running simulation: the
// sizes of the shared areas and the record of their addresses, the commands,
// the command and setting slots, and the test result. The areas themselves are
// reserved by shared_areas.
#pragma once

#include <cstdint>
#include <string>

namespace korvella {

// Sizes in bytes of the areas shared with the running simulation.
inline constexpr int64_t SIMULATION_COMMANDS_SIZE = 4096;
inline constexpr int64_t SIMULATION_SETTINGS_SIZE = 4096;
inline constexpr int64_t SIMULATION_INPUT_REPLAY_SIZE = 8192;  // 1024 64-bit words
inline constexpr int64_t SIMULATION_OUTPUT_HISTORY_PINS_SIZE = 4096;
inline constexpr int64_t SIMULATION_ERROR_BUFFER_SIZE = 4096;  // a 16-bit length, then the text
inline constexpr int64_t SIMULATION_UI_BUFFER_SIZE = 2'048'000;
inline constexpr int64_t CTL_INPUT_REPLAY_RESET_SIZE = 8192;  // 1024 64-bit words
inline constexpr int64_t SIMULATION_STATE_SIZE = 10'240'000;  // a state index is a byte offset
inline constexpr int64_t SIMULATION_KEYBOARD_CHARACTER_SIZE = 8192;
inline constexpr int64_t SIMULATION_KEYBOARD_COORDINATE_SIZE = 8192;
inline constexpr int64_t SIMULATION_PUSH_BUTTON_SIZE = 8192;

// The error text: a 16-bit length, then at most this many bytes.
inline constexpr int64_t SIMULATION_ERROR_TEXT_CAPACITY = SIMULATION_ERROR_BUFFER_SIZE - 2;

// Key-event rings (both keyboard areas): 512 slots of 8 bytes, then the 16-bit
// read index and the 16-bit write index, byte offsets of slots used modulo the ring size.
inline constexpr int64_t KEY_RING_BYTES = 4096;
inline constexpr int64_t KEY_RING_SLOT_BYTES = 8;
inline constexpr int64_t KEY_RING_READ_INDEX_OFFSET = 4096;
inline constexpr int64_t KEY_RING_WRITE_INDEX_OFFSET = 4098;

// Unprefixed names, hence scoped.
enum class SimCommand : uint8_t { run = 0, refresh = 1, mode_reset = 2, quit_simulation = 3 };

// Command slots: slot k is the 64-bit word at byte offset 8 k of the command area.
enum CommandIndex : uint8_t {
    ctl_command = 0,
    ctl_command_id = 1,
    ctl_cycle_speed_ms = 2,
    ctl_exit = 3,
    ctl_level_manual_input = 4,
    ctl_level_manual_input_id = 5,
    ctl_test = 6,
};

// Setting slots: slot k is the 64-bit word at byte offset 8 k of the setting area.
enum StateIndex : uint8_t {
    sim_cycle = 0,
    sim_target_cycle = 1,
    sim_test_result = 2,
    sim_last_command_id = 3,
    sim_error_component = 4,
    sim_short_circuit_component_id_1 = 5,
    sim_short_circuit_component_id_2 = 6,
    sim_short_circuit_pin_1 = 7,
    sim_short_circuit_pin_2 = 8,
    sim_short_circuit_top_level_permanent_id_1 = 9,
    sim_short_circuit_top_level_permanent_id_2 = 10,
    sim_short_circuit_value_1 = 11,
    sim_short_circuit_value_2 = 12,
    sim_short_circuit_any_top_level_wire_id = 13,
    sim_running = 14,
};

// Ordered: a test's result only ever rises. Unprefixed names, hence scoped.
enum class TestResult : uint8_t { pass = 0, win = 1, fail = 2 };

// Start addresses of the eleven shared areas, which the program text embeds as
// numbers; null until shared_areas reserves them. They never move afterwards.
struct SharedAreas {
    uint8_t* simulation_state = nullptr;
    uint8_t* simulation_commands = nullptr;
    uint8_t* simulation_settings = nullptr;
    uint8_t* simulation_input_replay = nullptr;
    uint8_t* simulation_output_history_pins = nullptr;
    uint8_t* simulation_error_buffer = nullptr;
    uint8_t* simulation_ui_buffer = nullptr;
    uint8_t* simulation_keyboard_character = nullptr;
    uint8_t* simulation_keyboard_coordinate = nullptr;
    uint8_t* simulation_push_button = nullptr;
    uint8_t* ctl_input_replay_reset = nullptr;
    bool operator==(const SharedAreas&) const = default;
};

// A value's name as the program text writes it; "" outside the enumeration.
std::string to_text(SimCommand command);
std::string to_text(CommandIndex index);
std::string to_text(StateIndex index);
std::string to_text(TestResult result);

}  // namespace korvella
