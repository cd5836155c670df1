/*
 * Maps the fixed set of memory areas at start-up and gives the host typed access to them: command
 * and setting slots, input replay words, raw state bytes and the error text. `init_shared_areas`
 * has to succeed before the accessors are used, as they reach memory through `reserved_areas`,
 * which checks for that. Slots and replay words go through `slot_at` as atomic 64-bit words, while
 * state and error text are handled byte by byte. Commands and manual inputs share one protocol:
 * under `counter_mutex` the value is stored first, then its id, then the counter moves on.
 */
#include "model/simulation/host/shared_areas.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "native/executable_code.hpp"

namespace korvella {

namespace {

// Pairs a member of `SharedAreas` with its size in bytes, so that reserving and zeroing walk the
// same table.
struct AreaPlan {
    uint8_t* SharedAreas::*field = nullptr;
    int64_t size = 0;
};

// In the order start-up reserves them.
const AreaPlan AREA_PLANS[] = {
    {&SharedAreas::simulation_state, SIMULATION_STATE_SIZE},
    {&SharedAreas::simulation_commands, SIMULATION_COMMANDS_SIZE},
    {&SharedAreas::simulation_settings, SIMULATION_SETTINGS_SIZE},
    {&SharedAreas::simulation_input_replay, SIMULATION_INPUT_REPLAY_SIZE},
    {&SharedAreas::simulation_output_history_pins, SIMULATION_OUTPUT_HISTORY_PINS_SIZE},
    {&SharedAreas::simulation_error_buffer, SIMULATION_ERROR_BUFFER_SIZE},
    {&SharedAreas::simulation_ui_buffer, SIMULATION_UI_BUFFER_SIZE},
    {&SharedAreas::simulation_keyboard_character, SIMULATION_KEYBOARD_CHARACTER_SIZE},
    {&SharedAreas::simulation_keyboard_coordinate, SIMULATION_KEYBOARD_COORDINATE_SIZE},
    {&SharedAreas::simulation_push_button, SIMULATION_PUSH_BUTTON_SIZE},
    {&SharedAreas::ctl_input_replay_reset, CTL_INPUT_REPLAY_RESET_SIZE},
};

// All pointers stay null until every area is mapped; a non-null `simulation_state` therefore
// stands for the whole set.
SharedAreas areas{};

// Guards the counters, and send_command's three steps against a second sender.
std::mutex counter_mutex;
// Both counters hold the id to be given next, so 1 means that none has been given yet.
int64_t simulation_next_command_id = 1;
int64_t simulation_next_manual_level_input_id = 1;

const SharedAreas& reserved_areas() {
    KV_CHECK(areas.simulation_state != nullptr, "the shared areas are reserved at start-up");
    return areas;
}

// `slot` counts 64-bit words, not bytes: slot 3 lies at byte 24. The index is not checked here;
// the replay functions check theirs before the call.
std::atomic_ref<uint64_t> slot_at(uint8_t* area, int64_t slot) {
    return std::atomic_ref<uint64_t>(reinterpret_cast<uint64_t*>(area)[slot]);
}

std::atomic_ref<uint64_t> command_slot(CommandIndex slot) {
    return slot_at(reserved_areas().simulation_commands, slot);
}

std::atomic_ref<uint64_t> setting_slot(StateIndex slot) { return slot_at(reserved_areas().simulation_settings, slot); }

constexpr int64_t INPUT_REPLAY_WORDS = SIMULATION_INPUT_REPLAY_SIZE / 8;
// One index check serves both replay areas, which holds only while they are equally large.
static_assert(CTL_INPUT_REPLAY_RESET_SIZE == SIMULATION_INPUT_REPLAY_SIZE);

bool is_input_replay_index(int64_t index) { return index >= 0 && index < INPUT_REPLAY_WORDS; }

void log_replay_index_outside(int64_t index) {
    log("Failed to set input replay word " + std::to_string(index) + ": the area holds " +
        std::to_string(INPUT_REPLAY_WORDS) + " words");
}

// The byte at the lowest address is the least significant: 0x34, 0x12 gives 0x1234. `count` may be
// at most 8, as a larger shift would be undefined.
uint64_t read_little_endian(const uint8_t* bytes, int64_t count) {
    uint64_t value = 0;
    for (int64_t i = 0; i < count; ++i) value |= uint64_t(bytes[i]) << (8 * i);
    return value;
}

}  // namespace

bool init_shared_areas() {
    if (areas.simulation_state != nullptr) return true;
    // Filled aside and copied at the end, so that a refusal halfway leaves `areas` null and not
    // partly set.
    SharedAreas reserved;
    for (const AreaPlan& plan : AREA_PLANS) {
        MappedArea area = map_shared_area(uint64_t(plan.size));
        if (area.start == nullptr) {
            log("Could not map view of file (" + std::to_string(area.error) + ").");
            return false;
        }
        reserved.*plan.field = area.start;
    }
    areas = reserved;
    return true;
}

const SharedAreas& shared_areas() { return areas; }

void restart_shared_areas() {
    // Plain memory writes, not atomic ones, hence no simulation thread may run meanwhile.
    for (const AreaPlan& plan : AREA_PLANS) std::memset(reserved_areas().*plan.field, 0, size_t(plan.size));
    std::lock_guard lock(counter_mutex);
    simulation_next_command_id = 1;
    simulation_next_manual_level_input_id = 1;
}

void set_command_setting(CommandIndex slot, int64_t value) {
    command_slot(slot).store(uint64_t(value), std::memory_order_release);
}

int64_t get_command_setting(CommandIndex slot) { return int64_t(command_slot(slot).load(std::memory_order_acquire)); }

int64_t get_simulation_setting(StateIndex slot) { return int64_t(setting_slot(slot).load(std::memory_order_acquire)); }

void set_simulation_setting(StateIndex slot, int64_t value) {
    setting_slot(slot).store(uint64_t(value), std::memory_order_release);
}

void send_command(SimCommand command) {
    std::lock_guard lock(counter_mutex);
    int64_t id = simulation_next_command_id;
    // Computed before the stores, so that an id that cannot grow is caught while nothing has been
    // published.
    int64_t next = checked_add<int64_t>(id, 1);
    set_command_setting(ctl_command, int64_t(command));
    // The id goes last: its release store makes the command visible to a reader that acquires the
    // new id. In the other order a reader could pair the new id with the old command.
    set_command_setting(ctl_command_id, id);
    simulation_next_command_id = next;
}

// The simulation echoes the id it took last. Before the first command both slots are 0 and so
// equal.
bool sim_is_synced() { return get_simulation_setting(sim_last_command_id) == get_command_setting(ctl_command_id); }

void reset_simulation() {
    std::lock_guard lock(counter_mutex);
    // With the slot at 0, the next input, which gets id 1 again, still shows as a change.
    set_command_setting(ctl_level_manual_input_id, 0);
    simulation_next_manual_level_input_id = 1;
}

bool manual_input_used() {
    std::lock_guard lock(counter_mutex);
    // After one input the counter stands at 2; `reset_simulation` makes this false again.
    return simulation_next_manual_level_input_id != 1;
}

void set_manual_input(int64_t value) {
    std::lock_guard lock(counter_mutex);
    int64_t id = simulation_next_manual_level_input_id;
    int64_t next = checked_add<int64_t>(id, 1);
    set_command_setting(ctl_level_manual_input, value);
    set_command_setting(ctl_level_manual_input_id, id);
    simulation_next_manual_level_input_id = next;
}

uint64_t get_input_replay(int64_t index) {
    // The 0 for an index outside looks the same as a stored 0, and nothing is logged.
    if (!is_input_replay_index(index)) return 0;
    return slot_at(reserved_areas().simulation_input_replay, index).load(std::memory_order_acquire);
}

uint64_t get_input_replay_reset(int64_t index) {
    if (!is_input_replay_index(index)) return 0;
    return slot_at(reserved_areas().ctl_input_replay_reset, index).load(std::memory_order_acquire);
}

void set_input_replay(int64_t index, uint64_t value) {
    if (!is_input_replay_index(index)) return log_replay_index_outside(index);
    slot_at(reserved_areas().simulation_input_replay, index).store(value, std::memory_order_release);
}

void set_input_replay_reset(int64_t index, uint64_t value) {
    if (!is_input_replay_index(index)) return log_replay_index_outside(index);
    slot_at(reserved_areas().ctl_input_replay_reset, index).store(value, std::memory_order_release);
}

uint64_t sim_state_read_u64(int64_t offset) {
    offset = std::max<int64_t>(offset, 0);
    // The allocator does not bound offsets by the area; a word past its end must not be read.
    if (offset >= SIMULATION_STATE_SIZE) return 0;
    // Near the end fewer bytes are left: at `SIMULATION_STATE_SIZE - 3` three are read and the
    // upper five bytes of the result are 0.
    int64_t count = std::min<int64_t>(8, SIMULATION_STATE_SIZE - offset);
    return read_little_endian(reserved_areas().simulation_state + offset, count);
}

void sim_state_write(int64_t offset, uint64_t value, int64_t byte_count) {
    KV_CHECK(byte_count >= 1 && byte_count <= 8, "a state write is one to eight bytes");
    // The size is subtracted from the area, not added to `offset`, so a huge offset cannot
    // overflow the test. For 8 bytes the last accepted offset is `SIMULATION_STATE_SIZE - 8`.
    if (offset < 0 || offset > SIMULATION_STATE_SIZE - byte_count) {
        log("Failed to write state word " + std::to_string(offset) + ": the area holds " +
            std::to_string(SIMULATION_STATE_SIZE) + " bytes");
        return;
    }
    uint8_t* bytes = reserved_areas().simulation_state + offset;
    // Bits above `byte_count` bytes are dropped: 0x1234 written as one byte stores 0x34.
    for (int64_t i = 0; i < byte_count; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

// The buffer starts with a two-byte little-endian length and the text follows from byte 2; a
// length of 0 gives "".
std::string get_sim_error() {
    const uint8_t* buffer = reserved_areas().simulation_error_buffer;
    // The simulation writes the length unchecked; the text never reaches past the area.
    int64_t length = std::min<int64_t>(int64_t(read_little_endian(buffer, 2)), SIMULATION_ERROR_TEXT_CAPACITY);
    return std::string(reinterpret_cast<const char*>(buffer + 2), size_t(length));
}

}  // namespace korvella
