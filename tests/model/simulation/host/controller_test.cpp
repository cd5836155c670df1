/*
 * Checks the host's reading side of the shared areas: state words masked to a pin's width, pin
 * values with their undriven flag, and the halted, last-command and test-result queries. The tests
 * first plant bytes and slots by hand, playing the simulation's part, then compare what the
 * controller functions return. No program runs here, so the state a test sees is what it wrote
 * itself, over areas that begin zeroed.
 */
#include "model/simulation/host/controller.hpp"

#include <gtest/gtest.h>

#include "areas_fixture.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

class Controller : public test::AreasTest {};

// Eight distinct bytes, lowest first in memory: 0x11 at the word's own offset, 0x22 after it. A
// wrong offset or mask therefore changes the result.
constexpr uint64_t WORD = 0x8877665544332211;

ValueStructure pin(WireCompKind kind, Allocation index, Allocation replay, int64_t word_size) {
    ValueStructure value;
    value.kind = kind;
    value.index = index;
    value.replay_index = replay;
    value.word_size = Bits{word_size};
    return value;
}

struct BitsCase {
    int64_t bit_count;
    uint64_t expected;
};

TEST_F(Controller, MaskedReadsKeepTheLowBits) {
    put_state(256, WORD);
    // Counts of zero or below give 0, and counts of 64 or above give the whole word. A plain shift
    // by 64 would be undefined, so both edges need their own path. With 8 bits the mask is 0xff
    // and leaves 0x11.
    const BitsCase cases[] = {{0, 0},     {-3, 0},    {1, 1}, {8, 0x11}, {63, WORD & ~(uint64_t(1) << 63)},
                              {64, WORD}, {100, WORD}};
    for (const BitsCase& c : cases) {
        SCOPED_TRACE(c.bit_count);
        EXPECT_EQ(sim_state_read_bits(256, c.bit_count), c.expected);
        EXPECT_EQ(read_pointer(shared_areas().simulation_state + 256, c.bit_count), c.expected);
        EXPECT_EQ(sim_state_get(shared_areas().simulation_state + 256, c.bit_count), c.expected);
    }
    EXPECT_EQ(sim_state_get(nullptr, 64), 0u);
}

struct PinCase {
    const char* name;
    ValueStructure pin;
    PinValue expected;
};

// The second member of the expected value is true for an undriven bus. The flag is the byte just
// before the word that is read: 255 for offset 256, 271 for offset 272. When a replay index is
// present it replaces the main index, for the flag as well as for the value.
TEST_F(Controller, PinValuesPreferTheOutputCacheAndReadTheDrivenFlagOfBuses) {
    put_state(256, WORD);  // byte 255 before it: driven flag 0
    put_state(272, 0xabcd);
    shared_areas().simulation_state[271] = 1;  // driven
    const Allocation at_256{256, Bytes{8}, true};
    const Allocation at_272{272, Bytes{8}, true};
    const PinCase cases[] = {
        {"undriven bus still gives its masked value", pin(wck_bus, at_256, NO_ALLOC, 16), {0x2211, true}},
        {"driven bus through its output cache", pin(wck_bus, at_256, at_272, 8), {0xcd, false}},
        {"normal pin ignores the flag byte", pin(wck_normal, at_256, NO_ALLOC, 8), {0x11, false}},
        {"wide word sizes read 64 bits", pin(wck_normal, at_272, at_256, 300), {WORD, false}},
    };
    for (const PinCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get_sim_state(c.pin), c.expected);
    }
}

TEST_F(Controller, ComponentInputsAndMemory) {
    put_state(256, WORD);
    Component component;
    component.kind = com_ram;
    // Four bits of the low byte 0x11 give 0x1.
    component.inputs = {pin(wck_normal, {256, Bytes{8}, false}, NO_ALLOC, 4)};
    component.memory = pin(wck_normal, {256, Bytes{8}, false}, NO_ALLOC, 8);
    EXPECT_EQ(get_input(component, 0), (PinValue{0x1, false}));
    EXPECT_THROW(get_input(component, 1), IndexError);
    EXPECT_EQ(get_memory(component), 0x11u);
    component.memory.word_size = Bits{64};
    EXPECT_EQ(get_memory(component), WORD);
    component.memory.word_size = Bits{0};
    EXPECT_EQ(get_memory(component), 0u);

    component.kind = com_none;  // an empty entry is never read
    EXPECT_EQ(get_input(component, 5), (PinValue{0, false}));
    EXPECT_EQ(get_memory(component), 0u);
}

TEST_F(Controller, HaltedOnceTheNewestCommandIsTakenAndNoRunGoesOn) {
    EXPECT_TRUE(sim_halted());
    send_command(SimCommand::run);
    EXPECT_FALSE(sim_halted());  // not taken yet
    set_simulation_setting(sim_running, 1);
    set_simulation_setting(sim_last_command_id, 1);
    EXPECT_FALSE(sim_halted());  // taken, still running
    set_simulation_setting(sim_running, 0);
    // Halted needs both conditions: the taken id equals the sent id, and the running slot is 0.
    EXPECT_TRUE(sim_halted());
    EXPECT_EQ(get_sim_last_command(), SimCommand::run);
}

TEST_F(Controller, LastCommandOutsideItsEnumerationIsARangeError) {
    set_command_setting(ctl_command, int64_t(SimCommand::quit_simulation));
    EXPECT_EQ(get_sim_last_command(), SimCommand::quit_simulation);
    // The last enumerator is 3, so 4 is the first value past the end.
    set_command_setting(ctl_command, 4);
    EXPECT_THROW(get_sim_last_command(), RangeError);
}

struct ResultCase {
    int64_t slot;
    TestResult expected;
};

TEST_F(Controller, TestResultOutsideItsEnumerationIsAFail) {
    const ResultCase cases[] = {{0, TestResult::pass}, {1, TestResult::win},   {2, TestResult::fail},
                                {3, TestResult::fail}, {-1, TestResult::fail}, {1 << 20, TestResult::fail}};
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.slot);
        set_simulation_setting(sim_test_result, c.slot);
        EXPECT_EQ(sim_get_test_state(), c.expected);
    }
}

}  // namespace
}  // namespace korvella
