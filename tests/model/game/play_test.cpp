// The play loop end to end on the test campaign: a level is opened, the player's circuit goes through the
// build worker and the compiler, its tests are run and judged, and the completion is recorded and read back
// at the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "model/campaigns/level_status.hpp"
#include "model/game/game_fixture.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/level_completion.hpp"
#include "model/game/utilities/level_loading.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/game/utilities/schematic_commands.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/worker/build_channels.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/program_requests.hpp"

namespace korvella {
namespace {

using namespace game_test;

constexpr auto VERDICT_LIMIT = std::chrono::seconds(20);

class PlayLoop : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        load_compiler(SIMLANG_LIBRARY_PATH);
    }

    int64_t index_of(PermanentId permanent_id) const {
        const std::vector<Component>& components = model_ctx.schematic.components;
        for (size_t i = 0; i < components.size(); ++i) {
            if (components[i].kind != com_none && components[i].permanent_id == permanent_id) return int64_t(i);
        }
        ADD_FAILURE() << "no component " << permanent_id.value << " on the board";
        return 0;
    }

    // The board as the player built it, through the build worker; the cycle is reset once it is applied.
    void build() {
        ASSERT_TRUE(preorder(model_ctx, board_lookups, ""));
        ASSERT_TRUE(await_build_result(model_ctx).has_value());
        ASSERT_EQ(model_ctx.build_error_text, "");
    }

    void open_inverter_with(int64_t gates) {
        start();
        load_level(model_ctx, INVERTER);
        place_inverter_solution(model_ctx.schematic, index_of(INVERTER_INPUT), index_of(INVERTER_OUTPUT), gates);
        build();
    }

    // The verdict of the test being run, as the frame loop asks for it.
    WinCheck next_verdict() {
        const auto began = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - began < VERDICT_LIMIT) {
            WinCheck check = check_win_state(model_ctx);
            if (check.state == TestState::win || check.state == TestState::fail) return check;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the simulation gave no verdict";
        return {};
    }

    WinCheck run_test(uint64_t test) {
        set_sim_test(model_ctx, test, true);
        EXPECT_TRUE(run_fast_cycle(model_ctx));
        return next_verdict();
    }

    uint64_t program_output_at_cycle(int64_t cycle) {
        reset_cycle(model_ctx);
        sim_do(model_ctx, SimCommand::run, cycle);
        wait_for_sim_sync(model_ctx);
        const auto began = std::chrono::steady_clock::now();
        while (sim_get_cycle() < cycle && std::chrono::steady_clock::now() - began < VERDICT_LIMIT) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return get_input(model_ctx.schematic.components[size_t(index_of(PROGRAM_OUTPUT))], 0).value;
    }
};

TEST_F(PlayLoop, APlayerCircuitWinsTheInverterAndTheNextStartKnowsIt) {
    open_inverter_with(1);
    EXPECT_EQ(sim_get_cycle(), -1);
    const Score score{model_ctx.gate_score, model_ctx.delay_score, 1};
    EXPECT_GT(score.gate, 0);

    for (uint64_t test = 0; test < uint64_t(INVERTER_TESTS); ++test) {
        SCOPED_TRACE(test);
        set_sim_test(model_ctx, test, true);
        EXPECT_EQ(model_ctx.current_test, int64_t(test));
        ASSERT_TRUE(run_fast_cycle(model_ctx));
        wait_for_sim_sync(model_ctx);
        EXPECT_EQ(get_simulation_setting(sim_target_cycle), ENDLESS_RUN_TARGET);
        EXPECT_EQ(next_verdict(), (WinCheck{TestState::win, true}));
        EXPECT_EQ(check_win_state(model_ctx), (WinCheck{TestState::none, true}));
        EXPECT_EQ(is_all_tests_passed(), test + 1 == uint64_t(INVERTER_TESTS));
    }

    EXPECT_TRUE(complete_level(model_ctx));
    EXPECT_NE(read_text(saved("levels.txt"))
                  .find("\"inverter\",true,\"Default\"," + std::to_string(score.gate) + "&" +
                        std::to_string(score.delay) + "&1|\n"),
              std::string::npos);
    EXPECT_FALSE(complete_level(model_ctx));  // the same score again: nothing new for the server

    restart();
    const LevelProgress& progress = level_progress.at(INVERTER);
    EXPECT_TRUE(progress.completed);
    EXPECT_EQ((Score{progress.best_gate, progress.best_delay, progress.best_cycle}), score);
    EXPECT_EQ(progress.scores, std::vector<Score>{score});
}

// After a build the cycle reads -1 already: a reset must still wait for its own answer, or a run chosen at once
// is decided on a simulation that has not taken the reset yet (and stops at cycle 0).
TEST_F(PlayLoop, AResetOfAResetSimulationReturnsOnceTheSimulationTookIt) {
    open_inverter_with(1);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        reset_cycle(model_ctx);
        EXPECT_TRUE(has_answer_to(response_channel(), waiting_for_sim_version));
        EXPECT_TRUE(sim_halted());
        await_build_result(model_ctx);
    }
}

TEST_F(PlayLoop, AWrongCircuitFails) {
    open_inverter_with(2);
    EXPECT_EQ(run_test(0).state, TestState::fail);
    EXPECT_FALSE(is_complete(INVERTER));
}

// Three NOT gates invert too, but one gate over the level's limit loses; at the limit it wins.
TEST_F(PlayLoop, ACircuitOverTheGateLimitFails) {
    open_inverter_with(3);
    campaign.levels.at(INVERTER).max_gate = model_ctx.gate_score - 1;
    EXPECT_EQ(run_test(0).state, TestState::fail);
    campaign.levels.at(INVERTER).max_gate = model_ctx.gate_score;
    EXPECT_EQ(run_test(0).state, TestState::win);
}

// Test 1 brings its own program; test 12 has none and falls back to the memory's own file.
TEST_F(PlayLoop, EachTestAssemblesItsProgramIntoTheTestMemory) {
    start();
    load_level(model_ctx, ADDER_ISA);
    build();
    // The instruction-set editor numbers its saves; a numbered instruction set re-assembles every memory.
    model_ctx.isa_editor_undo_id = 1;
    asm_isa_compile(model_ctx, false);
    take_answers_until(tr_isa);
    EXPECT_EQ(program_output_at_cycle(1), 5u);  // "put 5", the memory's own program

    const std::string level_folder = campaign_name + "/" + ADDER_ISA;
    set_sim_test(model_ctx, 1, false);
    take_answers_until(tr_asm);
    EXPECT_EQ(model_ctx.schematic.components[size_t(index_of(PROGRAM_MEMORY))].selected_programs.at(level_folder).value,
              "1.asm");
    EXPECT_EQ(get_command_setting(ctl_test), 1);
    EXPECT_EQ(program_output_at_cycle(1), 9u);

    set_sim_test(model_ctx, 12, false);
    take_answers_until(tr_asm);
    EXPECT_EQ(model_ctx.schematic.components[size_t(index_of(PROGRAM_MEMORY))].selected_programs.at(level_folder).value,
              "new_program.asm");
    EXPECT_EQ(program_output_at_cycle(1), 5u);
}

TEST_F(PlayLoop, TheLatchLevelBuilds) {
    start();
    load_level(model_ctx, LATCH);
    build();
    EXPECT_EQ(model_ctx.schematic.level_size, 16);
}

// The inverter's solution goes to "latch" and "adder_isa" as their "Default"; once they exist, a check
// reports the clash and writes nothing.
TEST_F(PlayLoop, ASolutionIsCopiedToTheLevelsItNames) {
    open_inverter_with(1);
    const PotentialSave first = handle_potential_save(model_ctx, 0);
    EXPECT_FALSE(first.conflict);
    EXPECT_EQ(first.saved, (std::vector<SaveRecord>{{"Default", "Default", 0}, {"Default", "Default", 0}}));
    const std::string latch_copy = saved("schematics/latch/Default/circuit.data");
    ASSERT_TRUE(std::filesystem::exists(latch_copy));
    EXPECT_TRUE(std::filesystem::exists(saved("schematics/adder_isa/Default/circuit.data")));
    const std::string written = read_text(latch_copy);

    const PotentialSave second = handle_potential_save(model_ctx, 0);
    EXPECT_TRUE(second.conflict);
    EXPECT_EQ(second.saved.size(), 2u);
    EXPECT_EQ(second.conflicted_targets, (std::vector<std::string>{"latch", "adder_isa"}));
    EXPECT_EQ(read_text(latch_copy), written);

    // Keeping both for one clashing place saves beside that one only.
    const PotentialSave third = handle_potential_save(model_ctx, 1, std::vector<std::string>{"latch"});
    EXPECT_FALSE(third.conflict);
    EXPECT_EQ(third.saved, (std::vector<SaveRecord>{{"Default 2", "Default 2", 0}}));
    EXPECT_TRUE(std::filesystem::exists(saved("schematics/latch/Default 2/circuit.data")));
    EXPECT_FALSE(std::filesystem::exists(saved("schematics/adder_isa/Default 2/circuit.data")));
}

// A place that cannot be written is logged and named in the answer; the other places still get their copy.
TEST_F(PlayLoop, ACopyThatCannotBeWrittenIsReportedAndTheOthersAreMade) {
    open_inverter_with(1);
    game_test::write_text(saved("schematics/latch"), "a file where the level's folder goes");
    testing::internal::CaptureStdout();
    const PotentialSave answer = handle_potential_save(model_ctx, 0);
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find("Failed to save as " + saved("schematics/latch/Default")), std::string::npos) << logged;
    ASSERT_EQ(answer.errors.size(), 1u);
    EXPECT_NE(answer.errors[0].find("schematics/latch"), std::string::npos) << answer.errors[0];
    EXPECT_FALSE(answer.conflict);
    EXPECT_EQ(answer.saved, (std::vector<SaveRecord>{{"Default", "Default", 0}}));
    EXPECT_TRUE(std::filesystem::exists(saved("schematics/adder_isa/Default/circuit.data")));
}

}  // namespace
}  // namespace korvella
