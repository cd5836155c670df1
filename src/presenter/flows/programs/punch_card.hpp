// punch_card: one bit of a program memory's reset image flipped from the punch-card grid, and the simulation
// reset so that it runs from the changed image. The image is shared with the simulation without a lock.
// Main thread only.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"

namespace korvella {

// Bit 0 is the byte's most significant bit, 7 its least; a big-endian memory counts its bytes from the end.
// Sends one mode_reset. A bit above 7, an address past the memory or a component without a live memory
// changes nothing and sends nothing; IndexError for an id outside the board.
void toggle_punch_card_bit(const ModelContext& model_ctx, int64_t component_id, uint64_t address, uint64_t bit);

}  // namespace korvella
