// cache_opps: the occupancy caches of the router: the cells of everything that
// stays put during one drag or wire-drawing action, gathered once per movement
// id. Main thread only; the caches are module state that lives for the run.
#pragma once

#include <cstdint>

#include "model/board/point_set.hpp"
#include "model/core/geometry.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

// Body cells of the components that were unselected when the caches were built.
inline PointSet cache_shape{};
// The same cells, their visible pins and every wire end that is not a selected end.
inline PointSet cache_pin_and_shape{};
inline int64_t current_cache_id = 0;  // the movement id the caches describe
inline int64_t next_cache_id = 0;     // the last movement id handed out

// Rebuilds the caches from the schematic and the current selection unless they already belong to the id.
void refresh_cache(int64_t movement_id, const Schematic& schematic);

}  // namespace korvella
