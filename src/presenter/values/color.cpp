/*
 * Narrows colour channels to floats, then scales each by 255, truncates through a range-checked
 * integer conversion and keeps the low byte.
 */
#include "color.hpp"

#include <limits>

namespace korvella {

namespace {

// Negative channels wrap too: -0.1 scales to -25.5, truncates to -25 and packs as 231.
uint8_t pack_channel(float channel) { return static_cast<uint8_t>(truncate_to_int32(channel * 255.0f) & 0xFF); }

}  // namespace

int32_t truncate_to_int32(double v) {
    // The range test is false for NaN.
    if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);
    // Its low byte is zero, so a NaN channel packs as 0.
    return std::numeric_limits<int32_t>::min();
}

Color initColor(double r, double g, double b, double a) {
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)};
}

PackedColor toPackedColor(Color c) {
    return {pack_channel(c.r), pack_channel(c.g), pack_channel(c.b), pack_channel(c.a)};
}

}  // namespace korvella
