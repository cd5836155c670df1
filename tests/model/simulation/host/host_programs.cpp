/*
 * Builds the source text of a small simulation program around the addresses of this process's
 * shared areas, and reads back the slots it reports through. The program polls the command id,
 * echoes a new one, records what it took, runs the caller's statements and then obeys the command.
 */
#include "host_programs.hpp"

#include <atomic>

#include "model/simulation/host/shared_areas.hpp"

namespace korvella::test {

namespace {

// The id is echoed before the caller's statements run, so a program that hangs or faults in them
// has already taken its command. Markers 1 to 6 use slots 18 to 29; a marker of 7 would overwrite
// 30 and 31.
const char* const ECHO_PROGRAM = R"(const #MARKER = @MARKER
var commands = Ptr @COMMANDS
var settings = Ptr @SETTINGS
def get_command(slot: Int) U64 { return load(<U64>, .commands + slot * 8) }
def get_setting(slot: Int) U64 { return load(<U64>, .settings + slot * 8) }
def set_setting(slot: Int, value: U64) { store(.settings + slot * 8, value) }
def dive(n: Int) Int { return dive(n + 1) + 1 }
var last_command_id: U64
var taken: U64
run_sim: while true {
    while get_command(1) == last_command_id { sleep(@POLL) }
    last_command_id = get_command(1)
    set_setting(3, last_command_id)
    let command = get_command(0)
    taken += 1
    if taken == 1 {
        set_setting(16 + 2 * #MARKER, last_command_id)
        set_setting(17 + 2 * #MARKER, command)
    }
    set_setting(30, U64 #MARKER)
    set_setting(31, taken)
@ON_COMMAND
    if command == 0 {
        set_setting(14, 1)
        set_setting(0, get_setting(1))
        set_setting(14, 0)
    }
    if command == 3 { break run_sim }
}
)";

std::string address_of(const uint8_t* area) { return std::to_string(reinterpret_cast<uintptr_t>(area)); }

// Replaces the first occurrence; the name must be present, or replace throws.
void fill_in(std::string& text, const std::string& name, const std::string& value) {
    text.replace(text.find(name), name.size(), value);
}

}  // namespace

std::string echo_program(const ProgramShape& shape) {
    std::string text = ECHO_PROGRAM;
    fill_in(text, "@MARKER", std::to_string(shape.marker));
    fill_in(text, "@COMMANDS", address_of(shared_areas().simulation_commands));
    fill_in(text, "@SETTINGS", address_of(shared_areas().simulation_settings));
    fill_in(text, "@POLL", shape.poll);
    // Filled in last, so the caller's statements are not searched for placeholders.
    fill_in(text, "@ON_COMMAND", shape.on_command);
    return text;
}

int64_t read_test_setting(int64_t slot) {
    auto* words = reinterpret_cast<uint64_t*>(shared_areas().simulation_settings);
    // The program writes from its own thread, hence the atomic load.
    return int64_t(std::atomic_ref<uint64_t>(words[slot]).load(std::memory_order_acquire));
}

}  // namespace korvella::test
