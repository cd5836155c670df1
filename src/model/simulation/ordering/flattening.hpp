// flattening: the first walk of an ordering run. It prepares every component
// (clears what the run recomputes, indexes permanent ids, registers port
// anchors) and replaces every custom component by copies of its schematic's
// parts, nested ones included, so the rest of the run sees one flat circuit.
// Parts keep their own coordinates in the layer of their instance; each gets
// the exclusive or of the instance id and its stored id as permanent id; a
// custom input becomes an input buffer, a custom output a bridge wire.
// A custom that holds itself is reported and not expanded; the number of parts
// is capped, so no schematic can make a run exhaust memory.
#pragma once

#include <cstdint>

#include "model/core/preorder_types.hpp"
#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// Walks the component list while it grows; sets `recursive_custom`, and `build_error` when a custom would
// take the run past state.max_flattened_parts (that custom is then not expanded).
void flatten_customs(OrderingState& state, PreorderResult& result);

}  // namespace korvella
