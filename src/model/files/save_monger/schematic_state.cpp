/*
 * Packs two design cells into one file byte and splits them again.
 */
#include "model/files/save_monger/schematic_state.hpp"

#include "model/core/errors.hpp"

namespace korvella {

// Cells 0x7C and 0xA3 pack to 0x7A, which unpacks to 0x70 and 0xA0: low nibbles are lost.
uint8_t pack_design_cells(uint8_t left, uint8_t right) { return static_cast<uint8_t>((left & 0xF0) | (right >> 4)); }

void unpack_design_byte(Design& design, int row, int byte_index, uint8_t packed) {
    KV_CHECK(row >= 0 && row < DESIGN_SIDE && byte_index >= 0 && byte_index < DESIGN_SIDE / 2,
             "a design byte lies inside the grid");
    design[row][2 * byte_index] = static_cast<uint8_t>(packed & 0xF0);
    design[row][2 * byte_index + 1] = static_cast<uint8_t>(packed << 4);
}

}  // namespace korvella
