/*
 * Drives the host through real compiled programs: building, starting, sending commands, replacing
 * and stopping. A build ends the earlier program, compiles the text, starts a thread and sends a
 * refresh; later requests send a command and wait until the program echoes its id. The echo
 * programs report through setting slots, so a test can see which program took which command. Other
 * tests cover programs that fail to compile, hang, fault or need a large stack, and check that
 * rebuilding does not pile up executable memory.
 */
#include "model/simulation/host/sim_host.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "areas_fixture.hpp"
#include "host_programs.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/simlang_loader.hpp"

namespace korvella {
namespace {

using test::echo_program;
using test::ProgramShape;
using test::read_test_setting;
using Clock = std::chrono::steady_clock;

// A steady clock, so a change of the system time cannot break the time limits.
double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class SimHostTest : public test::AreasTest {
protected:
    SimHost host{};

    void SetUp() override {
        AreasTest::SetUp();
        load_compiler(SIMLANG_LIBRARY_PATH);
        host.sync_limit = 200;  // a stuck program costs a fifth of a second here, not ten
    }
    // The thread must end with its test, or it would go on writing to areas that the next test
    // uses.
    void TearDown() override { end_simulation(host); }

    // Gives the handler's error text, empty on success.
    std::string start(const ProgramShape& shape) {
        return handle_request_compile_and_run(host, {SimulatorRequestKind::compile_and_run, echo_program(shape)});
    }
    std::string request(SimCommand command, int64_t target_cycle = 0) {
        return handle_request_do(host, {SimulatorRequestKind::sim_do, "", command, target_cycle});
    }
};

TEST_F(SimHostTest, DoRequestBeforeAnyThreadReturnsAtOnce) {
    Clock::time_point began = Clock::now();
    // With no program to wait for, the request still stores its target and sends its command under
    // id 1, then returns. Waiting for an echo would cost the whole sync limit.
    EXPECT_EQ(request(SimCommand::run, 5), "");
    EXPECT_LT(seconds_since(began), 0.1);
    EXPECT_EQ(get_simulation_setting(sim_target_cycle), 5);
    EXPECT_EQ(get_command_setting(ctl_command), int64_t(SimCommand::run));
    EXPECT_EQ(get_command_setting(ctl_command_id), 1);
    EXPECT_TRUE(host.first_thread);
}

TEST_F(SimHostTest, CompileAndRunTwiceReplacesTheThread) {
    ASSERT_EQ(start({.marker = 1}), "");
    EXPECT_EQ(get_simulation_setting(sim_last_command_id), 1);  // the refresh, taken when the handler returns
    EXPECT_EQ(read_test_setting(test::first_command_slot(1)), int64_t(SimCommand::refresh));
    EXPECT_EQ(request(SimCommand::refresh), "");
    EXPECT_EQ(read_test_setting(test::SLOT_TAKEN), 2);

    // Ids go on rising across programs. A new echo program begins with last id 0, so if it looked
    // before the refresh was sent, it would take the old quit as its own first command and leave.
    ASSERT_EQ(start({.marker = 2}), "");  // quit_simulation gets id 3, the refresh id 4
    EXPECT_EQ(read_test_setting(test::first_id_slot(2)), 4);
    EXPECT_EQ(read_test_setting(test::first_command_slot(2)), int64_t(SimCommand::refresh));
    EXPECT_EQ(get_simulation_setting(sim_last_command_id), 4);
    EXPECT_EQ(read_test_setting(test::SLOT_TAKEN_BY), 2);
    // The count of taken commands lives in the program, so it restarts at 1.
    EXPECT_EQ(read_test_setting(test::SLOT_TAKEN), 1);
    EXPECT_TRUE(is_simulation_running(host));
}

// The worker answers between the halves: the program runs before its code is kept, and the second half keeps
// it once.
TEST_F(SimHostTest, TheCodeIsKeptOnlyByTheSecondHalf) {
    const std::string text = echo_program({.marker = 5});
    ASSERT_EQ(compile_and_start(host, {SimulatorRequestKind::compile_and_run, text}), "");
    EXPECT_TRUE(is_simulation_running(host));
    EXPECT_TRUE(sim_is_synced());
    EXPECT_TRUE(host.compiled.programs.empty());

    keep_and_optimize(host);
    ASSERT_EQ(host.compiled.programs.size(), 1u);
    EXPECT_EQ(*host.compiled.programs.front().text, text);
    // A second call finds nothing new to keep, so the program is not stored twice.
    keep_and_optimize(host);
    EXPECT_EQ(host.compiled.programs.size(), 1u);

    // The same text again starts from the kept code; there is nothing new to keep.
    ASSERT_EQ(compile_and_start(host, {SimulatorRequestKind::compile_and_run, text}), "");
    EXPECT_TRUE(is_simulation_running(host));
    keep_and_optimize(host);
    EXPECT_EQ(host.compiled.programs.size(), 1u);

    // A build that comes before the second half keeps the code of the program before it first.
    const std::string other = echo_program({.marker = 6});
    ASSERT_EQ(compile_and_start(host, {SimulatorRequestKind::compile_and_run, other}), "");
    // Nothing has kept the other program yet, so this build does it before replacing it. That
    // makes two entries, with the other program at the back.
    ASSERT_EQ(compile_and_start(host, {SimulatorRequestKind::compile_and_run, text}), "");
    ASSERT_EQ(host.compiled.programs.size(), 2u);
    EXPECT_EQ(*host.compiled.programs.back().text, other);
}

TEST_F(SimHostTest, RunCommandFindsItsTargetAndEnds) {
    ASSERT_EQ(start({}), "");
    EXPECT_EQ(request(SimCommand::run, 7), "");
    // The request returns once the command is taken, not once the run is over, so the end has to
    // be waited for.
    Clock::time_point began = Clock::now();
    while (!sim_halted() && seconds_since(began) < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(sim_halted());
    // The echo program copies the target slot to the cycle slot, so 7 arrives there in one step.
    EXPECT_EQ(get_simulation_setting(sim_cycle), 7);
    EXPECT_EQ(get_sim_last_command(), SimCommand::run);
}

TEST_F(SimHostTest, AFailedCompileStartsNothingAndLaterRequestsAreAnswered) {
    SimulatorRequest broken{SimulatorRequestKind::compile_and_run, "var x = 1\nx += \n"};
    // Finding the prefix at position 0 means that the text starts with it. The error is on the
    // second line of the program, where the expression after += is missing.
    EXPECT_EQ(handle_request_compile_and_run(host, broken).rfind("Line 2: ", 0), 0u);
    EXPECT_FALSE(host.first_thread);
    EXPECT_FALSE(is_simulation_running(host));

    Clock::time_point began = Clock::now();
    // The failed build left no thread, so this takes id 1 and returns without waiting.
    EXPECT_EQ(request(SimCommand::run, 3), "");
    EXPECT_LT(seconds_since(began), 0.1);

    ASSERT_EQ(start({.marker = 3}), "");  // after the quit (id 2) nobody took: refresh is id 3
    EXPECT_EQ(read_test_setting(test::first_id_slot(3)), 3);
    EXPECT_TRUE(sim_is_synced());
}

// The statements act while taken is 1, so a program hangs on its first command. Its id is echoed
// before that, which is why the build itself succeeds.
struct StuckCase {
    const char* name;
    const char* on_command;
};

// Both get stuck right after taking their first command, the refresh.
const StuckCase STUCK_CASES[] = {
    {"a loop that never ends", "    var spins = 0\n    while taken == 1 { spins += 1 }"},
    {"a sleep of an hour", "    if taken == 1 { sleep(3600.s()) }"},
};

TEST_F(SimHostTest, StuckProgramsAreStoppedAndReplaced) {
    for (const StuckCase& c : STUCK_CASES) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(start({.marker = 4, .on_command = c.on_command}), "");
        Clock::time_point began = Clock::now();
        // The refresh was echoed but the run never is. After the sync limit of 200 the host gives
        // up, stops the thread and reports it.
        EXPECT_EQ(request(SimCommand::run, 10), SIM_NEVER_SYNCS);
        EXPECT_LT(seconds_since(began), 3);
        EXPECT_FALSE(is_simulation_running(host));
        began = Clock::now();
        EXPECT_EQ(request(SimCommand::refresh), "");  // nothing runs: answered at once
        EXPECT_LT(seconds_since(began), 0.1);

        ASSERT_EQ(start({.marker = 4, .on_command = c.on_command}), "");
        began = Clock::now();
        // The replacement must stop the stuck thread by force once the quit goes unanswered.
        // Otherwise two programs would write to the same slots.
        ASSERT_EQ(start({.marker = 5}), "");  // the stuck one never takes its quit
        EXPECT_LT(seconds_since(began), 3);
        EXPECT_EQ(read_test_setting(test::SLOT_TAKEN_BY), 5);
        EXPECT_EQ(request(SimCommand::refresh), "");
        // The new program took its own refresh and then this one, so it answers normally after the
        // forced stop.
        EXPECT_EQ(read_test_setting(test::SLOT_TAKEN), 2);
    }
}

// Never "" for a program that does not run: the build and every later request say why it stopped.
TEST_F(SimHostTest, AProgramEndedByItsOwnFaultIsAnErrorOfTheBuildAndOfLaterRequests) {
    const SimulatorRequest diving{SimulatorRequestKind::compile_and_run,
                                  "def dive(n: Int) Int { return dive(n + 1) + 1 }\nlet depth = dive(0)\n"};
    // The fault happens before the program takes a command, so the build reports it instead of a
    // plain sync failure.
    EXPECT_EQ(handle_request_compile_and_run(host, diving), "The simulation stopped: Line 1: stack exhausted in dive");
    EXPECT_FALSE(is_simulation_running(host));
    Clock::time_point began = Clock::now();
    EXPECT_EQ(request(SimCommand::run, 4), "The simulation stopped: Line 1: stack exhausted in dive");
    EXPECT_LT(seconds_since(began), 2);

    // Stopping in the middle of a run: the run is over, and the next request says why.
    ASSERT_EQ(
        start({.marker = 6, .on_command = "    if command == 0 {\n        set_setting(14, 1)\n        dive(0)\n    }"}),
        "");
    // The result is left unchecked: the id is echoed before the dive, so the answer may come
    // before or after the fault.
    request(SimCommand::run, 4);
    while (is_simulation_running(host) && seconds_since(began) < 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The program set this slot to 1 and died before clearing it. The host has to clear it, or the
    // simulation would never count as halted.
    EXPECT_EQ(get_simulation_setting(sim_running), 0);
    EXPECT_EQ(request(SimCommand::refresh), "The simulation stopped: Line 7: stack exhausted in dive");

    ASSERT_EQ(start({.marker = 1}), "");  // a new program: nothing to report
    EXPECT_EQ(request(SimCommand::refresh), "");
}

// The program's frames need more than the 8 MiB a thread gets by default: the thread gets what the
// compiler measured.
TEST_F(SimHostTest, AProgramLargerThanTheDefaultStackRuns) {
    // 1200000 words of 8 bytes are 9600000 bytes, more than the 8388608 of the default stack.
    // Writing the last word and reading it back makes the program use the array.
    const char* on_command = R"(    def fill() U64 {
        var words: [U64; 1200000]
        words[1199999] = .taken + 40
        return words[1199999]
    }
    set_setting(32, fill())
)";
    // The statements run after the id is echoed, so the slot may change a moment after the request
    // returns. The last value read is returned, so a timeout shows what was there.
    auto wait_for_word = [](int64_t expected) {
        Clock::time_point began = Clock::now();
        while (read_test_setting(32) != expected && seconds_since(began) < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return read_test_setting(32);
    };
    ASSERT_EQ(start({.marker = 2, .on_command = on_command}), "");
    // The first command has taken = 1, giving 41; the next one gives 42, which shows that the
    // statements ran again.
    EXPECT_EQ(wait_for_word(41), 41);
    EXPECT_EQ(request(SimCommand::refresh), "");
    EXPECT_EQ(wait_for_word(42), 42);
    EXPECT_TRUE(is_simulation_running(host));

    // The limit equals 8388608 bytes, below what the array alone needs, so the build is refused
    // with both numbers in the text. The earlier program is gone by then and nothing runs
    // afterwards.
    host.stack_limit = uint64_t(8) << 20;
    const std::string refused = start({.marker = 3, .on_command = on_command});
    EXPECT_EQ(refused.rfind("The circuit is too large to simulate: its program needs ", 0), 0u) << refused;
    EXPECT_NE(refused.find(" bytes of stack, but at most 8388608 are allowed"), std::string::npos) << refused;
    EXPECT_FALSE(is_simulation_running(host));
}

TEST_F(SimHostTest, RequestsOfTheWrongKindAreInternalErrors) {
    try {
        // The kind decides which fields a request has. The handler must throw before it uses a
        // field of the other kind; the failure line after the call is reached if it does not.
        handle_request_compile_and_run(host, {SimulatorRequestKind::sim_do});
        ADD_FAILURE() << "no error";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.sentence, "field 'code' is not accessible for type 'SimulatorRequest' using 'kind = sim_do");
    }
    try {
        handle_request_do(host, {SimulatorRequestKind::compile_and_run});
        ADD_FAILURE() << "no error";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.sentence,
                  "field 'target_cycle' is not accessible for type 'SimulatorRequest' using 'kind = compile_and_run");
    }
}

struct Mappings {
    int64_t count = 0;
    int64_t writable_and_executable = 0;
    // The kernel merges neighbouring mappings alike, so leaked code shows in bytes before lines.
    int64_t anonymous_executable_bytes = 0;
};

// A fresh path is declared for each line, so a mapping without a file name leaves it empty. That
// is how generated code is told from the code of libraries.
Mappings read_mappings() {
    Mappings mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode >> path;
        ++mappings.count;
        // The permissions read like "r-xp": write is at index 1 and execute at index 2.
        bool executable = permissions.size() >= 3 && permissions[2] == 'x';
        if (executable && permissions[1] == 'w') ++mappings.writable_and_executable;
        if (executable && path.empty()) {
            // The size is the end minus the start, both hexadecimal: 1000-3000 gives 8192 bytes.
            size_t dash = range.find('-');
            mappings.anonymous_executable_bytes += int64_t(std::stoull(range.substr(dash + 1), nullptr, 16) -
                                                           std::stoull(range.substr(0, dash), nullptr, 16));
        }
    }
    return mappings;
}

TEST_F(SimHostTest, MappingsStayFlatOverManyRebuilds) {
    for (int build = 0; build < 5; ++build) ASSERT_EQ(start({.marker = 1}), "");  // warm the allocators up
    Mappings before = read_mappings();
    for (int build = 0; build < 40; ++build) {
        // Alternating between markers 1 and 2 changes the program's text from one build to the
        // next, so a build does not just repeat the one before it.
        ASSERT_EQ(start({.marker = 1 + build % 2}), "");
        ASSERT_EQ(request(SimCommand::refresh), "");
    }
    Mappings after = read_mappings();
    EXPECT_LE(after.count, before.count + 4) << "a build leaves a mapping behind";  // allocators may add one or two
    // Compared exactly, with no allowance as for the count: code left behind by one of the 40
    // builds would make the sum grow.
    EXPECT_EQ(after.anonymous_executable_bytes, before.anonymous_executable_bytes);
    // Code is written and run under different permissions, so at no point looked at here is a
    // mapping both writable and executable.
    EXPECT_EQ(after.writable_and_executable, 0);
}

}  // namespace
}  // namespace korvella
