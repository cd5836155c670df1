// schematic_state: what reading a schematic file yields and what the writer
// takes: the circuit, its header fields and the 32 by 32 custom-component design.
// A default-made record holds the values every reader starts from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/schematic.hpp"
#include "model/core/serialize.hpp"

namespace korvella {

inline constexpr int DESIGN_SIDE = 32;
// A file keeps two design cells per byte: 32 rows of 16 bytes.
inline constexpr int DESIGN_BYTES = DESIGN_SIDE * DESIGN_SIDE / 2;
inline constexpr int64_t DEFAULT_SCORE = 99999;
inline constexpr uint64_t DEFAULT_CLOCK_SPEED = 10'000'000;
inline constexpr uint8_t CURRENT_SCHEMATIC_VERSION = 15;

// Indexed by row, then column; only the high nibble of a cell survives a file.
using Design = std::array<std::array<uint8_t, DESIGN_SIDE>, DESIGN_SIDE>;

struct SchematicState {
    uint8_t version = 0;
    Schematic schematic{};  // readers fill components and wires only
    int64_t custom_id = 0;
    uint32_t hub_id = 0;
    std::string hub_description{};
    int64_t gate = DEFAULT_SCORE;
    int64_t delay = DEFAULT_SCORE;
    bool menu_visible = true;
    uint64_t clock_speed = 0;
    std::vector<int64_t> dependencies{};  // custom ids placed directly, first appearance first
    std::string description{};
    ByteString reserved_bytes{};  // kept as read, never used
    SyncState sync_state = ss_never_uploaded;
    Design design{};
    bool operator==(const SchematicState&) const = default;
};

// Design bytes: the high nibbles of two neighbouring cells share one byte.
uint8_t pack_design_cells(uint8_t left, uint8_t right);
void unpack_design_byte(Design& design, int row, int byte_index, uint8_t packed);

}  // namespace korvella
