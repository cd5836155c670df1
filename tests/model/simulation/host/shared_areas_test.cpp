/*
 * Checks the memory that the host and the simulation share: how the areas are mapped, how commands
 * and manual inputs are numbered, and how words are read and written at the edges. The host writes
 * command slots and the simulation answers in setting slots; the two are in step when the
 * simulation's last taken id equals the id last sent. The tests set the simulation's slots
 * themselves, so no program is needed. Several tests write through the accessors and then look at
 * the raw bytes, which pins down the layout as well as the behaviour.
 */
#include "model/simulation/host/shared_areas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "areas_fixture.hpp"

namespace korvella {
namespace {

using test::AreasTest;

// The permissions ("rw-p") of the mapping that holds the address.
std::string mapping_permissions(const void* address) {
    // Linux lists a mapping per line as a hexadecimal range and its permissions. The end of a
    // range is exclusive: for 1000-3000, address 0x2fff is inside and 0x3000 is not.
    std::ifstream maps("/proc/self/maps");
    auto at = reinterpret_cast<uintptr_t>(address);
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions;
        fields >> range >> permissions;
        uintptr_t start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        uintptr_t end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (at >= start && at < end) return permissions;
    }
    // No mapping holds the address; the empty text then fails the caller's comparison.
    return "";
}

struct AreaCase {
    const char* name;
    uint8_t* start;
    int64_t size;
};

// Looks at the first and last byte of an area, so one that is mapped too short is caught at its
// end.
TEST_F(AreasTest, ElevenZeroedAreasReadAndWriteOnly) {
    const SharedAreas& areas = shared_areas();
    const AreaCase cases[] = {
        {"state", areas.simulation_state, SIMULATION_STATE_SIZE},
        {"commands", areas.simulation_commands, SIMULATION_COMMANDS_SIZE},
        {"settings", areas.simulation_settings, SIMULATION_SETTINGS_SIZE},
        {"input replay", areas.simulation_input_replay, SIMULATION_INPUT_REPLAY_SIZE},
        {"output history", areas.simulation_output_history_pins, SIMULATION_OUTPUT_HISTORY_PINS_SIZE},
        {"error", areas.simulation_error_buffer, SIMULATION_ERROR_BUFFER_SIZE},
        {"ui", areas.simulation_ui_buffer, SIMULATION_UI_BUFFER_SIZE},
        {"keyboard character", areas.simulation_keyboard_character, SIMULATION_KEYBOARD_CHARACTER_SIZE},
        {"keyboard coordinate", areas.simulation_keyboard_coordinate, SIMULATION_KEYBOARD_COORDINATE_SIZE},
        {"push button", areas.simulation_push_button, SIMULATION_PUSH_BUTTON_SIZE},
        {"input replay reset", areas.ctl_input_replay_reset, CTL_INPUT_REPLAY_RESET_SIZE},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.start, nullptr);
        EXPECT_EQ(c.start[0], 0);
        EXPECT_EQ(c.start[c.size - 1], 0);
        c.start[c.size - 1] = 7;  // the whole size is writable
        EXPECT_EQ(mapping_permissions(c.start), "rw-p");
        EXPECT_EQ(mapping_permissions(c.start + c.size - 1), "rw-p");
        // Below 2 GiB, where the simulation's code reaches them with 32-bit displacements.
        EXPECT_LE(reinterpret_cast<uintptr_t>(c.start + c.size), uintptr_t(1) << 31);
    }
    // The addresses are copied before the second call. Programs have them written into their text,
    // so a move would leave a running program on the old memory.
    SharedAreas before = areas;
    ASSERT_TRUE(init_shared_areas());
    EXPECT_EQ(shared_areas(), before);  // reserved once, never moved
}

// A command gets the next id, 1 and then 2. The id, not the command's value, tells the simulation
// that something new was sent, so sending the same command twice still counts as two.
TEST_F(AreasTest, CommandIdsAndSync) {
    EXPECT_TRUE(sim_is_synced());  // both ids 0 before any command
    send_command(SimCommand::mode_reset);
    EXPECT_EQ(get_command_setting(ctl_command), int64_t(SimCommand::mode_reset));
    EXPECT_EQ(get_command_setting(ctl_command_id), 1);
    EXPECT_FALSE(sim_is_synced());
    set_simulation_setting(sim_last_command_id, 1);  // the simulation takes it
    EXPECT_TRUE(sim_is_synced());
    send_command(SimCommand::run);
    EXPECT_EQ(get_command_setting(ctl_command), int64_t(SimCommand::run));
    EXPECT_EQ(get_command_setting(ctl_command_id), 2);
    EXPECT_FALSE(sim_is_synced());
}

// An id of 0 means that no manual input was given since the reset. The value cannot show this,
// because 0 is itself a possible input.
TEST_F(AreasTest, ManualInputIdsRestartWithAReset) {
    reset_simulation();
    EXPECT_FALSE(manual_input_used());
    set_manual_input(42);
    EXPECT_TRUE(manual_input_used());
    EXPECT_EQ(get_command_setting(ctl_level_manual_input), 42);
    EXPECT_EQ(get_command_setting(ctl_level_manual_input_id), 1);
    set_manual_input(42);  // the same value again is a new input
    EXPECT_EQ(get_command_setting(ctl_level_manual_input_id), 2);
    reset_simulation();
    EXPECT_FALSE(manual_input_used());
    EXPECT_EQ(get_command_setting(ctl_level_manual_input_id), 0);
    set_manual_input(-5);
    EXPECT_EQ(get_command_setting(ctl_level_manual_input), -5);
    EXPECT_EQ(get_command_setting(ctl_level_manual_input_id), 1);
}

TEST_F(AreasTest, SlotsAreWholeLittleEndianWordsAtEightTimesTheirIndex) {
    set_command_setting(ctl_cycle_speed_ms, -1);
    set_simulation_setting(sim_running, 0x0102030405060708);
    uint64_t speed = 0;
    // Byte 16 is slot 2 times 8. Writing -1 sets all 64 bits, which shows that the sign fills the
    // whole word.
    std::memcpy(&speed, shared_areas().simulation_commands + 16, 8);
    EXPECT_EQ(speed, ~uint64_t(0));
    // The running flag is slot 14, so its word begins at byte 112 with the lowest byte, 0x08.
    EXPECT_EQ(shared_areas().simulation_settings[14 * 8], 0x08);
    EXPECT_EQ(get_simulation_setting(sim_running), 0x0102030405060708);
}

TEST_F(AreasTest, InputReplayWordsByIndexAndNothingOutsideTheArea) {
    // Word 1023 is the last one: it starts at byte 8184 and ends with the area at 8192.
    put_word(shared_areas().simulation_input_replay, 8 * 1023, 0x0102030405060708);
    EXPECT_EQ(get_input_replay(1023), 0x0102030405060708u);
    set_input_replay_reset(5, 42);
    EXPECT_EQ(get_input_replay_reset(5), 42u);
    uint64_t stored = 0;
    std::memcpy(&stored, shared_areas().ctl_input_replay_reset + 40, 8);
    EXPECT_EQ(stored, 42u);

    testing::internal::CaptureStdout();
    for (int64_t index : {int64_t(-1), int64_t(1024), int64_t(65535), INT64_MIN}) {
        // The value is all ones, so a stray write inside the area would show in the count of zero
        // bytes below.
        set_input_replay_reset(index, ~uint64_t(0));
        EXPECT_EQ(get_input_replay(index), 0u);
        EXPECT_EQ(get_input_replay_reset(index), 0u);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to set input replay word 1024: the area holds 1024 words\n"), std::string::npos);
    const uint8_t* reset = shared_areas().ctl_input_replay_reset;
    // 42 fits in one byte of its word, so exactly one byte of the area differs from zero.
    EXPECT_EQ(std::count(reset, reset + CTL_INPUT_REPLAY_RESET_SIZE, 0), CTL_INPUT_REPLAY_RESET_SIZE - 1);
}

// The running simulation's words take the same bounds as the reset words.
TEST_F(AreasTest, LiveInputReplayWordsByIndex) {
    set_input_replay(7, 99);
    EXPECT_EQ(get_input_replay(7), 99u);
    // The live words and the reset words are separate areas; writing word 7 of one leaves word 7
    // of the other at 0.
    EXPECT_EQ(get_input_replay_reset(7), 0u);
    testing::internal::CaptureStdout();
    set_input_replay(1024, 1);
    set_input_replay(-1, 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to set input replay word -1: the area holds 1024 words\n"), std::string::npos);
    const uint8_t* live = shared_areas().simulation_input_replay;
    EXPECT_EQ(std::count(live, live + SIMULATION_INPUT_REPLAY_SIZE, 0), SIMULATION_INPUT_REPLAY_SIZE - 1);
}

// Writes of one, two, four or eight bytes, little-endian; past either end of the area nothing is written.
TEST_F(AreasTest, StateWritesOfAWidthInsideTheArea) {
    put_state(16, ~uint64_t{0});
    // Starting from all ones, the single byte 0x34 replaces the lowest byte and the upper part of
    // 0x1234 is cut off. The next write puts 0xCD at 17 and 0xAB at 18, which reads back from 16
    // as 0xABCD34 below the remaining ones.
    sim_state_write(16, 0x1234, 1);
    EXPECT_EQ(sim_state_read_u64(16), 0xFFFFFFFFFFFFFF34);
    sim_state_write(17, 0xABCD, 2);
    EXPECT_EQ(sim_state_read_u64(16), 0xFFFFFFFFFFABCD34);
    sim_state_write(SIMULATION_STATE_SIZE - 8, 0x0102030405060708, 8);
    EXPECT_EQ(sim_state_read_u64(SIMULATION_STATE_SIZE - 8), 0x0102030405060708u);
    testing::internal::CaptureStdout();
    // Four bytes from here would pass the end by one. The write is dropped whole, with no part of
    // it stored in the last three bytes.
    sim_state_write(SIMULATION_STATE_SIZE - 3, ~uint64_t{0}, 4);
    sim_state_write(-1, ~uint64_t{0}, 1);
    // Adding the width to this offset would overflow, so the bounds check has to hold without that
    // sum.
    sim_state_write(INT64_MAX, ~uint64_t{0}, 8);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Failed to write state word -1: the area holds 10240000 bytes"), std::string::npos);
    EXPECT_EQ(sim_state_read_u64(SIMULATION_STATE_SIZE - 8), 0x0102030405060708u);
    // A write at -1 is refused, whereas a read at a negative offset is taken as a read at 0.
    EXPECT_EQ(sim_state_read_u64(0), 0u);
}

struct ReadCase {
    int64_t offset;
    uint64_t expected;
};

// The read at 3 takes five bytes of the first word, 55 44 33 22 11, and three of the second, 00 ff
// ee. Near the end the missing high bytes count as zero: the last three bytes a3 a2 a1 give
// 0xa1a2a3.
TEST_F(AreasTest, StateWordsAtAnyOffset) {
    put_state(0, 0x1122334455667788);
    put_state(8, 0x99aabbccddeeff00);
    put_state(SIMULATION_STATE_SIZE - 8, 0xa1a2a3a4a5a6a7a8);
    const ReadCase cases[] = {
        {0, 0x1122334455667788},
        {-8, 0x1122334455667788},  // a negative offset reads offset 0
        {3, 0xeeff001122334455},   // unaligned
        {SIMULATION_STATE_SIZE - 8, 0xa1a2a3a4a5a6a7a8},
        {SIMULATION_STATE_SIZE - 3, 0xa1a2a3},  // only the bytes inside the area
        {SIMULATION_STATE_SIZE, 0},
        {INT64_MAX, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(sim_state_read_u64(c.offset), c.expected);
    }
}

TEST_F(AreasTest, ErrorTextIsItsLengthThenItsBytes) {
    uint8_t* buffer = shared_areas().simulation_error_buffer;
    std::memcpy(buffer + 2, "Wrong outputXYZ", 15);
    // The length is still 0, so the bytes already in place are not part of the text.
    EXPECT_EQ(get_sim_error(), "");
    // Twelve bytes end right after "output"; the XYZ behind them must not appear.
    buffer[0] = 12;
    EXPECT_EQ(get_sim_error(), "Wrong output");
    buffer[0] = 0x03;
    buffer[1] = 0x01;  // 259: the length is little-endian
    EXPECT_EQ(get_sim_error().size(), 259u);
    buffer[0] = 0xff;
    buffer[1] = 0xff;  // longer than the area holds
    // The length field can say 65535, so it is cut to the capacity before the bytes are copied.
    EXPECT_EQ(get_sim_error().size(), size_t(SIMULATION_ERROR_TEXT_CAPACITY));
}

}  // namespace
}  // namespace korvella
