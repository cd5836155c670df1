// float16: the half-precision float of the meshes' instance data. `toFloat16` truncates: it never rounds,
// clamps the exponent instead of making subnormals, and keeps NaN and infinity patterns as the bits fall.
// The graphics side reads these patterns as they are, so the rule is part of the data format.
#pragma once

#include <array>
#include <cstdint>

namespace korvella {

// An IEEE 754 binary16 bit pattern; stored in packed records low byte first.
struct Float16 {
    uint16_t bits = 0;
    bool operator==(const Float16&) const = default;
};

Float16 toFloat16(float f);

// The two stored bytes, low byte first.
std::array<uint8_t, 2> to_bytes(Float16 half);

}  // namespace korvella
