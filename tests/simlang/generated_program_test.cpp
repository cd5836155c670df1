// The simulation program in the exact text form the program generator writes, compiled by the
// library and driven through its command loop by a scripted host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "simlang_loader.hpp"
#include "simlang_program_text.hpp"

namespace {

using simlang_test::CompiledProgram;

// The shared areas, with the slot layout of the command protocol.
struct Areas {
    // Every area starts zeroed. The compiled program reaches these buffers through raw addresses
    // written into its text, so no vector may be resized or reassigned once spec_for has run.
    std::vector<uint64_t> commands = std::vector<uint64_t>(512);
    std::vector<uint64_t> settings = std::vector<uint64_t>(512);
    std::vector<uint64_t> input_replay = std::vector<uint64_t>(1024);
    std::vector<uint8_t> output_history = std::vector<uint8_t>(4096);
    std::vector<uint8_t> error = std::vector<uint8_t>(4096);
    std::vector<uint8_t> ui = std::vector<uint8_t>(65536);
    std::vector<uint64_t> input_replay_reset = std::vector<uint64_t>(1024);
    std::vector<uint8_t> state = std::vector<uint8_t>(1 << 20);
    std::vector<uint8_t> keyboard_character = std::vector<uint8_t>(8192);
    std::vector<uint8_t> keyboard_coordinate = std::vector<uint8_t>(8192);
    std::vector<uint8_t> push_button = std::vector<uint8_t>(8192);
    // Six blocks of 4352 bytes, three for each of the two RAMs that spec_for describes.
    std::vector<uint8_t> rams = std::vector<uint8_t>(6 * 4352);
};

// Run is 0, the same as an untouched commands[0], so a new command is recognised by its id in
// commands[1] and not by its value.
enum Command : uint64_t { cmd_run = 0, cmd_refresh = 1, cmd_reset = 2, cmd_quit = 3 };

struct Step {
    uint64_t command = cmd_run;
    uint64_t target_cycle = 0;
};

// Plays the build worker: at each sleep of the waiting program, once it has taken the last
// command, sends the next one; after the last, quits.
struct ScriptedHost {
    Areas areas{};
    std::vector<Step> steps{};
    size_t next_step = 0;
    // Ids start at 1 because settings[3] and commands[1] both start at 0: the first sleep finds
    // them equal and may send, and id 1 then counts as not taken until settings[3] becomes 1 too.
    uint64_t next_id = 1;
    int64_t now = 0;
    int sleeps = 0;
    SimlangRuntime runtime{};
};

// The id is written last, once the target and the command are in place, since a changed id is what
// marks a command as new.
void send(ScriptedHost& host, uint64_t command, uint64_t target) {
    host.areas.settings[1] = target;
    host.areas.commands[0] = command;
    host.areas.commands[1] = host.next_id++;
}

// Each reading moves the clock on, so that pacing sees time pass.
int64_t host_clock(void* context) { return static_cast<ScriptedHost*>(context)->now += 1000000; }

// The host gets its turn inside the program's own sleep, so the two alternate on one thread and
// the slots need no locking.
void host_sleep(void* context, int64_t nanoseconds) {
    ScriptedHost& host = *static_cast<ScriptedHost*>(context);
    host.now += nanoseconds;
    // Ends a program that never goes idle or ignores the quit: the 100001st sleep raises
    // stop_requested, which run() then reports as a failure.
    if (++host.sleeps > 100000) host.runtime.stop_requested = 1;
    bool taken = host.areas.settings[3] == host.areas.commands[1];
    bool running = host.areas.settings[14] != 0;
    // Both conditions matter: sending before the last command is taken would overwrite it, and
    // sending during a run could cut that run short of its target cycle.
    if (!taken || running) return;
    if (host.next_step < host.steps.size()) {
        const Step& s = host.steps[host.next_step++];
        send(host, s.command, s.target_cycle);
    } else if (host.areas.commands[0] != cmd_quit) {
        // Sent once only, as commands[0] then holds cmd_quit and later sleeps skip this branch.
        // With an empty list of steps it goes out at the first idle sleep.
        send(host, cmd_quit, 0);
    }
}

uint64_t address(const void* at) { return uint64_t(reinterpret_cast<uintptr_t>(at)); }

simlang_bench::ProgramSpec spec_for(ScriptedHost& host, const std::string& script) {
    Areas& a = host.areas;
    simlang_bench::ProgramSpec spec;
    spec.areas = {address(a.commands.data()), address(a.settings.data()), address(a.input_replay.data()),
                  address(a.output_history.data()), address(a.error.data()), address(a.ui.data()),
                  address(a.input_replay_reset.data()), address(a.state.data()), address(a.keyboard_character.data()),
                  address(a.keyboard_coordinate.data()), address(a.push_button.data())};
    uint8_t* ram = a.rams.data();
    // The little RAM takes blocks 0 to 2 and the big one blocks 3 to 5. The first two addresses of
    // each lie 2048 bytes into their block and the third at a block's start, so the big RAM's are
    // at offsets 15104, 19456 and 21760.
    spec.little_ram = {77, address(ram + 2048), address(ram + 4352 + 2048), address(ram + 2 * 4352), 256};
    spec.big_ram = {78, address(ram + 3 * 4352 + 2048), address(ram + 4 * 4352 + 2048), address(ram + 5 * 4352), 256};
    spec.groups = 2;
    spec.cycle_past_fail = 10;
    spec.level_source = script;
    return spec;
}

// Each test that uses this script must put a #FAIL_AT constant before it, as the text doesn't
// declare one.
const char* const ADDING_SCRIPT = R"(def get_input(cycle: Int) Input {
    return Input { a: U8 cycle, b: U8 (cycle * 3 + 1) }
}

def check_output(cycle: Int, input: Input, output: Output) TestResult {
    if output.sum != input.a + input.b { return fail }
    if cycle == #FAIL_AT { return fail }
    return pass
})";

class GeneratedProgram : public testing::Test {
protected:
    ScriptedHost host{};

    void run(const std::string& script, std::vector<Step> steps) {
        // The callbacks get the host back through the context pointer, so it must stay in place
        // while the program runs.
        host.runtime = SimlangRuntime{0, &host, host_clock, host_sleep, nullptr, 0, nullptr, nullptr};
        host.steps = std::move(steps);
        host.areas.commands[2] = ~uint64_t(0);  // fastest speed
        CompiledProgram program =
            simlang_test::compile_text(simlang_bench::generate_program_text(spec_for(host, script)), host.runtime);
        // On a compile error this leaves run() only; the calling test goes on to its own
        // expectations with the areas as they were.
        ASSERT_EQ(program.error, "");
        simlang_test::run_program(program);
        simlang_test::release_program(program);
        EXPECT_EQ(host.runtime.stop_requested, 0u) << "the program never quit";
    }

    // Entries are 9 bytes, three to a cycle, and the value is the 8 bytes after an entry's first.
    // Cycle 5, output 1 is entry 16, read from byte 145.
    uint64_t history_value(int cycle, int output) {
        uint64_t value = 0;
        std::memcpy(&value, host.areas.output_history.data() + (cycle * 3 + output) * 9 + 1, 8);
        return value;
    }
};

TEST_F(GeneratedProgram, RunsCyclesAndRecordsTheOutputHistory) {
    // No cycle equals -1, so the script's forced failure stays off.
    run("const #FAIL_AT = -1\n" + std::string(ADDING_SCRIPT), {{cmd_run, 5}});
    EXPECT_EQ(host.areas.settings[0], 5u);  // sim_cycle
    EXPECT_EQ(host.areas.settings[2], 0u);  // sim_test_result: pass
    EXPECT_EQ(host.areas.settings[14], 0u); // sim_running
    EXPECT_EQ(host.areas.settings[5], 0u);  // no short circuit
    for (int cycle = 0; cycle <= 5; ++cycle) {
        SCOPED_TRACE(cycle);
        // At cycle 5, a is 5 and b is 16, which gives 21.
        EXPECT_EQ(history_value(cycle, 0), uint64_t((cycle + cycle * 3 + 1) & 255));  // sum
        // The flags are the same throughout because cycle < cycle * 3 + 1 holds from cycle 0 on.
        EXPECT_EQ(history_value(cycle, 1), 2u);                                         // flags: a < b
    }
    EXPECT_EQ(host.areas.input_replay[0], 5u);  // the last cycle's level input a
}

TEST_F(GeneratedProgram, FailingCheckHaltsTheRunAtThatCycle) {
    // The target lies beyond the failing cycle, so stopping at 3 can only come from the check.
    run("const #FAIL_AT = 3\n" + std::string(ADDING_SCRIPT), {{cmd_run, 8}});
    EXPECT_EQ(host.areas.settings[2], 2u);  // fail
    EXPECT_EQ(host.areas.settings[0], 3u);
}

TEST_F(GeneratedProgram, ResetRestoresTheInputReplayAndRerunsTheScript) {
    // The live replay area starts at zero, so finding 99 there afterwards shows that the reset
    // copied it.
    host.areas.input_replay_reset[7] = 99;
    run("const #FAIL_AT = -1\nvar resets = 0\n.resets += 1\nstore(.error_buffer + 100, resets)\n" +
            std::string(ADDING_SCRIPT),
        {{cmd_run, 2}, {cmd_reset, 0}, {cmd_refresh, 0}});
    EXPECT_EQ(host.areas.input_replay[7], 99u);
    EXPECT_EQ(host.areas.settings[0], ~uint64_t(0));  // reset leaves cycle -1
    uint64_t resets = 0;
    std::memcpy(&resets, host.areas.error.data() + 100, 8);
    EXPECT_EQ(resets, 1u);  // the script's variables start afresh with each reset
}

TEST_F(GeneratedProgram, ManualInputReachesTheHookAndGenericRamAccess) {
    // Set before run(), which changes no slot of this area but the speed before the program
    // starts. No step is needed for the hook to be called.
    host.areas.commands[4] = 42;  // ctl_level_manual_input
    host.areas.commands[5] = 1;   // ctl_level_manual_input_id
    run(R"(var presses = 0
def on_manual_input(value: Int) {
    .presses += 1
    set_ram_value('big', 2, U16 0x1234)
    let back = get_ram_value('big', 2, U16 0)
    ui_set_text("title", "seen " + to_string(value) + " " + to_string(back) + " " + to_string(.presses))
})",
        {});
    uint64_t length = 0;
    std::memcpy(&length, host.areas.ui.data() + 100, 8);
    // 4660 is 0x1234 read back from the big RAM, and the final 1 shows that one input id called
    // the hook once.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.areas.ui.data() + 108), length), "seen 42 4660 1");
}

}  // namespace
