/*
 * Pins the exact bytes of the packed 2D transforms and the arithmetic of the unpacked ones. One
 * constant sample goes through the packing functions, and its bytes are compared with half floats
 * worked out by hand, low byte first, with the rotation byte last in the forms that have one. The
 * later tests build transforms from a step count, check the table of sines and cosines for a turn
 * of sixteen steps, and apply transforms to points.
 */
#include "presenter/values/transform_2d.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvella {
namespace {

// translation (1, -2), scale (0.5, 22.5): halves 0x3C00, 0xC000, 0x3800, 0x4DA0.
const Transform2D SAMPLE{{1.0f, -2.0f}, {0.5f, 22.5f}, -2};

// Widens the bytes to int, so they compare with plain literals and a failure prints numbers
// instead of characters.
template <size_t N>
std::vector<int> as_ints(const std::array<uint8_t, N>& bytes) {
    return std::vector<int>(bytes.begin(), bytes.end());
}

TEST(PackedTransforms, BytesOfEachForm) {
    EXPECT_EQ(as_ints(toPackedTransform2D(SAMPLE).bytes),
              (std::vector<int>{0x00, 0x3C, 0x00, 0xC0, 0x00, 0x38, 0xA0, 0x4D, 0xFE}));
    EXPECT_EQ(as_ints(toPackedTransform2DNoRotation(SAMPLE).bytes),
              (std::vector<int>{0x00, 0x3C, 0x00, 0xC0, 0x00, 0x38, 0xA0, 0x4D}));
    // The same-scale forms carry scale.x alone.
    EXPECT_EQ(as_ints(toPackedTransform2DSameScale(SAMPLE).bytes),
              (std::vector<int>{0x00, 0x3C, 0x00, 0xC0, 0x00, 0x38, 0xFE}));
    EXPECT_EQ(as_ints(toPackedTransform2DSameScaleNoRotation(SAMPLE).bytes),
              (std::vector<int>{0x00, 0x3C, 0x00, 0xC0, 0x00, 0x38}));
    EXPECT_EQ(as_ints(toPackedTransform2DNoScale(SAMPLE).bytes), (std::vector<int>{0x00, 0x3C, 0x00, 0xC0, 0xFE}));
    EXPECT_EQ(as_ints(toPackedVector2({22.5f, -2.0f}).bytes), (std::vector<int>{0xA0, 0x4D, 0x00, 0xC0}));
}

TEST(PackedTransforms, RotationByteIsCopiedNotReduced) {
    Transform2D t = initTransform2D(20, {}, {2.0f, 3.0f});
    // 20 is past the sixteen steps of a turn and would be 4 if reduced, but the packed byte stays
    // 20.
    EXPECT_EQ(toPackedTransform2DNoScale(t).bytes[4], 20);
    EXPECT_EQ(toPackedTransform2DSameScale(t).bytes[6], 20);
    EXPECT_EQ(toPackedTransform2DSameScale(t).bytes[5], 0x40);  // 2.0 = 0x4000; the 3 is dropped
}

TEST(InitTransform2D, KeepsTheLowByteOfTheRotation) {
    // 260 is 256 + 4, so 4 is left; 255 is 0xFF, which is -1 as a signed byte.
    EXPECT_EQ(initTransform2D(260, {}).rotation, 4);
    EXPECT_EQ(initTransform2D(-2, {}).rotation, -2);
    EXPECT_EQ(initTransform2D(255, {}).rotation, -1);
    EXPECT_EQ(initTransform2D(0, {1.0f, 2.0f}).scale, (Vector2{1.0f, 1.0f}));
    Transform2D moved = translated(initTransform2D(4, {1.0f, 2.0f}, {2.0f, 3.0f}), {1.0f, -1.0f});
    EXPECT_EQ(moved, (Transform2D{{2.0f, 1.0f}, {2.0f, 3.0f}, 4}));
    EXPECT_EQ(scaled(moved, {0.5f, 2.0f}).scale, (Vector2{1.0f, 6.0f}));
}

TEST(TrigCache, StoresTheTangentOnlyWhereTheCosineIsPositive) {
    const TrigCache& table = get_trig_cache();
    EXPECT_EQ(table[0], (TrigCacheEntry{1.0f, 0.0f, 0.0f, 0.0f}));
    // The float angle is not exactly a quarter turn, so these cosines miss zero by a rounding
    // error. At step 12 the error is positive, yet the tangent expected below is 0 there as for
    // steps 4 to 11; it would otherwise be huge.
    EXPECT_NEAR(table[4].cosine, -4.4e-8, 1e-9);
    EXPECT_NEAR(table[12].cosine, 1.2e-8, 1e-9);
    for (int i = 0; i < ROTATION_STEPS; ++i) {
        SCOPED_TRACE(i);
        const TrigCacheEntry& entry = table[static_cast<size_t>(i)];
        float angle = static_cast<float>(0.39269908169872414 * i);
        EXPECT_FLOAT_EQ(entry.cosine, std::cos(angle));
        EXPECT_FLOAT_EQ(entry.sine, std::sin(angle));
        bool stores_tangent = i <= 3 || i >= 13;
        // The tangent must match to the last bit, while the sine and cosine may differ by a few
        // units in the last place.
        EXPECT_EQ(entry.tangent, stores_tangent ? std::tan(angle) : 0.0f);
        EXPECT_EQ(entry.zero, 0.0f);
    }
    EXPECT_NEAR(table[2].tangent, 1.0f, 1e-6);
    EXPECT_NEAR(table[14].tangent, -1.0f, 1e-6);
}

TEST(TrigCache, StepsWrapAtSixteen) {
    // Comparing addresses shows that a wrapped step reaches the same entry, not an equal copy.
    EXPECT_EQ(&get_trig_cache(16), &get_trig_cache(0));
    EXPECT_EQ(&get_trig_cache(255), &get_trig_cache(15));
}

TEST(Apply, ScalesRotatesThenTranslates) {
    const Vector2 one_x{1.0f, 0.0f};
    EXPECT_EQ(apply(one_x, initTransform2D(16, {})), apply(one_x, initTransform2D(0, {})));
    Vector2 quarter = apply(one_x, initTransform2D(4, {}));
    // The cosine of step 4 is about -4.4e-8, so x comes out near zero but not equal to it.
    EXPECT_NEAR(quarter.x, 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(quarter.y, 1.0f);
    Vector2 clockwise = apply(one_x, initTransform2D(-4, {}));  // step 12
    EXPECT_NEAR(clockwise.x, 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(clockwise.y, -1.0f);
    // (1, 2) scaled by (3, 1) is (3, 2); half a turn makes (-3, -2); then moved by (10, 20).
    Vector2 moved = apply({1.0f, 2.0f}, initTransform2D(8, {10.0f, 20.0f}, {3.0f, 1.0f}));
    EXPECT_NEAR(moved.x, 7.0f, 1e-5);
    EXPECT_NEAR(moved.y, 18.0f, 1e-5);
}

}  // namespace
}  // namespace korvella
