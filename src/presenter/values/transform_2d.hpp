// transform_2d: the placement of one quad (translation, per-axis scale, rotation in 16 steps of 22.5
// degrees), its five packed byte forms for the meshes, and the rotation table that `apply` reads and the
// uniform blocks hand to every shader. The table is computed once, on first use, and never changes.
#pragma once

#include <array>
#include <cstdint>

#include "presenter/values/float16.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr int ROTATION_STEPS = 16;

// The rotation steps of a component turned by `quarter_turns`.
constexpr int8_t quarter_turn_steps(uint8_t quarter_turns) { return static_cast<int8_t>(quarter_turns * 4); }

struct Transform2D {
    Vector2 translation{};
    Vector2 scale{1.0f, 1.0f};  // applied before the rotation
    int8_t rotation = 0;        // steps counter-clockwise; only the value mod 16 means anything
    bool operator==(const Transform2D&) const = default;
};

// The packed forms: Float16 halves low byte first, then the rotation byte as it is, no padding.
// The same-scale forms carry scale.x alone, which the shader uses for both axes.
struct PackedVector2 {  // x, y
    std::array<uint8_t, 4> bytes{};
    bool operator==(const PackedVector2&) const = default;
};
struct PackedTransform2D {  // translation.x, translation.y, scale.x, scale.y, rotation
    std::array<uint8_t, 9> bytes{};
    bool operator==(const PackedTransform2D&) const = default;
};
struct PackedTransform2DNoRotation {  // translation.x, translation.y, scale.x, scale.y
    std::array<uint8_t, 8> bytes{};
    bool operator==(const PackedTransform2DNoRotation&) const = default;
};
struct PackedTransform2DSameScale {  // translation.x, translation.y, scale.x, rotation
    std::array<uint8_t, 7> bytes{};
    bool operator==(const PackedTransform2DSameScale&) const = default;
};
struct PackedTransform2DSameScaleNoRotation {  // translation.x, translation.y, scale.x
    std::array<uint8_t, 6> bytes{};
    bool operator==(const PackedTransform2DSameScaleNoRotation&) const = default;
};
struct PackedTransform2DNoScale {  // translation.x, translation.y, rotation
    std::array<uint8_t, 5> bytes{};
    bool operator==(const PackedTransform2DNoScale&) const = default;
};
static_assert(sizeof(PackedVector2) == 4);
static_assert(sizeof(PackedTransform2D) == 9);
static_assert(sizeof(PackedTransform2DNoRotation) == 8);
static_assert(sizeof(PackedTransform2DSameScale) == 7);
static_assert(sizeof(PackedTransform2DSameScaleNoRotation) == 6);
static_assert(sizeof(PackedTransform2DNoScale) == 5);

// One step of the rotation table, as the "GlobalComputedCache" block lays it out.
struct TrigCacheEntry {
    float cosine = 0.0f;
    float sine = 0.0f;
    float tangent = 0.0f;  // 0 where the cosine is below 1e-6 (steps 4 to 12)
    float zero = 0.0f;
    bool operator==(const TrigCacheEntry&) const = default;
};
static_assert(sizeof(TrigCacheEntry) == 16);

using TrigCache = std::array<TrigCacheEntry, ROTATION_STEPS>;

// The rotation table.
const TrigCache& get_trig_cache();
const TrigCacheEntry& get_trig_cache(uint8_t step);  // step mod 16

// Building and moving transforms. Only the low byte of rotation is kept, unchecked (260 stores 4).
Transform2D initTransform2D(int64_t rotation, Vector2 translation, Vector2 scale = {1.0f, 1.0f});
Transform2D translated(const Transform2D& t, Vector2 v);
Transform2D scaled(const Transform2D& t, Vector2 v);
// The point p carried through t: scaled, rotated by the table, then translated.
Vector2 apply(Vector2 p, const Transform2D& t);

// Packing.
PackedVector2 toPackedVector2(Vector2 a);
PackedTransform2D toPackedTransform2D(const Transform2D& t);
PackedTransform2DNoRotation toPackedTransform2DNoRotation(const Transform2D& t);
PackedTransform2DSameScale toPackedTransform2DSameScale(const Transform2D& t);
PackedTransform2DSameScaleNoRotation toPackedTransform2DSameScaleNoRotation(const Transform2D& t);
PackedTransform2DNoScale toPackedTransform2DNoScale(const Transform2D& t);

}  // namespace korvella
