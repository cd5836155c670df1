// budget: which component kinds the player may place in the level being
// played, and how many. Built from the player's progress, the level's kind
// and budget settings, developer mode and whether the circuit is played
// outside the campaign. Pure: reads its arguments (and the progress of the
// level "score"), keeps nothing. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"

namespace korvella {

inline constexpr int64_t UNLIMITED = -1;

// Kinds in the order first given a count: -1 unlimited, n >= 0 that many more, absent not at all.
using Budget = std::vector<std::pair<ComponentKind, int64_t>>;

// Reading and changing a budget; setting a kind already present changes its count in place.
std::optional<int64_t> budget_count(const Budget& budget, ComponentKind kind);
void budget_set(Budget& budget, ComponentKind kind, int64_t count);
void budget_remove(Budget& budget, ComponentKind kind);

// The budget of a level; KeyError for a level id, or a prerequisite met on the way, that the campaign lacks.
Budget get_budget(const std::string& level_id, const std::vector<std::string>& completed,
                  const std::map<std::string, Level>& campaign_levels, bool dev_mode, bool is_campaign,
                  bool verilog_mode);

// Whether the level "score" is complete.
bool is_score_unlocked();

}  // namespace korvella
