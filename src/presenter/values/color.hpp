// color: the presenter's RGBA colour with float channels (nominally 0 to 1) and its packed byte form for
// the meshes. Packing truncates and wraps, it does not clamp: 1.2 gives 50 (306 mod 256).
#pragma once

#include <cstdint>

namespace korvella {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool operator==(const Color&) const = default;
};

struct PackedColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const PackedColor&) const = default;
};
static_assert(sizeof(PackedColor) == 4);

Color initColor(double r, double g, double b, double a);
PackedColor toPackedColor(Color c);

// The truncation toward zero of a float as a 32-bit integer. Out of range or NaN gives the integer
// "indefinite" value INT32_MIN, the one the processor's own conversion gives, instead of undefined behaviour.
int32_t truncate_to_int32(double v);

}  // namespace korvella
