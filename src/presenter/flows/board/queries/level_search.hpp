// level_search: the level gates of the campaign map, all of them or those
// whose title matches the player's search text, and the camera brought onto a
// level's gate. Titles and the query are compared in their ASCII spelling,
// lower-cased, so "E" finds "é". Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/schematic.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

// (level id or title, component index).
using LevelGateHit = std::pair<std::string, int64_t>;

// Every level gate in component order, with the level id it holds.
std::vector<LevelGateHit> find_all_levels(const Schematic& map);
// The gates whose title contains the query (an empty query matches all), by title compared byte by byte,
// then by component index.
std::vector<LevelGateHit> find_levels(const Schematic& map, std::string_view query);

// On a level map just loaded: the camera on the first gate of the level, its glide stopped; nothing when the
// board has no gate of that level.
void center_on_level_gate(const ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera,
                          const std::string& level_id);

// The form both sides of a search are compared in.
std::string to_search_form(std::string_view text);

}  // namespace korvella
