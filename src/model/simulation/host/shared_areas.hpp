// shared_areas: the eleven memory areas through which the rest of the game
// drives the running simulation and reads it, and the command protocol over
// their slots. The areas are reserved once at start-up and never move.
// Slots are 64-bit words read and written whole; an id is published after the
// value it belongs to (release) and read before it (acquire). The simulation
// writes the setting slots, the host the command slots; send_command may be
// called from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/simulator_types.hpp"

namespace korvella {

// Start-up: reserves the areas, zero-filled, before any thread starts; later
// calls do nothing. False, after "Could not map view of file (N)." on standard
// output, when the system refuses one: the game cannot run without them.
bool init_shared_areas();

// Their start addresses, for the program text; null before init_shared_areas.
const SharedAreas& shared_areas();

// Every area zero and both id counters back at 1, as right after start-up.
// For tests; only while no simulation thread runs.
void restart_shared_areas();

// Raw slots.
void set_command_setting(CommandIndex slot, int64_t value);
int64_t get_command_setting(CommandIndex slot);
int64_t get_simulation_setting(StateIndex slot);
void set_simulation_setting(StateIndex slot, int64_t value);

// Commands: ids start at 1 and grow by 1 per command, whoever sends it.
void send_command(SimCommand command);
// True when the simulation has taken the newest command (also before any).
bool sim_is_synced();

// Manual level inputs: each gets a fresh id so that a repeated value is noticed.
void reset_simulation();
bool manual_input_used();
void set_manual_input(int64_t value);

// Words of the two input replay areas, one per level input at its global_input_start: the values the
// running simulation uses now, and those it takes at its next reset. The index comes from a schematic file:
// outside the 1,024 words a read gives 0 and a write is dropped with a log line.
uint64_t get_input_replay(int64_t index);
uint64_t get_input_replay_reset(int64_t index);
void set_input_replay(int64_t index, uint64_t value);
void set_input_replay_reset(int64_t index, uint64_t value);

// The state word at a byte offset (little-endian, any alignment); a negative
// offset reads offset 0, bytes beyond the area read as 0.
uint64_t sim_state_read_u64(int64_t offset);
// The low byte_count bytes (1 to 8) of value at a byte offset, little-endian. A write reaching outside the area
// comes from a stale or damaged index: it is dropped with a log line.
void sim_state_write(int64_t offset, uint64_t value, int64_t byte_count);

// The simulation's error text; "" when there is none.
std::string get_sim_error();

}  // namespace korvella
