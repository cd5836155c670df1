// score_frontier: the score frontiers the server answers with, made ready to
// store: sorted, dominated points dropped, the best point found, and the text
// that validation failures are logged with. Pure functions.
#pragma once

#include <string>
#include <vector>

#include "model/core/model_types.hpp"

namespace korvella {

// Sorted by (gate, delay × cycle); a point whose delay is not below the one kept before it goes, so the
// delays that stay strictly decrease.
void clean_frontier(std::vector<Score>& frontier);
// The point of least gate × delay × cycle, the earlier of equals; (-1, -1, -1) for an empty frontier.
// Products saturate at the largest 64-bit value.
Score best_frontier_point(const std::vector<Score>& frontier);

// "(gate: 2, delay: 5, cycle: 1)" and "@[(…), (…)]".
std::string score_text(const Score& score);
std::string frontier_text(const std::vector<Score>& frontier);

}  // namespace korvella
