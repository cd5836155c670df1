// Tiny circuits of the memory, level-pin and device rules, compiled and run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "component_code_runner.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/device_input.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/program/component_code.hpp"

namespace korvella {
namespace {

using namespace ordering_test;
using test::SimulationTest;

// A RAM at `slot` with ports stacked on it, the one next to the RAM first.
struct MemoryStack {
    int64_t ram = 0;
    std::vector<int64_t> ports{};
};

MemoryStack add_memory_stack(Circuit& circuit, int64_t slot, const std::vector<ComponentKind>& bottom_up,
                             int64_t word_size, bool little_endian, std::vector<uint64_t> settings = {0, 0, 0}) {
    MemoryStack stack{};
    const int16_t x = slot_point(slot).x;
    stack.ram = add(circuit, com_ram, Point{x, 20}, bits(8));
    Component& ram = circuit.components[size_t(stack.ram)];
    ram.settings = std::move(settings);
    ram.buffer_info.size = bytes(256);
    ram.buffer_info.is_little_endian = little_endian;
    int16_t y = 20;
    int16_t rows = 9;
    for (ComponentKind kind : bottom_up) {
        y = int16_t(y - rows - (kind == com_store_port ? 1 : 0));
        stack.ports.push_back(add(circuit, kind, Point{x, y}, bits(word_size)));
        rows = 2;
    }
    return stack;
}

int64_t place_in_order(const std::vector<int64_t>& solve_order, int64_t index) {
    return std::find(solve_order.begin(), solve_order.end(), index) - solve_order.begin();
}

class ComponentCodeRun : public SimulationTest {};

// A store and a load of 16 bits at the memory's last address and at its first, in both byte orders.
TEST_F(ComponentCodeRun, SixteenBitStoreAndLoadInBothByteOrders) {
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        Circuit circuit{};
        // The load stands above the store, so it reads before the store writes in the same cycle.
        const MemoryStack stack = add_memory_stack(circuit, 0, {com_store_port, com_load_port}, 16, little);
        const int64_t store = stack.ports[0], load = stack.ports[1];
        const int64_t on = add(circuit, com_on, slot_point(2), bits(1));
        const int64_t address = add_constant(circuit, 3, 32, little ? 255 : 0);
        const int64_t value = add_constant(circuit, 4, 16, 0x1234);
        link(circuit, on, 0, store, 0);
        link(circuit, address, 0, store, 1);
        link(circuit, value, 0, store, 2);
        link(circuit, on, 0, load, 0);
        link(circuit, address, 0, load, 1);
        ASSERT_EQ(start(circuit), "");
        run_to(0);
        EXPECT_EQ(output_value(load, 0).value, 0u);
        const std::vector<uint8_t> memory = memory_bytes(stack.ram);
        if (little) {
            EXPECT_EQ(memory[255], 0x34);  // the high byte fell past the end and was cleared
        } else {
            EXPECT_EQ(memory[0], 0x12);
            EXPECT_EQ(memory[1], 0x34);
        }
        run_to(1);
        EXPECT_EQ(output_value(load, 0), (PinValue{little ? 0x0034u : 0x1234u, false}));
        end_simulation(host);
    }
}

// A RAM with one load port, always enabled, that reads the address a 32-bit counter gives: each cycle the next.
struct CountingLoad {
    MemoryStack stack{};
    int64_t counter = 0;
};

CountingLoad counting_load(Circuit& circuit, std::vector<uint64_t> ram_settings) {
    CountingLoad made{add_memory_stack(circuit, 0, {com_load_port}, 8, true, std::move(ram_settings))};
    made.counter = add(circuit, com_counter, slot_point(2), bits(32));
    const int64_t on = add(circuit, com_on, slot_point(3), bits(1));
    link(circuit, on, 0, made.stack.ports[0], 0);
    link(circuit, made.counter, 0, made.stack.ports[0], 1);
    return made;
}

// Depth 2: the word read for an address reaches the output two cycles later, with that cycle's enable.
TEST_F(ComponentCodeRun, PipelinedPortDelaysByTheDepth) {
    Circuit circuit{};
    const CountingLoad load = counting_load(circuit, {1, 2, 0});
    const MemoryStack& stack = load.stack;
    const int64_t port = stack.ports[0];
    ASSERT_EQ(start(circuit), "");
    ASSERT_EQ(ordered(port).kind, com_pipelined_load_port);
    for (int64_t address = 0; address < 256; ++address) write_memory_byte(stack.ram, address, uint8_t(address + 100));
    for (int64_t cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE(cycle);
        run_to(cycle);
        const PinValue expected = cycle < 2 ? PinValue{0, true} : PinValue{uint64_t(cycle - 2 + 100), false};
        EXPECT_EQ(output_value(port, 0), expected);
    }
}

// A program memory halts a run at the end of the cycle in which its load port reads an address on the
// memory's breakpoint list; the next run goes on from there. The list is read in every cycle: emptied, it halts
// nowhere (an address past the count is none), and a list set again halts at once, on both tiers.
TEST_F(ComponentCodeRun, ABreakpointHaltsTheRunAtTheCycleThatReadsItsAddress) {
    for (const bool optimizing : {false, true}) {
        SCOPED_TRACE(optimizing ? "optimizing tier" : "fast tier");
        Circuit circuit{};
        const CountingLoad load = counting_load(circuit, {0, 0, 0});
        const MemoryStack& stack = load.stack;
        const int64_t counter = load.counter;
        circuit.components[size_t(stack.ram)].buffer_info.init_data = ini_assembler;
        host.optimize = false;
        optimized_start = optimizing;
        ASSERT_EQ(start(circuit), "");
        const auto set_list = [&](std::vector<uint16_t> list) {  // the count, then the addresses
            std::memcpy(reinterpret_cast<void*>(uintptr_t(ordered(stack.ram).buffer.settings)), list.data(),
                        list.size() * sizeof(uint16_t));
        };
        set_list({2, 300, 5});
        run_to(1000);
        EXPECT_EQ(get_simulation_setting(sim_cycle), 5);
        EXPECT_EQ(output_value(counter, 0).value, 5u);
        run_to(1000);
        EXPECT_EQ(get_simulation_setting(sim_cycle), 300);
        set_list({0, 400});
        run_to(600);
        EXPECT_EQ(get_simulation_setting(sim_cycle), 600);
        set_list({1, 700});
        run_to(1000);
        EXPECT_EQ(get_simulation_setting(sim_cycle), 700);
        run_to(1000);
        EXPECT_EQ(get_simulation_setting(sim_cycle), 1000);
        end_simulation(host);
    }
}

TEST_F(ComponentCodeRun, CounterWrapsAtItsWidth) {
    Circuit circuit{};
    const int64_t counter = add(circuit, com_counter, slot_point(0), bits(8));
    ASSERT_EQ(start(circuit), "");
    run_to(255);
    EXPECT_EQ(output_value(counter, 0).value, 255u);
    run_to(256);
    EXPECT_EQ(output_value(counter, 0).value, 0u);
}

// The 64-bit adder has no wider type to carry into: every operand pair at the wrap point.
TEST_F(ComponentCodeRun, SixtyFourBitAdderCarriesAtTheWrapPoint) {
    constexpr uint64_t ONES = ~uint64_t{0};
    struct Case {
        uint64_t a, b, carry_in, sum, carry_out;
    };
    const Case cases[] = {
        {ONES, ONES, 1, ONES, 1}, {ONES, ONES, 0, ONES - 1, 1}, {ONES, 0, 1, 0, 1}, {5, ONES, 1, 5, 1}, {5, 0, 0, 5, 0},
        {0, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b) + " + " + std::to_string(c.carry_in));
        Circuit circuit{};
        const int64_t adder = add(circuit, com_add, slot_point(0), bits(64));
        link(circuit, add_constant(circuit, 1, 64, c.a), 0, adder, 0);
        link(circuit, add_constant(circuit, 2, 64, c.b), 0, adder, 1);
        link(circuit, add_constant(circuit, 3, 1, c.carry_in), 0, adder, 2);
        ASSERT_EQ(start(circuit), "");
        run_to(0);
        EXPECT_EQ(output_value(adder, 0).value, c.sum);
        EXPECT_EQ(output_value(adder, 1).value, c.carry_out);
        end_simulation(host);
    }
}

// Word operations at their edges, each output read twice: from the frame's refresh, and from a register
// that stored what the cycle computed. The cycle's code and the refresh's are written apart, so both are
// read, on both tiers. A carry in left unwired adds nothing; a zero divisor gives 0.
TEST_F(ComponentCodeRun, WordOperationsAtTheirEdgesAgreeInTheCycleAndTheRefreshOnBothTiers) {
    constexpr uint64_t ONES = ~uint64_t{0};
    constexpr uint64_t HIGH = uint64_t{1} << 63;
    constexpr int64_t UNWIRED = -1;
    struct Case {
        ComponentKind kind;
        int64_t width;
        uint64_t a, b;
        int64_t carry_in;  // the adder's, or UNWIRED
        uint64_t out, carry_out;
    };
    const Case cases[] = {
        {com_add, 64, ONES, 1, UNWIRED, 0, 1},
        {com_add, 64, ONES, 0, UNWIRED, ONES, 0},
        {com_add, 64, 0, ONES, UNWIRED, ONES, 0},
        {com_add, 64, HIGH, HIGH, UNWIRED, 0, 1},
        {com_add, 64, ONES, ONES, 1, ONES, 1},
        {com_add, 64, 5, ONES, 1, 5, 1},
        {com_add, 64, 5, 0, 1, 6, 0},
        {com_add, 64, ONES, 0, 1, 0, 1},
        {com_add, 64, ONES, 1, 0, 0, 1},
        {com_add, 8, 255, 1, UNWIRED, 0, 1},
        {com_add, 8, 200, 55, 1, 0, 1},
        {com_add, 8, 100, 27, 0, 127, 0},
        {com_rol, 64, HIGH | 1, 0, UNWIRED, HIGH | 1, 0},
        {com_rol, 64, HIGH | 1, 1, UNWIRED, 3, 0},
        {com_rol, 64, HIGH | 1, 64, UNWIRED, HIGH | 1, 0},
        {com_rol, 64, HIGH | 1, 65, UNWIRED, 3, 0},
        {com_rol, 64, HIGH | 1, ONES, UNWIRED, HIGH | (HIGH >> 1), 0},
        {com_ror, 64, HIGH | 1, 1, UNWIRED, HIGH | (HIGH >> 1), 0},
        {com_ror, 64, HIGH | 1, 127, UNWIRED, 3, 0},
        {com_ror, 32, 0x80000001, 33, UNWIRED, 0xc0000000, 0},
        {com_rol, 16, 0x8001, 15, UNWIRED, 0xc000, 0},
        {com_rol, 8, 0x81, 9, UNWIRED, 0x03, 0},
        {com_ror, 8, 0x81, 8, UNWIRED, 0x81, 0},
        {com_rol, 12, 0x801, 13, UNWIRED, 0x003, 0},
        {com_div, 64, 7, 0, UNWIRED, 0, 0},
        {com_mod, 64, 7, 0, UNWIRED, 0, 0},
        {com_div, 64, ONES, 3, UNWIRED, ONES / 3, 0},
        {com_mod, 64, ONES, HIGH, UNWIRED, HIGH - 1, 0},
        {com_div, 8, 255, 0, UNWIRED, 0, 0},
        {com_mod, 8, 255, 16, UNWIRED, 15, 0},
    };
    struct Placed {
        int64_t operation = 0, stored = 0, carry_stored = 0;
    };
    for (const bool optimizing : {false, true}) {
        SCOPED_TRACE(optimizing ? "optimizing tier" : "fast tier");
        Circuit circuit{};
        int64_t slot = 0;
        const int64_t on = add(circuit, com_on, slot_point(slot++));
        const auto stored_from = [&](int64_t from, size_t output, int64_t width) {
            const ComponentKind kind = width == 1 ? com_register_bit : com_register_word;
            const int64_t stored = add(circuit, kind, slot_point(slot++), bits(width));
            link_late(circuit, on, 0, stored, 0);
            link_late(circuit, from, output, stored, 1);
            return stored;
        };
        std::vector<Placed> placed{};
        for (const Case& c : cases) {
            Placed p{};
            p.operation = add(circuit, c.kind, slot_point(slot++), bits(c.width));
            link(circuit, add_constant(circuit, slot++, c.width, c.a), 0, p.operation, 0);
            link(circuit, add_constant(circuit, slot++, c.width, c.b), 0, p.operation, 1);
            if (c.carry_in != UNWIRED) {
                link(circuit, add_constant(circuit, slot++, 1, uint64_t(c.carry_in)), 0, p.operation, 2);
            }
            p.stored = stored_from(p.operation, 0, c.width);
            if (c.kind == com_add) p.carry_stored = stored_from(p.operation, 1, 1);
            placed.push_back(p);
        }
        host.optimize = false;
        optimized_start = optimizing;
        ASSERT_EQ(start(circuit), "");
        run_to(1);
        for (size_t n = 0; n < std::size(cases); ++n) {
            const Case& c = cases[n];
            SCOPED_TRACE(to_text(c.kind) + " " + std::to_string(c.width) + ": " + std::to_string(c.a) + ", " +
                         std::to_string(c.b) + ", carry in " + std::to_string(c.carry_in));
            EXPECT_EQ(output_value(placed[n].operation, 0).value, c.out);
            EXPECT_EQ(output_value(placed[n].stored, 0).value, c.out);
            if (c.kind != com_add) continue;
            EXPECT_EQ(output_value(placed[n].operation, 1).value, c.carry_out);
            EXPECT_EQ(output_value(placed[n].carry_stored, 0).value, c.carry_out);
        }
        end_simulation(host);
    }
}

// Two enabled keyboards on one ring take successive events within one cycle, in solve order.
TEST_F(ComponentCodeRun, TwoKeyboardsTakeTwoEventsInOneCycle) {
    Circuit circuit{};
    const int64_t first = add(circuit, com_keyboard, slot_point(0), bits(8));
    const int64_t second = add(circuit, com_keyboard, slot_point(1), bits(8));
    const int64_t on = add(circuit, com_on, slot_point(2), bits(1));
    link(circuit, on, 0, first, 0);
    link(circuit, on, 0, second, 0);
    ASSERT_EQ(start(circuit), "");
    simulator_queue_key_down(kr_character, 'A');
    simulator_queue_key_up(kr_character, 'B');
    run_to(0);
    const bool first_reads_first = place_in_order(order.solve_order, first) < place_in_order(order.solve_order, second);
    const int64_t earlier = first_reads_first ? first : second;
    const int64_t later = first_reads_first ? second : first;
    EXPECT_EQ(output_value(earlier, 0).value, 1u);
    EXPECT_EQ(output_value(earlier, 1).value, 1u);  // pressed
    EXPECT_EQ(output_value(earlier, 2).value, uint64_t('A'));
    EXPECT_EQ(output_value(later, 0).value, 1u);
    EXPECT_EQ(output_value(later, 1).value, 0u);  // released
    EXPECT_EQ(output_value(later, 2).value, uint64_t('B'));
    run_to(1);
    EXPECT_EQ(output_value(earlier, 0).value, 0u);
    EXPECT_EQ(output_value(later, 0).value, 0u);
}

// The release of key code 0 is an event word of 0; taking it must move the read index on.
TEST_F(ComponentCodeRun, ReleaseOfKeyCodeZeroDoesNotJamTheRing) {
    Circuit circuit{};
    const int64_t keyboard = add(circuit, com_keyboard, slot_point(0), bits(8));
    const int64_t on = add(circuit, com_on, slot_point(1), bits(1));
    link(circuit, on, 0, keyboard, 0);
    ASSERT_EQ(start(circuit), "");
    simulator_queue_key_up(kr_character, 0);
    simulator_queue_key_down(kr_character, 'C');
    run_to(0);
    EXPECT_EQ(output_value(keyboard, 0).value, 1u);
    EXPECT_EQ(output_value(keyboard, 2).value, 0u);
    run_to(1);
    EXPECT_EQ(output_value(keyboard, 0).value, 1u);
    EXPECT_EQ(output_value(keyboard, 1).value, 1u);
    EXPECT_EQ(output_value(keyboard, 2).value, uint64_t('C'));
    run_to(2);
    EXPECT_EQ(output_value(keyboard, 0).value, 0u);
}

// The message becomes the error text, cut to what the error area holds; backticks cannot end it.
TEST_F(ComponentCodeRun, HaltMessageLongerThanItsArea) {
    Circuit circuit{};
    const int64_t halt = add(circuit, com_halt, slot_point(0), bits(1));
    const int64_t on = add(circuit, com_on, slot_point(1), bits(1));
    circuit.components[size_t(halt)].custom_string = "`) halt() //" + std::string(5000, 'x');
    link(circuit, on, 0, halt, 0);
    ASSERT_EQ(start(circuit), "");
    run_to(10);
    EXPECT_EQ(get_simulation_setting(sim_cycle), 0);
    const std::string error = get_sim_error();
    EXPECT_EQ(int64_t(error.size()), SIMULATION_ERROR_TEXT_CAPACITY);
    EXPECT_TRUE(error.starts_with(") halt() //xxx"));
}

// Cycles whose records would lie past the history area are not recorded; the run goes on.
TEST_F(ComponentCodeRun, OutputHistoryStopsAtItsBound) {
    Circuit circuit{};
    const int64_t counter = add(circuit, com_counter, slot_point(0), bits(16));
    const int64_t output = add(circuit, com_level_output_word, slot_point(1), bits(16));
    circuit.components[size_t(output)].user_label = "Count";
    link(circuit, counter, 0, output, 0);
    Level level = test::runner_level();
    level.cycle_past_fail = 600;
    ASSERT_EQ(start(circuit, level), "");
    run_to(599);
    EXPECT_EQ(get_simulation_setting(sim_cycle), 599);
    const uint8_t* history = shared_areas().simulation_output_history_pins;
    const int64_t records = SIMULATION_OUTPUT_HISTORY_PINS_SIZE / 9;
    for (int64_t record = 0; record < records; ++record) {
        SCOPED_TRACE(record);
        uint64_t value = 0;
        std::memcpy(&value, history + record * 9 + 1, sizeof value);
        ASSERT_EQ(value, uint64_t(record));
        ASSERT_EQ(history[record * 9], 0);
    }
}

TEST_F(ComponentCodeRun, PushButtonAndScreen) {
    Circuit circuit{};
    const int64_t button = add(circuit, com_push_button, slot_point(0), bits(1));
    circuit.components[size_t(button)].settings = {12};
    const int64_t screen = add(circuit, com_screen, slot_point(1), bits(8));
    const int64_t on = add(circuit, com_on, slot_point(2), bits(1));
    const int64_t index = add_constant(circuit, 3, 8, 200);
    const int64_t value = add_constant(circuit, 4, 64, 0x5eed);
    link(circuit, on, 0, screen, 0);
    link(circuit, index, 0, screen, 1);
    link(circuit, value, 0, screen, 2);
    ASSERT_EQ(start(circuit), "");
    simulator_push_button(12);
    run_to(0);
    EXPECT_EQ(output_value(button, 0).value, 1u);
    // Index 200 writes the last setting word that lies inside the screen's slot.
    const Allocation& settings = ordered(screen).memory.index;
    const int64_t last = settings.size.amount / 8 - 1;
    EXPECT_EQ(sim_state_read_u64(settings.index + last * 8), 0x5eedu);
    simulator_release_button(12);
    run_to(1);
    EXPECT_EQ(output_value(button, 0).value, 0u);
}

}  // namespace
}  // namespace korvella
