/*
 * Judges the simulation's test state against the level's limits and folds a finished solution's
 * score into the player's progress. check_win_state compares with the last state kept in
 * model_ctx, so a verdict is reported once per change. complete_level updates the progress entry
 * of loaded_level and saves only when something changed. Both take the gate and delay scores from
 * model_ctx, which must be up to date when they run.
 */
#include "model/game/utilities/level_completion.hpp"

#include <chrono>

#include "model/board/scores.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "model/core/simulator_types.hpp"
#include "model/game/utilities/level_records.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"

namespace korvella {

namespace {

double unix_seconds_now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The limits are inclusive, and exceeding either one is enough: with a max_gate of 10, a score of
// 10 passes and 11 does not.
bool is_over_limit(const Level& level, const ModelContext& model_ctx) {
    return level.max_gate < model_ctx.gate_score || level.max_delay < model_ctx.delay_score;
}

// Architectures and instruction-set tests are scored by the cycles their programs take.
Score completion_score(const Level& level, const ModelContext& model_ctx) {
    Score score{model_ctx.gate_score, model_ctx.delay_score, 1};
    if (level.kind == LevelKind::architecture || level.kind == LevelKind::isa_test) {
        // A highest test cycle of 41 gives a cycle score of 42; the other level kinds keep the
        // constant 1.
        score.cycle = model_ctx.max_test_cycle + 1;
    }
    return score;
}

// The score's part of a completion; true when it changed what the server must hear.
bool record_score(const Level& level, const Score& score, LevelProgress& stored) {
    const bool needs_sync = stored.needs_sync;
    const int64_t old_score = get_level_score(stored.best_gate, stored.best_delay, stored.best_cycle);
    // Lower is better, and an equal score is no improvement by itself. The old score is worked out
    // above, before the best fields are overwritten.
    const bool improved = get_level_score(score.gate, score.delay, score.cycle) < old_score || needs_sync;
    for (ComponentKind kind : level.unlocks_components) add_cost(kind, Cost{score.gate, score.delay});
    bool changed = false;
    // Offered on every completion: "levels.txt" keeps the frontier, not the best score.
    if (level.kind != LevelKind::architecture) changed = update_efficient_frontier(stored.scores, score);
    // An architecture keeps a single score, replaced on improvement, where the other kinds keep a
    // frontier.
    if (level.kind == LevelKind::architecture && improved) stored.scores = {score};
    // The frontier may have gained a point although the best score stands, so its result is still
    // passed on.
    if (!improved) return changed;
    stored.best_gate = score.gate;
    stored.best_delay = score.delay;
    stored.best_cycle = score.cycle;
    return true;
}

}  // namespace

WinCheck check_win_state(ModelContext& model_ctx) {
    auto state = static_cast<TestState>(sim_get_test_state());
    // Turned into a fail before the lines below look at it, so a win over the limit counts neither
    // as a first win nor as a new win verdict.
    if (state == TestState::win && is_over_limit(get_loaded_level(), model_ctx)) state = TestState::fail;
    const bool first_win = state == TestState::win && !is_complete(loaded_level);
    // first_win is still reported when the state has not changed, for as long as the level is not
    // complete.
    if (state == model_ctx.last_win_state) return {TestState::none, first_win};
    model_ctx.last_win_state = state;
    model_ctx.last_win_state_time = unix_seconds_now();
    return {state, first_win};
}

// The test setting counts from 0: with 4 tests, 3 is the last one and 2 is not.
bool is_all_tests_passed() { return get_command_setting(ctl_test) + 1 >= get_loaded_level().tests; }

bool complete_level(ModelContext& model_ctx) {
    const Level& level = get_loaded_level();
    LevelProgress& stored = level_progress.at(loaded_level);
    // Must be read before `completed` is set below, or a first completion would not count as a
    // change.
    bool changed = stored.needs_sync || !stored.completed;
    if (!level.no_score && record_score(level, completion_score(level, model_ctx), stored)) changed = true;
    stored.completed = true;
    if (changed) save_level_data();
    return changed;
}

bool update_efficient_frontier(std::vector<Score>& frontier, const Score& score) {
    // Runs from the back because a removed point is replaced by the last one, which has then been
    // compared already. For (gate, delay) points {(10,5), (4,9)} and the new score (8,5), (4,9)
    // stays, (10,5) is dropped, and the result is {(4,9), (8,5)}.
    for (size_t i = frontier.size(); i-- > 0;) {
        const Score& point = frontier[i];
        // Equal points end here too, so duplicates are not added. Nothing can have been removed
        // before this return: a point that beats the score would also beat whatever the score
        // beats, and a frontier holds no such pair.
        if (point.gate <= score.gate && point.delay <= score.delay) return false;
        if (score.gate <= point.gate && score.delay <= point.delay) {
            frontier[i] = frontier.back();
            frontier.pop_back();
        }
    }
    frontier.push_back(score);
    return true;
}

}  // namespace korvella
