// level_prerequisites: the second half of campaign loading. From the campaign
// map circuit (every level a level gate, wired to the gates of the levels
// before it) it derives each level's prerequisites, reports level folders the
// map does not use, records which level unlocks each component kind and fills
// every level's unavailable components. A kind unlocked by two levels stops
// start-up (InternalError). Main thread, during start-up.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "model/core/level_types.hpp"
#include "model/core/preorder_types.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

// The levels a prerequisite walk may queue, per component of the map: a loop of ordinary components on
// the map would otherwise keep a walk going for ever.
inline constexpr int64_t WALK_LIMIT_PER_COMPONENT = 16;

// A level gate (either kind) of the ordered map with a label whose folder holds "meta.txt".
bool is_valid_gate(const PreorderResult& map, const std::string& campaign_folder, int64_t position);

// Makes the kinds unavailable in the level and, through its prerequisites, in every level before it.
void update_sets(std::map<std::string, Level>& levels, const std::string& level_id,
                 const std::set<ComponentKind>& kinds);

// The campaign map circuit ordered on the calling thread, as the derivation reads it.
PreorderResult order_campaign_map(const Schematic& map);
// The whole derivation, on the levels already read and the ordered map.
void derive_level_relations(Campaign& campaign, const PreorderResult& ordered_map, const std::string& campaign_folder);

}  // namespace korvella
