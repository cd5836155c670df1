// campaign_map: the level map circuit. Every level is a level gate labelled with its id; a gate's input is
// the AND of the gates of the levels that unlock it (one prerequisite feeds it straight), so the map's
// logic is the unlock graph. Gates stand in rows, later rows at smaller y; a wire leaves its gate to the
// right, runs down beside it to a channel line of its own above the target's row, along it and down into
// the target, so that wires cross but never meet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/schematic.hpp"

namespace campaign_builder {

struct MapGate {
    std::string level_id{};
    korvella::Point at{};
    std::vector<std::string> after{};  // the levels that unlock it; none: open from the start
};

const std::vector<MapGate>& map_gates();

korvella::Schematic build_campaign_map(const std::vector<MapGate>& gates);

}  // namespace campaign_builder
