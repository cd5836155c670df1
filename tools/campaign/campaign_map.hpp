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

// One unlock that asks more than a completion: the best delay of a level must be below a number. That level's
// gate is a delay gate, whose second output gives the delay; a comparison with a constant stands beside the gate
// it unlocks, near the map's "DECREASE DELAY TO PASS".
struct DelayUnlock {
    std::string level_id{};
    int64_t below = 0;
};

struct MapGate {
    std::string level_id{};
    korvella::Point at{};
    std::vector<std::string> after{};  // the levels that unlock it; none: open from the start
    DelayUnlock delay{};               // with one level in `after`: both are needed
};

const std::vector<MapGate>& map_gates();

korvella::Schematic build_campaign_map(const std::vector<MapGate>& gates);

}  // namespace campaign_builder
