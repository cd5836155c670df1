/*
 * Checks how runs, test choices, resets and waits turn into requests for the build worker and into
 * values in the shared command slots. A test sets up model_ctx, calls one control function and
 * then takes the queued requests with sent(), which also empties the queue, so a later sent()
 * shows only what came after. The simulation's side is played by hand: slots are written before
 * the call that reads them, and build answers are queued before the wait that takes them.
 */
#include "model/game/utilities/run_control.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/game/test_campaign.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_requests_fixture.hpp"

namespace korvella {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* RUN_LEVEL = "isa_level";

// No build worker runs: the tests read the requests and write the simulation's slots themselves.
class RunControl : public test::BuildRequestsTest {
protected:
    void SetUp() override {
        BuildRequestsTest::SetUp();
        // Programs are read from the campaign folder, so it is moved into the scratch folder,
        // where the tests write their .asm files.
        campaign_name = scratch.path("campaign");
        add_level(RUN_LEVEL, LevelKind::isa_test);
        // The same label is the default in add_memory(), so a memory added without arguments
        // beyond its id counts as a test memory of this level.
        campaign.levels[RUN_LEVEL].test_assembly_component = game_test::PROGRAM_LABEL;
        loaded_level = RUN_LEVEL;
        model_ctx.schematic = board_test::empty_schematic();
    }

    // Besides locating the .asm files, this exact string, without a trailing slash, is the key
    // under which a memory records its selected program.
    std::string level_folder() const { return campaign_name + "/" + RUN_LEVEL; }

    // A test memory: fixed, filled by the assembler, labelled as the level names it.
    int64_t add_memory(PermanentId permanent_id, const std::string& label = game_test::PROGRAM_LABEL,
                       bool immutable = true) {
        Component memory{};
        memory.kind = com_ram;
        memory.permanent_id = permanent_id;
        memory.settings = {0, 0, 0};
        memory.is_immutable = immutable;
        memory.user_label = label;
        memory.custom_string = "own.asm";
        memory.buffer_info.init_data = ini_assembler;
        model_ctx.schematic.components.push_back(memory);
        // An index is returned because a later push_back may move the components, which would
        // leave a reference or pointer dangling.
        return int64_t(model_ctx.schematic.components.size()) - 1;
    }

    // A simulation that has taken every command and does not run.
    static void halt_simulation(int64_t cycle) {
        // Copying the id of the latest command into the slot for the last one taken leaves no
        // command outstanding.
        set_simulation_setting(sim_last_command_id, get_command_setting(ctl_command_id));
        set_simulation_setting(sim_running, 0);
        set_simulation_setting(sim_cycle, cycle);
    }

    ModelContext model_ctx{};
};

// Three calls cover the cases: halted gives the endless target, running at cycle 41 gives 41 + 1 =
// 42, and a static error refuses the run. The accepted first run and the refused one both clear
// the last verdict.
TEST_F(RunControl, ARunIsEndlessWhenHaltedAndStopsAfterTheNextCycleWhenRunning) {
    halt_simulation(41);
    model_ctx.last_win_state = TestState::win;
    EXPECT_TRUE(run_fast_cycle(model_ctx));
    EXPECT_EQ(model_ctx.last_win_state, TestState::none);

    set_simulation_setting(sim_running, 1);
    EXPECT_TRUE(run_fast_cycle(model_ctx));
    const std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, SimCommand::run);
    EXPECT_EQ(requests[0].target_cycle, ENDLESS_RUN_TARGET);
    // The literal pins the constant to the largest int64_t, so changing ENDLESS_RUN_TARGET alone
    // fails here.
    EXPECT_EQ(requests[0].target_cycle, 9223372036854775807);
    EXPECT_EQ(requests[1].target_cycle, 42);

    model_ctx.messages.static_error.text = "Two outputs drive one wire";
    model_ctx.last_win_state = TestState::fail;
    EXPECT_FALSE(run_fast_cycle(model_ctx));
    EXPECT_EQ(model_ctx.last_win_state, TestState::none);
    // The two earlier requests were already taken, so anything found here would come from the
    // refused run.
    EXPECT_TRUE(sent().empty());
}

// Without the set-test flag only the slot and the test's program change.
TEST_F(RunControl, ATestProgramIsAssembledIntoTheFirstTestMemory) {
    game_test::write_text(level_folder() + "/3.asm", "put 3\n");
    game_test::write_text(level_folder() + "/own.asm", "put 1\n");
    // Memories 7 and 8 both carry the level's label and 9 does not. The single request for 7 shows
    // that the first match wins and the second gets nothing.
    const int64_t memory = add_memory(PermanentId{7});
    add_memory(PermanentId{8});
    add_memory(PermanentId{9}, "Other");
    model_ctx.current_test = 1;

    set_sim_test(model_ctx, 3, false);
    EXPECT_EQ(get_command_setting(ctl_test), 3);
    EXPECT_EQ(model_ctx.current_test, 1);
    EXPECT_EQ(model_ctx.schematic.components[size_t(memory)].selected_programs.at(level_folder()).value, "3.asm");
    std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, tm_asm);
    EXPECT_EQ(requests[0].assembly.permanent_id, PermanentId{7});
    // The source holds the text, the folder with a trailing slash and the file name.
    EXPECT_EQ(requests[0].assembly.assembly, (AsmSource{"put 3\n", level_folder() + "/", "3.asm"}));
    EXPECT_FALSE(requests[0].assembly.need_reset);

    // Test 12 ships no program: the memory's own is read and selected, under the test's file name.
    set_sim_test(model_ctx, 12, false);
    EXPECT_EQ(model_ctx.schematic.components[size_t(memory)].selected_programs.at(level_folder()).value, "own.asm");
    requests = sent();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].assembly.assembly, (AsmSource{"put 1\n", level_folder() + "/", "12.asm"}));
}

// Two reasons to find no memory: first the labelled one is not immutable, then the level names no
// label although a fitting memory exists. One check at the end covers both calls.
TEST_F(RunControl, NoTestMemoryMeansNothingToAssemble) {
    add_memory(PermanentId{7}, game_test::PROGRAM_LABEL, false);
    set_sim_test(model_ctx, 2, false);
    campaign.levels[RUN_LEVEL].test_assembly_component.clear();
    add_memory(PermanentId{8});
    set_sim_test(model_ctx, 2, false);
    EXPECT_TRUE(sent().empty());
}

// With the flag the test is recorded and the simulation reset; a run going on carries on with it.
TEST_F(RunControl, SettingATestResetsAndResumesTheRun) {
    // This flag is what makes a run request follow the reset.
    model_ctx.is_running = true;
    model_ctx.awaiting_next_test = true;
    model_ctx.messages.static_error.text = "stale";
    set_sim_test(model_ctx, 2, true);
    EXPECT_EQ(model_ctx.current_test, 2);
    EXPECT_FALSE(model_ctx.awaiting_next_test);
    EXPECT_EQ(model_ctx.messages.static_error.text, "");
    const std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    // The order is part of the check: the reset goes out first, with -1 as its target, and the run
    // after it.
    EXPECT_EQ(requests[0].command, SimCommand::mode_reset);
    EXPECT_EQ(requests[0].target_cycle, -1);
    EXPECT_EQ(requests[1].command, SimCommand::run);
}

// A chosen test's verdict counts even when it repeats the last one reported; only naming the test for the
// simulation (without the flag) keeps the last verdict.
TEST_F(RunControl, ChoosingATestForgetsTheLastVerdict) {
    model_ctx.last_win_state = TestState::win;
    set_sim_test(model_ctx, 1, false);
    EXPECT_EQ(model_ctx.last_win_state, TestState::win);
    set_sim_test(model_ctx, 1, true);
    EXPECT_EQ(model_ctx.last_win_state, TestState::none);
}

// No simulation ever took a command: the reset does not wait, and every wire loses its mark.
TEST_F(RunControl, AResetWithoutSimulationReturnsAtOnce) {
    board_test::add_plain_wire(model_ctx.schematic, board_test::path_through({{0, 0}, {3, 0}}));
    board_test::add_plain_wire(model_ctx.schematic, board_test::path_through({{0, 2}, {3, 2}}));
    model_ctx.schematic.wires[1] = Wire{};  // a tombstone
    // The tombstone at index 1 is marked too, so the loop below proves that the reset does not
    // skip it.
    for (int64_t wire = 0; wire < 2; ++wire) set_wire_runtime_kind(model_ctx.schematic, wire, r_short_circuit);
    set_command_setting(ctl_level_manual_input_id, 9);

    const auto began = Clock::now();
    reset_cycle(model_ctx);
    wait_for_sim_sync(model_ctx);
    // The bound covers the reset and the sync wait together; neither may sit out a wait for a
    // simulation that is not there.
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(1));
    for (const Wire& wire : model_ctx.schematic.wires) EXPECT_EQ(wire.runtime_kind, r_normal);
    EXPECT_EQ(get_command_setting(ctl_level_manual_input_id), 0);
}

TEST_F(RunControl, AWaitEndsOnItsConditionOrItsLimit) {
    EXPECT_FALSE(wait_for_simulation([] { return false; }, "never", std::chrono::milliseconds(1)));
    set_simulation_setting(sim_last_command_id, 5);
    EXPECT_TRUE(wait_for_simulation([] { return true; }, "never"));
    testing::internal::CaptureStdout();
    const auto began = Clock::now();
    // The condition never holds, so the wait has to last the full 30 ms, return false and print
    // the given text with a line end.
    EXPECT_FALSE(wait_for_simulation([] { return false; }, RESET_FAILED_TEXT, std::chrono::milliseconds(30)));
    EXPECT_GE(Clock::now() - began, std::chrono::milliseconds(30));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to reset the simulation\n");
}

TEST_F(RunControl, AwaitingABuildTakesTheAnswersAndResetsForTheAwaitedOne) {
    EXPECT_FALSE(await_build_result(model_ctx).has_value());  // nothing outstanding

    CompileThreadInput build{};
    build.kind = tm_compile_and_run;
    compile_thread_send(build, model_ctx.schematic);
    compile_thread_send(build, model_ctx.schematic);
    // Drops the two build requests, so that the count at the end sees only what awaiting the
    // result sends.
    sent();
    CompileThreadResult older{};
    older.kind = tr_preordered;
    older.build_id = 1;
    older.preorder_result.gates = 11;
    // The answers differ only in build id and gate count, so 22 rather than 11 proves that the
    // result of the later build came back.
    CompileThreadResult awaited = older;
    awaited.build_id = 2;
    awaited.preorder_result.gates = 22;
    // Both answers are queued before the wait because no worker would deliver them during it. The
    // older one comes first and has to be passed over.
    answer(older);
    answer(awaited);

    const std::optional<PreorderResult> result = await_build_result(model_ctx);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->gates, 22);
    EXPECT_EQ(sim_current_version, 2);
    // Applying the awaited build refreshes the simulation, then the cycle is reset: one reset only.
    const std::vector<CompileThreadInput> requests = sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, SimCommand::refresh);
    EXPECT_EQ(requests[1].command, SimCommand::mode_reset);
}

}  // namespace
}  // namespace korvella
