/*
 * Checks the texts, enabling rules and run requests behind the cycle controls by writing
 * simulation and command settings straight into the shared areas, then calling a query or a jump.
 * A jump leaves state behind: it saves the clock in original_cycle_speed, switches to full speed
 * and queues commands, and restore_cycle_speed puts the clock back later. Looking at the queued
 * requests also uses them up, so each expectation on commands covers just what was sent since the
 * previous look.
 */
#include "presenter/flows/board/queries/cycle_controls.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "helper_fixture.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {
namespace {

class CycleControls : public test::HelperTest {
protected:
    static void at_cycle(int64_t cycle) { set_simulation_setting(sim_cycle, cycle); }
    // The run commands sent since the last look, with their target cycles.
    static std::vector<std::pair<SimCommand, int64_t>> commands_sent() {
        std::vector<std::pair<SimCommand, int64_t>> commands{};
        for (const CompileThreadInput& request : sent()) commands.emplace_back(request.command, request.target_cycle);
        return commands;
    }
    static void set_running(bool running) { set_simulation_setting(sim_running, running ? 1 : 0); }
    // The command is set along with the result because the run control depends on both: with run
    // as the command it stays enabled even after a win.
    static void finish_test(TestResult result) {
        set_command_setting(ctl_command, int64_t(SimCommand::refresh));
        set_simulation_setting(sim_test_result, int64_t(result));
    }
};

TEST_F(CycleControls, SpeedTexts) {
    // Values below ten keep one decimal, larger ones none, and rounding may move a value up a
    // unit: 999.4 stays 999Hz, while 999.5 would round to 1000 and becomes 1.0kHz. Zero and
    // negative speeds share one text, and the top unit drops the decimal. The differing letter
    // case is part of the expected text.
    const std::pair<double, const char*> cases[] = {
        {0, "0hz"},       {-3, "0hz"},       {2.5, "2.5Hz"},    {9.94, "9.9Hz"},   {10, "10Hz"},
        {999.4, "999Hz"}, {999.5, "1.0kHz"}, {12'345, "12kHz"}, {2.5e6, "2.5MHz"}, {999'499'999, "999MHz"},
        {3e9, "3.0GHz"},  {5e12, "5Thz"},
    };
    for (const auto& [speed, text] : cases) {
        SCOPED_TRACE(speed);
        EXPECT_EQ(get_sim_speed_string(speed), text);
    }
}

TEST_F(CycleControls, CycleTestGateAndDelayTexts) {
    // Cycle -1 is the state before the first cycle, so a dash stands in for the number.
    at_cycle(-1);
    EXPECT_EQ(get_cycle_string(), "-");
    at_cycle(42);
    EXPECT_EQ(get_cycle(), 42);
    EXPECT_EQ(get_cycle_string(), "42");

    add_campaign_level("adder").tests = 10;
    load("adder");
    // The stored test number counts from 0 and the text from 1, so 0 gives 1 and 9 gives 10 of 10.
    EXPECT_EQ(get_sim_test_string(), "1 / 10");
    set_command_setting(ctl_test, 9);
    EXPECT_EQ(get_sim_test_string(), "10 / 10");
    // Adding one for display would pass the largest 64-bit value, so the text must throw instead
    // of wrapping to a negative number.
    set_command_setting(ctl_test, std::numeric_limits<int64_t>::max());
    EXPECT_THROW(get_sim_test_string(), OverflowError);

    // Both texts append a fixed suffix to a number or to a ready text, so a placeholder such as
    // "?" gets the same form as a count.
    EXPECT_EQ(get_gate_string(12), "12\xEF\x80\x82");
    EXPECT_EQ(get_gate_string("?"), "?\xEF\x80\x82");
    EXPECT_EQ(get_delay_string(3), "3\xEF\x89\x93");
    EXPECT_EQ(get_delay_string("-"), "-\xEF\x89\x93");
}

TEST_F(CycleControls, ClockSpeedAndWordSize) {
    // The setting holds thousandths of the clock speed, so 25 is stored as 25'000 and divided
    // again when read. FULL_SPEED reads back as 0.
    set_clock_speed(25);
    EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), 25'000);
    EXPECT_EQ(get_clock_speed(), 25);
    set_command_setting(ctl_cycle_speed_ms, FULL_SPEED);
    EXPECT_EQ(get_clock_speed(), 0);
    set_command_setting(ctl_cycle_speed_ms, -2'500);
    EXPECT_EQ(get_clock_speed(), -2) << "truncated toward zero";
    // The largest speed that survives multiplying by 1000 is the maximum divided by 1000; dividing
    // by 999 gives a slightly larger one, which must be refused.
    EXPECT_THROW(set_clock_speed(std::numeric_limits<int64_t>::max() / 999), OverflowError);
    set_word_size(Bits{32});
    EXPECT_EQ(current_word_size, Bits{32});
    EXPECT_EQ(get_word_size(), Bits{32});
}

TEST_F(CycleControls, AfterAFailedTestStepsAreOpenUpToTheLevelsLastCycle) {
    add_campaign_level("counter").cycle_past_fail = 3;
    load("counter");
    finish_test(TestResult::fail);
    // With cycle_past_fail at 3 a step may still reach cycle 2 but not 3. Next is therefore open
    // at cycle 1, since 1 + 1 is below 3, and closed at 2.
    const std::pair<int64_t, bool> cases[] = {{-1, true}, {0, true}, {1, true}, {2, false}, {5, false}};
    for (const auto& [cycle, next] : cases) {
        SCOPED_TRACE(cycle);
        at_cycle(cycle);
        // The allowed flags are globals that keep their value between calls, so they must be
        // updated after the settings change and before the queries are asked.
        update_cycle_controls();
        EXPECT_EQ(is_next_cycle_control_enabled(model_ctx, presenter_ctx), next);
        EXPECT_FALSE(is_run_cycle_control_enabled(model_ctx, presenter_ctx));
    }
    // The cycle is still 5 from the last case, beyond the limit after a failure, so this shows
    // that a pass lifts that limit.
    set_simulation_setting(sim_test_result, int64_t(TestResult::pass));
    update_cycle_controls();
    EXPECT_TRUE(is_next_cycle_control_enabled(model_ctx, presenter_ctx));
    EXPECT_TRUE(is_run_cycle_control_enabled(model_ctx, presenter_ctx));
    finish_test(TestResult::win);
    set_command_setting(ctl_command, int64_t(SimCommand::run));
    update_cycle_controls();
    EXPECT_TRUE(is_run_cycle_control_enabled(model_ctx, presenter_ctx)) << "while running";
}

TEST_F(CycleControls, OnTheRacerLevelAFinishedTestLeavesOnlyNext) {
    load("logic_gate_racer");
    // Cycle 3 and test 2 would enable previous and reset, and the cleared flag would disable next.
    // The first four answers can therefore come only from awaiting_next_test; clearing it below
    // flips all four.
    at_cycle(3);
    is_next_cycle_control_allowed = false;
    set_command_setting(ctl_test, 2);
    model_ctx.awaiting_next_test = true;
    EXPECT_TRUE(is_next_cycle_control_enabled(model_ctx, presenter_ctx));
    EXPECT_FALSE(is_run_cycle_control_enabled(model_ctx, presenter_ctx));
    EXPECT_FALSE(is_prev_cycle_control_enabled(model_ctx));
    EXPECT_FALSE(is_reset_cycle_control_enabled(model_ctx));

    model_ctx.awaiting_next_test = false;
    EXPECT_FALSE(is_next_cycle_control_enabled(model_ctx, presenter_ctx));
    EXPECT_TRUE(is_run_cycle_control_enabled(model_ctx, presenter_ctx));
    EXPECT_TRUE(is_prev_cycle_control_enabled(model_ctx));
    EXPECT_TRUE(is_reset_cycle_control_enabled(model_ctx));
}

TEST_F(CycleControls, PreviousAndReset) {
    load("adder");
    at_cycle(0);
    EXPECT_FALSE(is_prev_cycle_control_enabled(model_ctx));
    at_cycle(1);
    EXPECT_TRUE(is_prev_cycle_control_enabled(model_ctx));

    // Reset is disabled here with cycle -1, test 0 and no manual input. Each step below changes
    // one of these, and any one of them is enough to enable it.
    at_cycle(-1);
    EXPECT_FALSE(is_reset_cycle_control_enabled(model_ctx));
    set_manual_input(3);
    EXPECT_TRUE(is_reset_cycle_control_enabled(model_ctx)) << "a manual input since the reset";
    reset_simulation();
    set_command_setting(ctl_test, 1);
    EXPECT_TRUE(is_reset_cycle_control_enabled(model_ctx)) << "a later test";
    set_command_setting(ctl_test, 0);
    at_cycle(0);
    EXPECT_TRUE(is_reset_cycle_control_enabled(model_ctx));
}

TEST_F(CycleControls, CycleToolsInTheSolutionView) {
    add_campaign_level("adder").hint_kind = hk_combinational;
    load("adder");
    EXPECT_TRUE(is_cycle_tools_allowed(presenter_ctx));
    // The tools are withheld only when this panel and a combinational level come together.
    // Changing the level's hint kind afterwards brings them back while the panel stays open.
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedSolutionUi;
    EXPECT_FALSE(is_cycle_tools_allowed(presenter_ctx));
    campaign.levels["adder"].hint_kind = hk_misc;
    EXPECT_TRUE(is_cycle_tools_allowed(presenter_ctx));
}

TEST_F(CycleControls, JumpsRunAtFullSpeedAndRestoreTheClock) {
    set_command_setting(ctl_cycle_speed_ms, 5'000);
    set_running(true);
    at_cycle(7);
    run_until_cycle(model_ctx, presenter_ctx, 7);
    EXPECT_TRUE(sent().empty()) << "the current cycle: nothing";
    EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), 5'000);

    // The error text and win state are planted to tell the two directions apart: a forward jump
    // clears only the win state, a backward jump clears the error as well.
    model_ctx.messages.static_error.text = "error";
    model_ctx.last_win_state = TestState::win;
    run_until_cycle(model_ctx, presenter_ctx, 20);
    EXPECT_EQ(model_ctx.messages.static_error.text, "error") << "forward: no reset";
    EXPECT_EQ(model_ctx.last_win_state, TestState::none);
    EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), FULL_SPEED);
    EXPECT_EQ(original_cycle_speed, 5'000);
    EXPECT_EQ(commands_sent(), (std::vector<std::pair<SimCommand, int64_t>>{{SimCommand::run, 20}}));

    at_cycle(12);
    // Cycle 3 lies behind 12, so the run has to start again from -1. The clock is already at
    // FULL_SPEED here; saving it now would lose the 5'000 that must come back at the end.
    run_until_cycle(model_ctx, presenter_ctx, 3);  // a second jump before the first has ended
    EXPECT_EQ(model_ctx.messages.static_error.text, "");
    EXPECT_EQ(original_cycle_speed, 5'000) << "full speed is never saved over the player's clock";
    EXPECT_EQ(commands_sent(),
              (std::vector<std::pair<SimCommand, int64_t>>{{SimCommand::mode_reset, -1}, {SimCommand::run, 3}}))
        << "backward: reset first";

    // Restoring needs two things: the simulation has stopped, and the current version equals the
    // one being waited for. Each is met in turn, and the clock must not change until both hold.
    restore_cycle_speed();
    EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), FULL_SPEED) << "the simulation has not halted";
    set_running(false);
    restore_cycle_speed();
    EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), FULL_SPEED) << "the build worker has not answered";
    sim_current_version = waiting_for_sim_version;
    restore_cycle_speed();
    EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), 5'000);
    // Zero marks that no clock is saved.
    EXPECT_EQ(original_cycle_speed, 0);
}

TEST_F(CycleControls, BackOneCycle) {
    set_command_setting(ctl_cycle_speed_ms, 2'000);
    // Nothing comes before cycle 0, so no request goes out and no clock is saved.
    at_cycle(0);
    run_until_previous_cycle(model_ctx);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(original_cycle_speed, 0);

    // Going back from 9 means a reset and then a run to 8.
    at_cycle(9);
    run_until_previous_cycle(model_ctx);
    EXPECT_EQ(original_cycle_speed, 2'000);
    EXPECT_EQ(get_command_setting(ctl_cycle_speed_ms), FULL_SPEED);
    EXPECT_EQ(commands_sent(),
              (std::vector<std::pair<SimCommand, int64_t>>{{SimCommand::mode_reset, -1}, {SimCommand::run, 8}}));
}

}  // namespace
}  // namespace korvella
