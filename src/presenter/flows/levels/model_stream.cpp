/*
 * Polls the win check and turns a fresh win or failure into changes of the run state, the chosen
 * test, sounds and level completion. Other verdicts end the call at once. The logic-gate racer
 * handles both outcomes itself, because a wrong answer there also leads to a new question;
 * elsewhere a win goes on to the next test or completes the level, and a failure just stops the
 * run.
 */
#include "presenter/flows/levels/model_stream.hpp"

#include <vector>

#include "model/core/model_state.hpp"
#include "model/game/utilities/board_commands.hpp"
#include "model/game/utilities/level_completion.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/game/utilities/schematic_switch.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "presenter/flows/component_menu/menu_budget.hpp"
#include "presenter/flows/levels/current_level_completion.hpp"
#include "presenter/flows/levels/level_flow_outputs.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace {

// Keeps the highest cycle count and the test that reached it. A tie keeps the earlier test: after
// 40 cycles, another 40 changes nothing and 41 replaces both values.
void note_worst_cycle(ModelContext& model_ctx) {
    const int64_t cycle = sim_get_cycle();
    if (model_ctx.max_test_cycle >= cycle) return;
    model_ctx.max_test_cycle = cycle;
    model_ctx.max_test_cycle_test = model_ctx.current_test;
}

void take_test_win(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool first_win) {
    // Must come before set_sim_test, while current_test still names the test just won.
    note_worst_cycle(model_ctx);
    if (is_all_tests_passed()) {
        model_ctx.is_running = false;
        complete_current_level(model_ctx, presenter_ctx, first_win, false);
    } else if (model_ctx.is_running || model_ctx.awaiting_next_test) {
        set_sim_test(model_ctx, static_cast<uint64_t>(model_ctx.current_test + 1), true);
        level_flow_outputs.play_sound(snd_trial_complete);
    } else {
        // With the simulation not running, the first win only raises this flag; a win that finds
        // it raised moves on to the next test.
        model_ctx.awaiting_next_test = true;
    }
}

// Every part the player placed and every wire go, in one step; the level's own parts stay.
void empty_racer_board(ModelContext& model_ctx) {
    std::vector<int64_t> components{};
    for (size_t index = 0; index < model_ctx.schematic.components.size(); ++index) {
        if (!model_ctx.schematic.components[index].is_immutable) components.push_back(static_cast<int64_t>(index));
    }
    std::vector<int64_t> wires{};
    for (size_t index = 0; index < model_ctx.schematic.wires.size(); ++index) {
        wires.push_back(static_cast<int64_t>(index));
    }
    // Both lists are complete before anything is deleted, so their indexes all refer to the same
    // board.
    try_delete(model_ctx, components, wires);
    clear_on_new_scheamtic_load(model_ctx);
}

void take_racer_answer(ModelContext& model_ctx, PresenterContext& presenter_ctx, const WinCheck& check) {
    LogicGateRacer& racer = presenter_ctx.board.racer;
    const bool won = check.state == TestState::win;
    model_ctx.is_running = false;
    // Asked before update_history changes the racer, and done while the player's parts are still
    // on the board.
    if (won && is_all_tests_passed(racer)) complete_current_level(model_ctx, presenter_ctx, check.first_win, false);
    update_history(racer, won, presenter_ctx.random_int);
    level_flow_outputs.play_sound(won ? snd_trial_complete : snd_blocked);
    empty_racer_board(model_ctx);
    reload_component_menu(model_ctx, presenter_ctx, false);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    // The test id is read after update_history, so it belongs to the question that follows the
    // recorded answer.
    set_sim_test(model_ctx, static_cast<uint64_t>(get_test_id(racer)), true);
}

}  // namespace

void update_model_stream(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    const WinCheck check = check_win_state(model_ctx);
    if (check.state != TestState::win && check.state != TestState::fail) return;
    if (is_level(bl_logic_gate_racer, loaded_level)) return take_racer_answer(model_ctx, presenter_ctx, check);
    if (check.state == TestState::win) return take_test_win(model_ctx, presenter_ctx, check.first_win);
    model_ctx.is_running = false;
    level_flow_outputs.play_sound(snd_blocked);
}

}  // namespace korvella
