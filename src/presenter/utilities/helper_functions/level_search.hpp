// level_search: the level gates of the campaign map, all of them or those
// whose title matches the player's search text. Titles and the query are
// compared in their ASCII spelling, lower-cased, so "E" finds "é". Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/schematic.hpp"

namespace korvella {

// (level id or title, component index).
using LevelGateHit = std::pair<std::string, int64_t>;

// Every level gate in component order, with the level id it holds.
std::vector<LevelGateHit> find_all_levels(const Schematic& map);
// The gates whose title contains the query (an empty query matches all), by title compared byte by byte,
// then by component index.
std::vector<LevelGateHit> find_levels(const Schematic& map, std::string_view query);

// The form both sides of a search are compared in.
std::string to_search_form(std::string_view text);

}  // namespace korvella
