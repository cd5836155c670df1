/*
 * Builds half floats by moving the bits of a 32-bit float, without arithmetic on its value.
 */
#include "float16.hpp"

#include <algorithm>
#include <bit>

namespace korvella {

Float16 toFloat16(float f) {
    uint32_t bits = std::bit_cast<uint32_t>(f);
    // The clamp keeps the rebiased exponent within five bits, 0 to 31; 65536 lands on 31 with
    // fraction 0, infinity.
    int32_t exponent = std::clamp(static_cast<int32_t>((bits >> 23) & 0xFF) - 127, -15, 16);
    uint32_t sign = bits >> 31;
    uint32_t fraction = (bits >> 13) & 0x3FF;
    return {static_cast<uint16_t>(sign << 15 | static_cast<uint32_t>(exponent + 15) << 10 | fraction)};
}

std::array<uint8_t, 2> to_bytes(Float16 half) {
    return {static_cast<uint8_t>(half.bits & 0xFF), static_cast<uint8_t>(half.bits >> 8)};
}

}  // namespace korvella
