// snappy_block: whole byte strings in and out of one raw Snappy block (no
// framing), the container of schematic files and hub packages.
// A block is checked whole before any output is reserved, so a few crafted
// bytes cannot claim gigabytes.
#pragma once

#include <cstdint>
#include <span>

#include "model/core/errors.hpp"
#include "model/core/serialize.hpp"

namespace korvella {

// The largest uncompressed sizes the readers accept.
inline constexpr uint64_t MAX_SCHEMATIC_PAYLOAD = 4'294'967'295;
inline constexpr uint64_t MAX_PACKAGE_BODY = 1'000'000'000;

// A block that cannot be decompressed, or data too large for one block.
struct CompressionError : ModelError {
    using ModelError::ModelError;
};

ByteString compress(std::span<const uint8_t> data);
// Throws CompressionError for a damaged block or one that claims more than max_length bytes.
ByteString uncompress(std::span<const uint8_t> block, uint64_t max_length);

}  // namespace korvella
