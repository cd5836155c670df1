// Generated programs running on the simulation host, against the real shared areas.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/campaigns/level_ui.hpp"
#include "model/simulation/host/areas_fixture.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/sim_host.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/ordering/ordering_fixture.hpp"
#include "model/simulation/program/program_emitters.hpp"
#include "model/simulation/program/program_text.hpp"
#include "program_fixture.hpp"

namespace korvella {
namespace {

using Clock = std::chrono::steady_clock;

// Words a level script reports through: it stores into them at their address.
alignas(8) std::array<uint64_t, 32> report{};

std::string report_word(int64_t k) { return "Ptr " + std::to_string(reinterpret_cast<uintptr_t>(&report[size_t(k)])); }

uint64_t reported(int64_t k) { return std::atomic_ref<uint64_t>(report[size_t(k)]).load(); }

class ProgramRunTest : public test::AreasTest {
protected:
    SimHost host{};

    void SetUp() override {
        AreasTest::SetUp();
        report.fill(0);
        load_compiler(SIMLANG_LIBRARY_PATH);
        host.sync_limit = 2000;
        set_command_setting(ctl_cycle_speed_ms, -1);  // unlimited: no pacing
    }
    void TearDown() override { end_simulation(host); }

    void start(const Level& level, const std::vector<Component>& components, const std::vector<int64_t>& order,
               const std::string& script, int64_t max_value_index = 256) {
        const GeneratedSource source =
            generate_source("campaign", level, components, order, max_value_index, 0, 0, script);
        ASSERT_EQ(source.error, "");
        ASSERT_EQ(handle_request_compile_and_run(host, {SimulatorRequestKind::compile_and_run, source.text}), "");
    }
    void command(SimCommand command, int64_t target_cycle = 0) {
        ASSERT_EQ(handle_request_do(host, {SimulatorRequestKind::sim_do, "", command, target_cycle}), "");
    }
    // A run has ended once it is not running and sim_cycle holds what it ended at.
    void run_to(int64_t target_cycle, int64_t ends_at) {
        command(SimCommand::run, target_cycle);
        const Clock::time_point began = Clock::now();
        while (!(get_simulation_setting(sim_running) == 0 && get_simulation_setting(sim_cycle) == ends_at)) {
            ASSERT_LT(Clock::now() - began, std::chrono::seconds(10)) << "the run never ended at " << ends_at;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void wait_for(const std::function<bool()>& done) {
        const Clock::time_point began = Clock::now();
        while (!done()) {
            ASSERT_LT(Clock::now() - began, std::chrono::seconds(10)) << "timed out";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// Counts resets (the script's top level runs after each), cycles checked and manual inputs.
const std::string HOOK_SCRIPT = "store(" + report_word(0) + ", load(<U64>, " + report_word(0) +
                                ") + 1)\n"
                                "def check_output(cycle: Int, input: Input, output: Output) TestResult {\n"
                                "    store(" +
                                report_word(1) + ", load(<U64>, " + report_word(1) +
                                ") + 1)\n"
                                "    store(" +
                                report_word(2) +
                                ", U64 cycle)\n"
                                "    if cycle == 6 { return win }\n"
                                "    return pass\n"
                                "}\n"
                                "def on_manual_input(value: Int) {\n"
                                "    store(" +
                                report_word(3) +
                                ", U64 value)\n"
                                "    store(" +
                                report_word(4) + ", load(<U64>, " + report_word(4) +
                                ") + 1)\n"
                                "}";

TEST_F(ProgramRunTest, CommandLoopRunsResetsAndCallsHooks) {
    start(test::test_level("hooks"), {Component{}}, {}, HOOK_SCRIPT);
    EXPECT_EQ(reported(0), 1u);
    run_to(3, 3);
    EXPECT_EQ(reported(1), 4u);  // cycles 0 to 3
    EXPECT_EQ(sim_get_test_state(), TestResult::pass);
    run_to(10, 6);  // check_output wins at cycle 6 and halts the run there
    EXPECT_EQ(sim_get_test_state(), TestResult::win);
    run_to(10, 6);  // a won test does not run on
    EXPECT_EQ(reported(2), 6u);

    auto* replay = reinterpret_cast<uint64_t*>(shared_areas().simulation_input_replay);
    auto* replay_reset = reinterpret_cast<uint64_t*>(shared_areas().ctl_input_replay_reset);
    replay[5] = 1;
    replay_reset[5] = 42;
    command(SimCommand::mode_reset);
    command(SimCommand::refresh);
    EXPECT_EQ(replay[5], 42u);
    EXPECT_EQ(reported(0), 2u);
    EXPECT_EQ(get_simulation_setting(sim_cycle), -1);
    EXPECT_EQ(sim_get_test_state(), TestResult::pass);

    // A manual input is handled while the program waits; the next command comes after a reset.
    set_manual_input(7);
    wait_for([] { return reported(4) == 1; });
    EXPECT_EQ(reported(3), 7u);
    command(SimCommand::refresh);
    EXPECT_EQ(reported(0), 3u);
    wait_for([] { return reported(4) == 2; });  // the same input again at the next wait

    end_simulation(host);
    EXPECT_TRUE(host.runtime->finished.load());
}

TEST_F(ProgramRunTest, CycleCapStopsEveryRunAtTheLimit) {
    const std::string script =
        "def check_output(cycle: Int, input: Input, output: Output) TestResult {\n"
        "    if cycle == 5 { store(" +
        report_word(0) + ", load(<U64>, " + report_word(0) +
        ") + 1) }\n"
        "    return pass\n"
        "}";
    start(test::test_level("capped", LevelKind::misc, 5), {Component{}}, {}, script);
    run_to(100, 4);
    EXPECT_EQ(reported(0), 1u);
    run_to(100, 4);  // cycle 5 once more, then the cap again
    EXPECT_EQ(reported(0), 2u);
}

TEST_F(ProgramRunTest, TextsAreCutToTheirAreas) {
    Level level = test::test_level("texts");
    level.level_ui = parse_level_ui("[text id=\"t\"]\n[text id=\"u\"]\n");
    ASSERT_EQ(level.level_ui.ui_elements[1].text.text.offset, UI_TEXT_AREA_START + UI_TEXT_SLOT_SIZE);
    uint8_t* ui = shared_areas().simulation_ui_buffer;
    ui[UI_TEXT_AREA_START + UI_TEXT_SLOT_SIZE] = 0x77;  // the next slot's length
    const std::string script = "set_error(" + string_literal(std::string(5000, 'e')) + ")\n" + "ui_set_text(\"t\", " +
                               string_literal(std::string(12000, 't')) + ")\n" + "set_text(\"abc\", " +
                               std::to_string(UI_BUFFER_SIZE - 4) + ")\n" + "set_text(\"abc\", -8)\n";
    start(level, {Component{}}, {}, script);
    uint16_t error_length = 0;
    std::memcpy(&error_length, shared_areas().simulation_error_buffer, 2);
    EXPECT_EQ(error_length, SIMULATION_ERROR_TEXT_CAPACITY);
    EXPECT_EQ(get_sim_error(), std::string(4094, 'e'));
    uint64_t text_length = 0;
    std::memcpy(&text_length, ui + UI_TEXT_AREA_START, 8);
    EXPECT_EQ(text_length, uint64_t(UI_MAX_TEXT_LENGTH));
    EXPECT_EQ(ui[UI_TEXT_AREA_START + UI_TEXT_SLOT_SIZE], 0x77);
    for (int64_t at = UI_BUFFER_SIZE - 16; at < UI_BUFFER_SIZE; ++at) EXPECT_EQ(ui[at], 0) << at;
}

// A RAM's three blocks, with guard bytes around its data as the memory manager lays them out.
struct RamBlocks {
    std::vector<uint8_t> data{};
    std::vector<uint8_t> reset_data{};
    std::vector<uint8_t> settings = std::vector<uint8_t>(4096);
};

Component ram_over(RamBlocks& blocks, int64_t permanent_id, int64_t size, bool little_endian, const char* label) {
    blocks.data.assign(size_t(size + 4096), 0);
    blocks.reset_data.assign(size_t(size + 4096), 0x5a);  // guards
    for (int64_t i = 0; i < size; ++i) blocks.reset_data[size_t(2048 + i)] = uint8_t(i);
    Component component = test::ram(permanent_id, size, little_endian, ini_file, 0);
    component.user_label = label;
    component.buffer.data = int64_t(reinterpret_cast<uintptr_t>(blocks.data.data() + 2048));
    component.buffer.reset_data = int64_t(reinterpret_cast<uintptr_t>(blocks.reset_data.data() + 2048));
    component.buffer.settings = int64_t(reinterpret_cast<uintptr_t>(blocks.settings.data()));
    return component;
}

TEST_F(ProgramRunTest, ScriptsReadAndWriteRamWordsInsideTheBuffer) {
    RamBlocks little;
    RamBlocks big;
    const std::string hostile = "a'b\"c\\";
    const std::vector<Component> components{Component{}, ram_over(little, 31, 256, true, "a'b\"c\\"),
                                            ram_over(big, 32, 256, false, "big")};
    const std::string le = string_literal(hostile, '\'');
    const std::string script = "store(" + report_word(0) + ", U64 get_ram_value(" + le + ", 1, U16 0))\n" + "store(" +
                               report_word(1) + ", U64 get_ram_value('big', 0, U16 0))\n" + "store(" + report_word(2) +
                               ", U64 get_ram_value('big', 0, U8 0))\n" + "store(" + report_word(3) +
                               ", U64 get_ram_value(" + le + ", 255, U16 0) + 1)\n" + "store(" + report_word(4) +
                               ", U64 get_ram_value(" + le + ", -1, U8 0) + 1)\n" + "set_ram_value(" + le +
                               ", 10, U16 0xaabb)\n" + "set_ram_value(" + le + ", 255, U16 0xcccc)\n" +
                               "set_ram_value(" + le + ", -2, U8 1)\n" + "set_ram_value('big', 0, U16 0xddee)\n" +
                               "set_ram_value('big', 300, U8 1)\n";
    start(test::test_level("rams"), components, {}, script);
    EXPECT_EQ(reported(0), 0x0201u);
    EXPECT_EQ(reported(1), 0xfffeu);  // address 0 of a big-endian RAM is its end
    EXPECT_EQ(reported(2), 0xffu);
    EXPECT_EQ(reported(3), 1u);  // a word past the end reads 0
    EXPECT_EQ(reported(4), 1u);
    EXPECT_EQ(little.data[2048 + 10], 0xbb);
    EXPECT_EQ(little.data[2048 + 11], 0xaa);
    EXPECT_EQ(little.data[2048 + 255], 255);  // the word that would not fit is dropped
    EXPECT_EQ(little.data[2048 + 256], 0x5a);
    EXPECT_EQ(little.data[2047], 0x5a);
    EXPECT_EQ(big.data[2048 + 254], 0xee);
    EXPECT_EQ(big.data[2048 + 255], 0xdd);
    for (const RamBlocks* blocks : {&little, &big}) {
        for (size_t at = 0; at < 2048; ++at) ASSERT_EQ(blocks->data[at], 0x5a) << at;
        for (size_t at = 2048 + 256; at < blocks->data.size(); ++at) ASSERT_EQ(blocks->data[at], 0x5a) << at;
    }
}

TEST_F(ProgramRunTest, KeyboardFeederQueuesEvents) {
    start(test::test_level("keys"), {Component{}}, {}, "add_keyboard_value(true, 65)\nadd_keyboard_value(false, 0)\n");
    const uint8_t* ring = shared_areas().simulation_keyboard_character;
    uint16_t words[2] = {};
    std::memcpy(&words[0], ring, 2);
    std::memcpy(&words[1], ring + 8, 2);
    EXPECT_EQ(words[0], 0x4101);
    EXPECT_EQ(words[1], 0);
    uint16_t write_index = 0;
    std::memcpy(&write_index, ring + KEY_RING_WRITE_INDEX_OFFSET, 2);
    EXPECT_EQ(write_index, 16);
}

// Level input "a" (replay word 0) feeds a level output "out" and a level probe "p".
ordering_test::Circuit echo_circuit() {
    using namespace ordering_test;
    Circuit circuit;
    const int64_t in = add(circuit, com_level_input_word, Point{0, 0});
    const int64_t out = add(circuit, com_level_output_word, Point{20, 0});
    const int64_t probe = add(circuit, com_probe_wire_word, Point{10, 5});
    circuit.components[size_t(in)].user_label = "a";
    circuit.components[size_t(out)].user_label = "out";
    circuit.components[size_t(probe)].user_label = "p";
    circuit.components[size_t(probe)].is_immutable = true;
    link(circuit, in, 0, out, 0);
    wire(circuit, output_at(circuit, in, 0), input_at(circuit, probe, 0));
    return circuit;
}

const std::string ECHO_SCRIPT =
    "def get_input(cycle: Int) Input { return Input { a: U8 (cycle + 10) } }\n"
    "def on_ui_update(input: Input, output: Output) {\n"
    "    store(" +
    report_word(0) +
    ", U64 get_memory(\"p\"))\n"
    "}";

TEST_F(ProgramRunTest, OutputHistoryStopsAtItsBound) {
    const PreorderResult ordered = ordering_test::order(echo_circuit());
    ASSERT_EQ(ordered.compile_error, no_error);
    // 1,001 records of 9 bytes would not fit the 4,096 bytes of the history.
    start(test::test_level("history", LevelKind::misc, 1000), ordered.components, ordered.solve_order, ECHO_SCRIPT,
          ordered.max_value_index);
    run_to(600, 600);
    const uint8_t* history = shared_areas().simulation_output_history_pins;
    const int64_t last_record = SIMULATION_OUTPUT_HISTORY_PINS_SIZE / 9 - 1;
    for (int64_t cycle : {int64_t{0}, int64_t{3}, last_record}) {
        uint64_t value = 0;
        std::memcpy(&value, history + cycle * 9 + 1, 8);
        EXPECT_EQ(history[cycle * 9], 0) << cycle;
        EXPECT_EQ(value, uint64_t(cycle + 10) & 0xff) << cycle;
    }
    // Nothing past the history changed: the areas beside it hold only the input's replay word.
    const auto* replay = reinterpret_cast<const uint64_t*>(shared_areas().simulation_input_replay);
    for (int64_t word = 1; word < SIMULATION_INPUT_REPLAY_SIZE / 8; ++word) ASSERT_EQ(replay[word], 0u) << word;
    EXPECT_EQ(get_sim_error(), "");
}

TEST_F(ProgramRunTest, ScriptsReadAProbeFromTheState) {
    const PreorderResult ordered = ordering_test::order(echo_circuit());
    start(test::test_level("probe", LevelKind::misc, 50), ordered.components, ordered.solve_order, ECHO_SCRIPT,
          ordered.max_value_index);
    run_to(2, 2);
    wait_for([] { return reported(0) == 12; });  // the refresh after the run shows cycle 2's input
}

TEST_F(ProgramRunTest, DisagreeingDriversHaltTheRunAndAreRecorded) {
    const PreorderResult ordered = ordering_test::order(test::two_drivers_on_one_bus());
    ASSERT_EQ(ordered.compile_error, no_error);
    const std::string script = "def get_input(cycle: Int) Input { return Input { a: 1, b: U8 (cycle + 1) } }";
    start(test::test_level("short", LevelKind::misc, 50), ordered.components, ordered.solve_order, script,
          ordered.max_value_index);
    EXPECT_EQ(get_simulation_setting(sim_short_circuit_component_id_1), 0);
    run_to(5, 1);  // cycle 0 agrees (1 and 1); cycle 1 does not and halts
    wait_for([] { return get_simulation_setting(sim_short_circuit_component_id_1) != 0; });
    const int64_t earlier = get_simulation_setting(sim_short_circuit_component_id_1);
    const int64_t later = get_simulation_setting(sim_short_circuit_component_id_2);
    EXPECT_NE(earlier, later);
    EXPECT_EQ(ordered.components[size_t(earlier)].kind, com_switch_word);
    EXPECT_EQ(ordered.components[size_t(later)].kind, com_switch_word);
    EXPECT_EQ(get_simulation_setting(sim_short_circuit_value_1) + get_simulation_setting(sim_short_circuit_value_2), 3);
    run_to(5, 1);  // a recorded short circuit stops every further run
}

// A clock for the simulation that moves only with the sleeps of a run (not those of the command loop
// waiting for a command, so a run starts at 0), or jumps once the run has passed a cycle; the tests put
// it into the host's runtime table before the program is compiled.
std::atomic<int64_t> fake_now{0};
std::atomic<int64_t> jump_after_cycle{INT64_MAX};
std::atomic<int64_t> jump_to{0};

int64_t fake_clock(void*) {
    return get_simulation_setting(sim_cycle) >= jump_after_cycle.load() ? jump_to.load() : fake_now.load();
}

void fake_sleep(void*, int64_t nanoseconds) {
    if (get_simulation_setting(sim_running) == 1) fake_now += nanoseconds;
}

// Records the cycle reached at the end of each burst of a run in report words 0 to 14, and the time
// then in milliseconds in words 16 to 30; word 15 counts the bursts.
const std::string BURST_RECORDER =
    "def on_ui_update(input: Input, output: Output) {\n"
    "    let k = load(<U64>, " +
    report_word(15) +
    ")\n"
    "    if get_setting(sim_running) == 1 && k < 15 {\n"
    "        store(" +
    report_word(0) +
    " + Int k * 8, U64 .cycle)\n"
    "        store(" +
    report_word(16) +
    " + Int k * 8, U64 get_time() / 1000000)\n"
    "        store(" +
    report_word(15) +
    ", k + 1)\n"
    "    }\n"
    "}\n";

// Every cycle costs `cost_ms` on the fake clock.
std::string cycle_cost(int64_t cost_ms) {
    return "def get_input(cycle: Int) Input {\n    sleep(" + std::to_string(cost_ms) +
           ".ms())\n    return Input {}\n}\n";
}

std::vector<uint64_t> burst_times_ms() {
    std::vector<uint64_t> times{};
    for (uint64_t k = 0; k < reported(15); ++k) times.push_back(reported(16 + int64_t(k)));
    return times;
}

std::vector<int64_t> burst_lengths() {
    std::vector<int64_t> lengths{};
    int64_t previous = -1;
    for (uint64_t k = 0; k < reported(15); ++k) {
        lengths.push_back(int64_t(reported(int64_t(k))) - previous);
        previous = int64_t(reported(int64_t(k)));
    }
    return lengths;
}

class PacedRunTest : public ProgramRunTest {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        fake_now = 0;
        jump_after_cycle = INT64_MAX;
        host.runtime->table.clock_ns = fake_clock;
        host.runtime->table.sleep_ns = fake_sleep;
    }
};

struct BurstCase {
    int64_t cost_ms;
    int64_t target_cycle;
    std::vector<int64_t> lengths;
};

// A burst grows by a cycle while it takes at most 33 ms, and shrinks by one when it takes longer.
const BurstCase BURST_CASES[] = {
    {0, 14, {1, 2, 3, 4, 5}},
    {11, 30, {1, 2, 3, 4, 3, 4, 3, 4, 3, 4}},  // 33 ms still grows, 44 ms shrinks
    {40, 5, {1, 1, 1, 1, 1, 1}},               // never below one cycle
};

TEST_F(PacedRunTest, BurstsGrowByOneCycleUntilTheyTakeLongerThan33Ms) {
    for (const BurstCase& c : BURST_CASES) {
        SCOPED_TRACE(c.cost_ms);
        report.fill(0);
        start(test::test_level("bursts"), {Component{}}, {}, cycle_cost(c.cost_ms) + BURST_RECORDER);
        run_to(c.target_cycle, c.target_cycle);
        EXPECT_EQ(burst_lengths(), c.lengths);
        end_simulation(host);
    }
}

// At one cycle per second: a burst that got ahead of the pace waits until its cycles are due.
TEST_F(PacedRunTest, ARunKeepsThePaceItIsAskedFor) {
    set_command_setting(ctl_cycle_speed_ms, 1000);
    start(test::test_level("paced"), {Component{}}, {}, BURST_RECORDER);
    run_to(4, 4);
    EXPECT_EQ(burst_lengths(), (std::vector<int64_t>{1, 2, 1, 1}));
    EXPECT_EQ(burst_times_ms(), (std::vector<uint64_t>{0, 1000, 3000, 4000}));
}

// After 37,489,317,981 ms at the top speed (10,000,000,000,000 thousandths of a cycle per second), the
// product of the two wraps in 64 bits to a pace target of cycle 781; a run past it would only sleep.
TEST_F(PacedRunTest, ThePaceTargetDoesNotWrapAfterALongRunAtTopSpeed) {
    jump_after_cycle = 1000;
    jump_to = 37'489'317'981 * int64_t{1'000'000};
    start(test::test_level("long"), {Component{}}, {}, "// no hooks\n");
    run_to(5000, 5000);
}

}  // namespace
}  // namespace korvella
