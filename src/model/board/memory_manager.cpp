#include "model/board/memory_manager.hpp"

namespace korvella {

namespace {

constexpr int64_t DEFAULT_BLOCK_SIZE = DEFAULT_BUFFER_SIZE + 2 * BUFFER_MARGIN;

// Writable: a component that still holds the sentinel may be written through.
alignas(64) uint8_t default_live_block[DEFAULT_BLOCK_SIZE];
alignas(64) uint8_t default_reset_block[DEFAULT_BLOCK_SIZE];
alignas(64) uint8_t default_settings_block[SETTINGS_BLOCK_SIZE];

int64_t address_of(uint8_t* block) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(block)); }

}  // namespace

const Buffer DEFAULT_BUFFER{
    .size = Bytes{DEFAULT_BUFFER_SIZE},
    .is_little_endian = false,
    .data = address_of(default_live_block) + BUFFER_MARGIN,
    .reset_data = address_of(default_reset_block) + BUFFER_MARGIN,
    .settings = address_of(default_settings_block),
    .init_data = ini_zeroes,
    .generation = 0,
};

}  // namespace korvella
