// memory_manager: the memory blocks of memory components. For now only the
// sentinel buffer that every new memory component holds until the build worker
// gives it memory of its own.
#pragma once

#include <cstdint>

#include "model/model_types.hpp"

namespace korvella {

inline constexpr int64_t DEFAULT_BUFFER_SIZE = 256;
// Bytes before and after each area, so a word access clamped to an end stays inside its block.
inline constexpr int64_t BUFFER_MARGIN = 2048;
inline constexpr int64_t SETTINGS_BLOCK_SIZE = 4096;

// 256 bytes, big-endian, zero-filled, ini_zeroes, generation 0; its blocks live for the whole run.
// It is made during static initialisation: never read it from another file's static initialiser.
extern const Buffer DEFAULT_BUFFER;

}  // namespace korvella
