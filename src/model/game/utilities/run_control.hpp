// run_control: how the presenter drives the simulation of the loaded level:
// reset it to before cycle 0, start a continuous run or stop one after its
// next cycle, pick the test to run (assembling that test's program into the
// level's program memory first), and wait for the build worker and the
// simulation to catch up. Acts only through the shared command and setting
// slots and the build worker's requests. No wait hangs: with no simulation to
// answer it returns at once, and past SIM_WAIT_LIMIT it logs and returns.
// Main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "model/board/game_state.hpp"
#include "model/core/preorder_types.hpp"

namespace korvella {

// A run with no cycle limit.
inline constexpr int64_t ENDLESS_RUN_TARGET = std::numeric_limits<int64_t>::max();
inline constexpr std::chrono::milliseconds SIM_POLL_STEP{1};
inline constexpr std::chrono::seconds SIM_WAIT_LIMIT{5};
inline constexpr const char* RESET_FAILED_TEXT = "Failed to reset the simulation";
inline constexpr const char* SYNC_FAILED_TEXT = "Failed to sync with the simulation";
inline constexpr const char* BUILD_WAIT_TEXT = "Still waiting for the build worker after 5 s";

// The level UI and the simulation back to before cycle 0, once the simulation confirms; wires lose their
// short-circuit marks.
void reset_cycle(ModelContext& model_ctx);
// The next win check reports the simulation's verdict even when it is the last one seen.
void clear_last_win_state(ModelContext& model_ctx);
// False, with nothing sent, while a board error is shown. A halted simulation runs without a limit; a running
// one stops after its next cycle.
bool run_fast_cycle(ModelContext& model_ctx);
// The test the simulation runs next, its program assembled into the level's test memory; with set_test it is
// also recorded, the simulation reset, the last verdict forgotten and a continuous run resumed.
void set_sim_test(ModelContext& model_ctx, uint64_t test_index, bool set_test);

// Takes the build worker's answers until every compile-and-run and do request is answered; the last ordering
// taken meanwhile, or nothing. The awaited build's answer resets the cycle at once. A wait past SIM_WAIT_LIMIT
// logs one line and goes on waiting.
std::optional<PreorderResult> await_build_result(ModelContext& model_ctx);
// The same, then until the simulation has taken the last command.
void wait_for_sim_sync(ModelContext& model_ctx);

// Whether a simulation has ever taken a command; before that nothing answers the waits.
bool simulation_ever_ran();
// Polls every SIM_POLL_STEP until the condition holds (true), or no simulation ever ran, or the limit has
// passed (then the failure text is logged); false for the last two.
bool wait_for_simulation(const std::function<bool()>& condition, const char* failure,
                         std::chrono::milliseconds limit = SIM_WAIT_LIMIT);

}  // namespace korvella
