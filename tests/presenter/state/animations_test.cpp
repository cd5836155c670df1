/*
 * Checks two time-driven animations, the camera glide and the dark overlay, and the placing of a
 * component at the mouse. Each animation lives in an optional: target fills or redirects it,
 * current_state works out the point for the present time, and a clearing function empties it once
 * it is over. Nothing runs by itself; the tests move the clock by hand, so every expected value
 * follows from the elapsed share of the duration.
 */
#include "presenter/state/animations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "model/board/custom_prototype_list.hpp"

namespace korvella {
namespace {

// Unix seconds of a day in 2024: a microsecond is still representable.
constexpr double T0 = 1717000000.0;

class AnimationTest : public ::testing::Test {
protected:
    double time = T0;
    // Reads the member at each call, so changing time moves the clock for whatever holds this
    // function.
    SecondsClock now = [this] { return time; };
};

// ---- Camera glide

class CameraTargetTest : public AnimationTest {
protected:
    // Empty means that no glide is running.
    std::optional<CameraTarget> camera{};
    const Vector2 camera_position{10.0f, -4.0f};
};

TEST_F(CameraTargetTest, AFirstTargetGlidesFromTheCamera) {
    target(camera, 2, 0.5, {30.0f, 6.0f}, camera_position, now);
    // The glide stores its start and the way to go, not the goal: (30, 6) - (10, -4) = (20, 10).
    EXPECT_EQ(camera, (CameraTarget{2, camera_position, T0, {20.0f, 10.0f}, 0.5}));
    EXPECT_EQ(current_state(*camera, now), camera_position);
}

TEST_F(CameraTargetTest, TheSameGoalAndSourceChangeNothing) {
    target(camera, 2, 0.5, {30.0f, 6.0f}, camera_position, now);
    const CameraTarget first = *camera;
    time += 0.2;
    // The camera position passed here differs, but it must not matter while a glide to the same
    // goal is under way. A restart on each call would keep the glide from ever finishing.
    target(camera, 2, 0.5, {30.0f, 6.0f}, {0.0f, 0.0f}, now);
    EXPECT_EQ(camera, first);
    target(camera, 2, 0.5, {30.01f, 6.01f}, {0.0f, 0.0f}, now);  // closer than the tolerance
    EXPECT_EQ(camera, first);
}

TEST_F(CameraTargetTest, AnotherSourceRestartsFromTheEasedPoint) {
    target(camera, 1, 0.5, {30.0f, 6.0f}, camera_position, now);
    time += 0.1;  // a fifth of the way in time: 1 - 2^-2 of the distance
    target(camera, 2, 0.5, {30.0f, 6.0f}, {0.0f, 0.0f}, now);
    // Three quarters of (20, 10) added to (10, -4). The new glide starts here, not at the (0, 0)
    // passed in, so the camera doesn't jump.
    const Vector2 eased{25.0f, 3.5f};
    EXPECT_EQ(camera->source, 2);
    EXPECT_EQ(camera->start_time, time);
    EXPECT_NEAR(camera->start.x, eased.x, 1e-4);
    EXPECT_NEAR(camera->start.y, eased.y, 1e-4);
    EXPECT_EQ(camera->delta, (Vector2{30.0f, 6.0f} - camera->start));
}

// Two goals at the same distance from the origin are different goals.
TEST_F(CameraTargetTest, AGoalAtTheSameDistanceFromTheOriginRestartsTheGlide) {
    target(camera, 2, 0.5, {5.0f, 0.0f}, {0.0f, 0.0f}, now);
    time += 0.25;
    target(camera, 2, 0.5, {3.0f, 4.0f}, {0.0f, 0.0f}, now);
    EXPECT_EQ(camera->start_time, time);
    EXPECT_EQ(camera->start + camera->delta, (Vector2{3.0f, 4.0f}));
}

TEST_F(CameraTargetTest, EndsExactlyAndKeepsTheGlideUntilItsTimeIsOver) {
    target(camera, 0, 0.5, {30.0f, 6.0f}, camera_position, now);
    // A microsecond before the end the easing has covered 1 - 2^-10 of the way, so a small rest is
    // left and the glide must be kept.
    time = T0 + 0.5 - 1e-6;
    const Vector2 left = camera->start + camera->delta - current_state(*camera, now);
    EXPECT_NEAR(left.x, 20.0 / 1024.0, 1e-4);  // 2^-10 of the way is still to go
    EXPECT_NEAR(left.y, 10.0 / 1024.0, 1e-4);
    clear_if_done(camera, now);
    ASSERT_TRUE(camera.has_value());

    time = T0 + 0.5;
    // At the full duration the goal is returned exactly; the easing formula alone would stop 2^-10
    // short of it.
    EXPECT_EQ(current_state(*camera, now), camera->start + camera->delta);
    clear_if_done(camera, now);
    EXPECT_FALSE(camera.has_value());

    target(camera, 0, 0.5, {1.0f, 1.0f}, camera_position, now);
    // Unlike clear_if_done, this drops a glide that has only just begun.
    clear(camera);
    EXPECT_FALSE(camera.has_value());
    clear_if_done(camera, now);  // nothing to drop
    EXPECT_FALSE(camera.has_value());
}

// ---- Dark overlay

class OverlayTest : public AnimationTest {
protected:
    std::optional<DarkOverlayFade> fade{};
    const Vector2 position{100.0f, 200.0f};
    const Vector2 size{300.0f, 40.0f};
};

TEST_F(OverlayTest, AFirstTargetShowsTheAreaAtOnceAndFadesTheDarknessIn) {
    target(fade, 0, 1.5, position, size, now);
    // The area is in the starting state already and its change is zero, so only the opacity moves,
    // from 0 to full.
    EXPECT_EQ(fade, (DarkOverlayFade{0, {position, size, 0.0, T0}, {{}, {}, OVERLAY_FULL_OPACITY, 1.5}}));
    EXPECT_EQ(current_state(*fade, now), (OverlayState{position, size, 0.0, T0}));
    time += 0.75;  // half the time: 1 - 2^-4 of the darkness
    // The overlay eases with 2^-8t where the camera uses 2^-10t, t being the share of the
    // duration. At t = 0.5 that leaves 1/16, so the opacity is 0.75.
    EXPECT_NEAR(current_state(*fade, now).opacity, 0.8 * 15.0 / 16.0, 1e-12);
    time = T0 + 1.5;
    // The last field is the time at which the state was taken, not the start of the fade.
    EXPECT_EQ(current_state(*fade, now), (OverlayState{position, size, OVERLAY_FULL_OPACITY, T0 + 1.5}));
    time += 60.0;
    clear_if_fully_hidden(fade, now);  // a finished fade to full darkness stays
    EXPECT_TRUE(fade.has_value());
}

TEST_F(OverlayTest, TheSameAreaAndSourceWhileFadingInChangeNothing) {
    target(fade, 0, 1.5, position, size, now);
    const DarkOverlayFade first = *fade;
    time += 0.5;
    target(fade, 0, 1.5, position, size, now);
    EXPECT_EQ(fade, first);
    // Each coordinate is off by 0.01, which must not restart the fade.
    target(fade, 0, 1.5, position + vec2(0.01), size - vec2(0.01), now);  // closer than the tolerance
    EXPECT_EQ(fade, first);
}

TEST_F(OverlayTest, AnotherAreaMovesFromWhereTheOverlayStands) {
    target(fade, 0, 1.5, position, size, now);
    time += 0.75;
    const OverlayState s = current_state(*fade, now);
    // (50, 0) and (30, 40) lie at the same distance from the origin, yet they are different areas.
    target(fade, 0, 1.5, {30.0f, 40.0f}, size, now);
    // The state at this moment, with its time, becomes the new start, so neither area nor darkness
    // jumps.
    EXPECT_EQ(fade->from, s);
    EXPECT_EQ(fade->change.position, (Vector2{30.0f, 40.0f}) - position);
    EXPECT_EQ(fade->change.size, (Vector2{}));
    // Only the rest of the darkness is still to come: 0.8 - 0.75 = 0.05.
    EXPECT_NEAR(fade->change.opacity, OVERLAY_FULL_OPACITY - s.opacity, 1e-12);

    std::optional<DarkOverlayFade> same_distance{};
    target(same_distance, 0, 1.5, {50.0f, 0.0f}, size, now);
    target(same_distance, 0, 1.5, {30.0f, 40.0f}, size, now);
    // The clock has not moved between the two calls, so the way is measured from the first area:
    // 30 - 50 and 40 - 0.
    EXPECT_EQ(same_distance->change.position, (Vector2{-20.0f, 40.0f}));
}

TEST_F(OverlayTest, HideFadesOutInPlaceAndTheFadeGoesHalfASecondLater) {
    // Hiding must not create a fade where there is none.
    hide(fade, 0.5, now);  // nothing to hide
    EXPECT_FALSE(fade.has_value());

    target(fade, 0, 1.5, position, size, now);
    time = T0 + 2.0;
    hide(fade, 0.5, now);
    // The special source marks the fade as going out. The area stays put, and the change of
    // opacity is negative, starting from full because the 1.5 seconds are over.
    EXPECT_EQ(fade, (DarkOverlayFade{OVERLAY_FADING_OUT,
                                     {position, size, OVERLAY_FULL_OPACITY, T0 + 2.0},
                                     {{}, {}, -OVERLAY_FULL_OPACITY, 0.5}}));
    const DarkOverlayFade hiding = *fade;
    time += 0.25;
    // A restart here would push the end back each time hide is called.
    hide(fade, 0.5, now);  // already fading out
    EXPECT_EQ(fade, hiding);

    time = T0 + 2.5 - 1e-6;
    clear_if_fully_hidden(fade, now);
    ASSERT_TRUE(fade.has_value());
    // The fade out began at T0 + 2.0 and lasts 0.5, so this is the first moment at which it may be
    // dropped.
    time = T0 + 2.5;
    EXPECT_NEAR(current_state(*fade, now).opacity, 0.0, 1e-12);
    clear_if_fully_hidden(fade, now);
    EXPECT_FALSE(fade.has_value());
}

// ---- The component being placed

TEST(SetPositionFromMouse, MovesOnceForAMousePoint) {
    Component placing{.kind = com_and_bit};
    EXPECT_TRUE(set_position_from_mouse(placing, {3, -7}));
    EXPECT_EQ(placing.position, (Point{3, -7}));
    // The result tells whether the position changed, so the same point gives false the second
    // time.
    EXPECT_FALSE(set_position_from_mouse(placing, {3, -7}));
}

TEST(SetPositionFromMouse, ACustomComponentKeepsItsTurnedOriginOffsetFromTheMouse) {
    constexpr int64_t custom_id = 0x3C1B0002;
    Prototype prototype{};
    prototype.design_offset = {2, 1};
    // The list outlives the test, hence the deletion at the end. An empty string means that the
    // prototype was accepted.
    ASSERT_EQ(custom_prototypes_set(custom_id, prototype), "");
    Component placing{.kind = com_custom, .rotation = 1, .custom_id = custom_id};
    // The turned offset is subtracted from the mouse point: (10, 10) - (-1, 2) = (11, 8). The next
    // call must compare against that result, not against the mouse point, to return false.
    EXPECT_TRUE(set_position_from_mouse(placing, {10, 10}));
    EXPECT_EQ(placing.position, (Point{11, 8}));  // (2, 1) turned once is (-1, 2)
    EXPECT_FALSE(set_position_from_mouse(placing, {10, 10}));
    custom_prototypes_del(custom_id);
}

}  // namespace
}  // namespace korvella
