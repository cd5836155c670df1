// linked_indexes: resolves every component's links once the state slots are
// given: where the linked value lives in this process (the shared state area or
// a RAM's buffer), the program-text expression that reads it inside the
// simulation, its width and the target's index. Probes inside a custom
// component also publish their value on that custom. A pointer always lies
// inside its area or buffer: what does not fit stays unresolved.
#pragma once

#include <cstdint>

#include "model/simulation/ordering/ordering_state.hpp"

namespace korvella {

// The resolved link to a target id; all zero when nothing resolves.
LinkedIndex get_linked_index(const OrderingState& state, PermanentId target_id, int64_t offset = 0,
                             Bits word_size = Bits{0});

// Fills every component's linked_indexes, in component order.
void fill_linked_indexes(OrderingState& state);

}  // namespace korvella
