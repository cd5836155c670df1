/*
 * Moves points through a scale, a rotation step and a translation, and packs those parts into
 * bytes. `apply` takes sine and cosine from the shared table, so no trigonometry runs per point.
 * The packing functions all go through one template, each giving it the array size that fits the
 * floats and rotation byte it passes. Transforms are plain values: moving or scaling one returns a
 * changed copy.
 */
#include "transform_2d.hpp"

#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace korvella {

namespace {

constexpr double STEP_RADIANS = 0.39269908169872414;  // 22.5 degrees

TrigCache compute_trig_cache() {
    TrigCache table{};
    for (int i = 0; i < ROTATION_STEPS; ++i) {
        float angle = static_cast<float>(STEP_RADIANS * i);
        float cosine = std::cos(angle);
        // The signed cosine decides: every step from 90 to 270 degrees stores 0.
        float tangent = cosine >= 1e-6 ? std::tan(angle) : 0.0f;
        table[static_cast<size_t>(i)] = {cosine, std::sin(angle), tangent, 0.0f};
    }
    return table;
}

// Writes the halves of the floats low byte first, then the rotation byte when there is one.
template <size_t N>
std::array<uint8_t, N> pack(std::initializer_list<float> halves, const int8_t* rotation) {
    // N must be two bytes per float plus one for a rotation, as 4 * 2 + 1 = 9; a smaller N would
    // send the writes past the array, a larger one would leave zeros at the end.
    std::array<uint8_t, N> bytes{};
    size_t at = 0;
    for (float value : halves) {
        for (uint8_t byte : to_bytes(toFloat16(value))) bytes[at++] = byte;
    }
    if (rotation != nullptr) bytes[at++] = static_cast<uint8_t>(*rotation);
    return bytes;
}

}  // namespace

const TrigCache& get_trig_cache() {
    static const TrigCache table = compute_trig_cache();
    return table;
}

// The mask also folds negative rotations: -1 arrives as 255 and reads entry 15.
const TrigCacheEntry& get_trig_cache(uint8_t step) { return get_trig_cache()[step & 0x0F]; }

Transform2D initTransform2D(int64_t rotation, Vector2 translation, Vector2 scale) {
    return {translation, scale, static_cast<int8_t>(static_cast<uint8_t>(rotation & 0xFF))};
}

Transform2D translated(const Transform2D& t, Vector2 v) {
    Transform2D moved = t;
    moved.translation = t.translation + v;
    return moved;
}

Transform2D scaled(const Transform2D& t, Vector2 v) {
    Transform2D grown = t;
    // The translation stays, so the scaling is about the transform's own origin.
    grown.scale = t.scale * v;
    return grown;
}

Vector2 apply(Vector2 p, const Transform2D& t) {
    Vector2 s = t.scale * p;
    const TrigCacheEntry& trig = get_trig_cache(static_cast<uint8_t>(t.rotation));
    // With scale (2, 1) and rotation 4, the point (1, 0) becomes (2, 0), then about (0, 2).
    Vector2 r{trig.cosine * s.x - trig.sine * s.y, trig.sine * s.x + trig.cosine * s.y};
    return t.translation + r;
}

PackedVector2 toPackedVector2(Vector2 a) { return {pack<4>({a.x, a.y}, nullptr)}; }

PackedTransform2D toPackedTransform2D(const Transform2D& t) {
    return {pack<9>({t.translation.x, t.translation.y, t.scale.x, t.scale.y}, &t.rotation)};
}

PackedTransform2DNoRotation toPackedTransform2DNoRotation(const Transform2D& t) {
    return {pack<8>({t.translation.x, t.translation.y, t.scale.x, t.scale.y}, nullptr)};
}

PackedTransform2DSameScale toPackedTransform2DSameScale(const Transform2D& t) {
    return {pack<7>({t.translation.x, t.translation.y, t.scale.x}, &t.rotation)};
}

PackedTransform2DSameScaleNoRotation toPackedTransform2DSameScaleNoRotation(const Transform2D& t) {
    return {pack<6>({t.translation.x, t.translation.y, t.scale.x}, nullptr)};
}

PackedTransform2DNoScale toPackedTransform2DNoScale(const Transform2D& t) {
    return {pack<5>({t.translation.x, t.translation.y}, &t.rotation)};
}

}  // namespace korvella
