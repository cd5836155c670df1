// level_completion: the verdicts of the running simulation on the loaded
// level's tests, and what a completed level earns: the cost its solution gives
// the components it unlocks, a point on its score frontier, its best score and
// its completed mark, with "levels.txt" written when the score server must hear
// of it. A frontier keeps only points no other point beats in both gate and
// delay; cycles ride along uncompared. Main thread.
#pragma once

#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"

namespace korvella {

struct WinCheck {
    TestState state = TestState::none;  // the simulation's verdict when it changed since the last check
    bool first_win = false;             // a win of a level not completed before
    bool operator==(const WinCheck&) const = default;
};

// A win over the level's gate or delay limit is a fail.
WinCheck check_win_state(ModelContext& model_ctx);
// The test the simulation was given last is the level's last.
bool is_all_tests_passed();
// Records the completion; true when the score server must hear of it ("levels.txt" then written).
bool complete_level(ModelContext& model_ctx);
// Adds the point unless a point of the frontier is as good in gate and delay; drops the points it beats. The
// frontier's order is not kept.
bool update_efficient_frontier(std::vector<Score>& frontier, const Score& score);

}  // namespace korvella
