// offered_customs: which of the player's custom components the component menu offers on the loaded level, and
// in which order. Left out: every one on levels that forbid custom components; those with a broken design;
// hidden ones, unless they belong to the level solution being shown; those that contain the custom component
// open on the board (at any depth); those built from kinds the level makes unavailable. Reads the custom
// prototype store and the campaign; keeps nothing between calls. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/board/budget.hpp"
#include "model/board/game_state.hpp"

namespace korvella {

// Custom id -> whether that custom component depends on the one being edited; shared by one run's checks.
using DependencyMemo = std::unordered_map<int64_t, bool>;

// False on "not_gate" and on levels of kind misc; KeyError for a level the campaign lacks.
bool is_custom_components_allowed(const std::string& level_id);

// The offered custom ids in menu order. `folder_prefix`: hidden components whose schematic folder starts with
// it are offered too.
std::vector<int64_t> get_custom_budget(const ModelContext& model, const std::string& level_id, const Budget& budget,
                                       const std::string& folder_prefix);

// Whether the custom component is, or contains at any depth, the one whose schematic is open
// (`open_custom_id`; 0 for none). A chain of components that contains itself, which only a damaged file can
// make, counts as dependent. Every id settled on the way is written to the memo.
bool is_depedent(DependencyMemo& memo, int64_t custom_id, int64_t open_custom_id);

// -1, 0 or 1: deeper paths (more "/" in the name) first, then names in byte order.
int compare_custom_components(int64_t a, int64_t b);

}  // namespace korvella
