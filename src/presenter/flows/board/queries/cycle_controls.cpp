/*
 * Drives the cycle buttons and the clock, and formats the figures shown beside them. A jump to
 * another cycle saves the player's clock speed, switches to full speed and sends a run command
 * with the target; going back means resetting and running forward again. The saved speed stays in
 * original_cycle_speed, where 0 means none, until restore_cycle_speed finds the simulation halted
 * and puts it back. The two flags set by update_cycle_controls feed the button queries.
 */
#include "presenter/flows/board/queries/cycle_controls.hpp"

#include <cmath>
#include <cstdio>

#include "model/core/checked_math.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/display_format.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace {

// The command slot holds the clock speed multiplied by this; the getter divides by it and the
// setter multiplies.
constexpr int64_t CLOCK_SLOT_SCALE = 1000;

// While this holds, running, stepping back and resetting are closed and only the next-cycle
// control is open.
bool is_racer_test_finished(const ModelContext& model_ctx) {
    return is_level(bl_logic_gate_racer, loaded_level) && model_ctx.awaiting_next_test;
}

std::string format_number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A jump saves the player's clock only while nothing is saved: a second jump finds full speed in the slot.
void save_cycle_speed() {
    // This has to run before start_full_speed_run, which overwrites the slot being read.
    const int64_t speed = get_command_setting(ctl_cycle_speed_ms);
    if (original_cycle_speed == 0 && speed != FULL_SPEED) original_cycle_speed = speed;
}

void start_full_speed_run(ModelContext& model_ctx, int64_t target_cycle) {
    set_command_setting(ctl_cycle_speed_ms, FULL_SPEED);
    clear_last_win_state(model_ctx);
    sim_do(model_ctx, SimCommand::run, target_cycle);
}

void reset_to_cycle_zero(ModelContext& model_ctx) {
    reset_cycle(model_ctx);
    clear_messages(model_ctx.messages);
}

}  // namespace

std::string get_gate_string(int64_t gate) { return localize_number(gate) + std::string(GATE_GLYPH); }

std::string get_gate_string(std::string_view text) { return std::string(text) + std::string(GATE_GLYPH); }

std::string get_delay_string(int64_t delay) { return localize_number(delay) + std::string(DELAY_GLYPH); }

std::string get_delay_string(std::string_view text) { return std::string(text) + std::string(DELAY_GLYPH); }

int64_t get_cycle() { return sim_get_cycle(); }

std::string get_cycle_string() {
    const int64_t cycle = get_cycle();
    return cycle < 0 ? "-" : localize_number(cycle);
}

std::string get_sim_speed_string(double cycles_per_second) {
    const double x = cycles_per_second;
    // Written as a negation so that NaN, for which every comparison is false, also ends here.
    if (!(x > 0)) return "0hz";
    static constexpr const char* UNITS[] = {"Hz", "kHz", "MHz", "GHz"};
    double scale = 1;
    for (const char* unit : UNITS) {
        if (x < 10 * scale) return format_number("%.1f", x / scale) + unit;
        const double rounded = std::round(x / scale);
        // Rounding can reach the next unit, so the test uses the rounded value: 999.6 rounds to
        // 1000, moves on to kHz and prints as 1.0kHz instead of 1000Hz.
        if (rounded < 1000) return format_number("%.0f", rounded) + unit;
        scale *= 1000;
    }
    return format_number("%.0f", std::round(x / scale)) + "Thz";
}

std::string get_sim_test_string() {
    // The slot counts tests from 0, the text from 1.
    const int64_t test = checked_add<int64_t>(get_command_setting(ctl_test), 1);
    return std::to_string(test) + " / " + std::to_string(get_loaded_level().tests);
}

bool is_cycle_tools_allowed(const PresenterContext& presenter_ctx) {
    return !is_in_level_solution(presenter_ctx) || get_loaded_level().hint_kind != hk_combinational;
}

bool is_next_cycle_control_enabled(const ModelContext& model_ctx, const PresenterContext&) {
    if (is_level(bl_logic_gate_racer, loaded_level)) return model_ctx.awaiting_next_test;
    return is_next_cycle_control_allowed;
}

bool is_run_cycle_control_enabled(const ModelContext& model_ctx, const PresenterContext&) {
    if (is_racer_test_finished(model_ctx)) return false;
    return is_run_cycle_control_allowed;
}

bool is_prev_cycle_control_enabled(const ModelContext& model_ctx) {
    if (is_racer_test_finished(model_ctx)) return false;
    return get_cycle() > 0;
}

bool is_reset_cycle_control_enabled(const ModelContext& model_ctx) {
    // Past the first test there is something to reset whatever the cycle is, so this comes before
    // the cycle check; the racer level is left out and follows its own rule below.
    if (!is_level(bl_logic_gate_racer, loaded_level) && get_command_setting(ctl_test) > 0) return true;
    if (is_racer_test_finished(model_ctx)) return false;
    // At cycle -1 a reset is still offered when the player has used manual input.
    return get_cycle() != -1 || manual_input_used();
}

int64_t get_clock_speed() { return get_command_setting(ctl_cycle_speed_ms) / CLOCK_SLOT_SCALE; }

void set_clock_speed(int64_t speed) {
    set_command_setting(ctl_cycle_speed_ms, checked_mul<int64_t>(speed, CLOCK_SLOT_SCALE));
}

Bits get_word_size() { return current_word_size; }

void set_word_size(Bits word_size) { current_word_size = word_size; }

void run_until_cycle(ModelContext& model_ctx, const PresenterContext&, int64_t target_cycle) {
    const int64_t cycle = get_cycle();
    if (target_cycle == cycle) return;
    save_cycle_speed();
    // The simulation only runs forward: from cycle 100 to 40 it is reset and run up to 40, while
    // from 40 to 100 it simply goes on.
    if (target_cycle < cycle) reset_to_cycle_zero(model_ctx);
    start_full_speed_run(model_ctx, target_cycle);
}

void run_until_previous_cycle(ModelContext& model_ctx) {
    const int64_t cycle = get_cycle();
    // Cycle 0 has no predecessor, and a negative cycle is none at all. From cycle 5 the simulation
    // is reset and run to 4.
    if (cycle <= 0) return;
    save_cycle_speed();
    reset_to_cycle_zero(model_ctx);
    start_full_speed_run(model_ctx, checked_sub<int64_t>(cycle, 1));
}

void restore_cycle_speed() {
    // Restoring before the simulation halts would slow the rest of the jump to the player's clock,
    // so calls made too early do nothing and the call has to be repeated.
    if (original_cycle_speed <= 0 || !sim_halted() || !compile_thread_synced()) return;
    set_command_setting(ctl_cycle_speed_ms, original_cycle_speed);
    // Emptying the slot lets the next jump save the speed the player has by then.
    original_cycle_speed = 0;
}

void update_cycle_controls() {
    // Both controls are open while the last command was a run or the test has passed.
    if (get_sim_last_command() == SimCommand::run || sim_get_test_state() == TestResult::pass) {
        is_next_cycle_control_allowed = true;
        is_run_cycle_control_allowed = true;
        return;
    }
    // The test has ended: stepping stays open up to the level's last cycle past the end, running does not.
    is_next_cycle_control_allowed = get_cycle() < checked_sub<int64_t>(get_loaded_level().cycle_past_fail, 1);
    is_run_cycle_control_allowed = false;
}

}  // namespace korvella
