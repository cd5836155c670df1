#include "presenter/values/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvella {
namespace {

const Vector2 DISPLAY{1920.0f, 1080.0f};

struct Upload {
    std::string label;
    ViewModelContext context;
};

// A view model on a clock the test moves, recording every upload.
class Camera : public testing::Test {
protected:
    void SetUp() override {
        view_model.now = [this] { return clock; };
        view_model.upload = [this](const ViewModel& uploaded, std::string_view label) {
            uploads.push_back({std::string(label), current_context(uploaded)});
        };
    }
    const ViewModelContext& context() const { return current_context(view_model); }
    // One frame at time t with the given key callbacks run after the frame's update, as the frame loop does.
    void frame(double t, void (*pan)(ViewModel&) = nullptr) {
        clock = t;
        update_view_model(view_model);
        if (pan != nullptr) pan(view_model);
    }
    double clock = 1000.0;
    ViewModel view_model{};
    std::vector<Upload> uploads{};
};

void expect_near(Vector2 actual, Vector2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(Camera, ZoomLimitsFollowTheDisplayWidth) {
    EXPECT_NEAR(get_min_camera_scale(1920.0f), 0.0017516, 1e-7);
    EXPECT_NEAR(get_max_camera_scale(1920.0f), 0.0305645, 1e-7);
    zoom_camera(view_model, 0.0f, DISPLAY);
    EXPECT_EQ(context().scale.x, 0.02f);
    EXPECT_NEAR(context().scale.y, -0.02 * 1920 / 1080, 1e-7);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].label, "zoom");
}

TEST_F(Camera, ZoomStopsAtTheLimitsAndKeepsTheCentre) {
    set_bounding_area(view_model, {-100.0f, -100.0f}, {100.0f, 100.0f});
    center_focus(view_model, {10.0f, -5.0f});
    for (int k = 0; k < 60; ++k) zoom_camera_in(view_model, DISPLAY);
    EXPECT_EQ(context().scale.x, get_max_camera_scale(DISPLAY.x));
    expect_near(get_camera_position(view_model), {10.0f, -5.0f}, 1e-3f);
    for (int k = 0; k < 120; ++k) zoom_camera_out(view_model, DISPLAY);
    EXPECT_EQ(context().scale.x, get_min_camera_scale(DISPLAY.x));
    expect_near(get_camera_position(view_model), {10.0f, -5.0f}, 1e-3f);
}

TEST_F(Camera, NoDisplayOrAreaSizeChangesNothing) {
    const ViewModelContext before = context();
    zoom_camera(view_model, 1.0f, {0.0f, 1080.0f});
    zoom_camera(view_model, 1.0f, {1920.0f, -1.0f});
    zoom_camera(view_model, 1.0f, {std::nanf(""), 1080.0f});
    center_focus(view_model, {2.0f, 0.0f}, {0.0f, 4.0f});
    center_focus(view_model, {2.0f, 0.0f}, {4.0f, -4.0f});
    EXPECT_EQ(context(), before);
    EXPECT_TRUE(uploads.empty());
}

TEST_F(Camera, PanSpeedRampsUpOverAThirdOfASecond) {
    EXPECT_DOUBLE_EQ(get_desired_average_speed(0.0), 1.35);
    EXPECT_DOUBLE_EQ(get_desired_average_speed(0.15), 2.475);
    EXPECT_DOUBLE_EQ(get_desired_average_speed(0.3), 3.6);
    EXPECT_DOUBLE_EQ(get_desired_average_speed(2.0), 3.6);

    // Held across frames, the hold keeps its start; the journey's delta carries the speed.
    const double base = 0.02f;  // |s.x| = |s.y| at the base scale
    const double zoom_factor = std::pow(base, -0.3);
    frame(1000.0, pan_camera_right);
    frame(1000.15, pan_camera_right);
    ASSERT_TRUE(view_model.opt_journeys[axis_x]);
    EXPECT_NEAR(view_model.opt_journeys[axis_x]->delta / -base, 2.475 * zoom_factor, 1e-9);
    frame(1000.45, pan_camera_right);
    EXPECT_NEAR(view_model.opt_journeys[axis_x]->delta / -base, 3.6 * zoom_factor, 1e-9);
    // A frame without the key: the next press starts a new hold.
    frame(1000.5);
    frame(1000.6, pan_camera_right);
    EXPECT_NEAR(view_model.opt_journeys[axis_x]->delta / -base, 1.35 * zoom_factor, 1e-9);
}

struct PanCase {
    const char* name;
    void (*pan)(ViewModel&);
    Vector2 direction;  // of the view centre, in board units
};

// Up and left go towards smaller board coordinates; every axis moves the same distance.
TEST_F(Camera, AJourneyMovesSpeedTimesZoomToTheMinusPointThreeAndGlidesToAStopInASecond) {
    zoom_camera(view_model, 0.0f, DISPLAY);  // |s.y| > |s.x| now: the zoom is the larger
    const double distance = 1.35 * std::pow(std::fabs(context().scale.y), -0.3);
    const PanCase cases[] = {
        {"up", pan_camera_up, {0.0f, -1.0f}},
        {"down", pan_camera_down, {0.0f, 1.0f}},
        {"left", pan_camera_left, {-1.0f, 0.0f}},
        {"right", pan_camera_right, {1.0f, 0.0f}},
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.name);
        center_focus(view_model, {0.0f, 0.0f});
        frame(2000.0, c.pan);  // one press, then released
        frame(2000.5);
        Vector2 halfway = get_camera_position(view_model);
        EXPECT_GT(magnitude(halfway), 0.99 * distance);
        EXPECT_LT(magnitude(halfway), distance);
        frame(2001.0);
        Vector2 end = get_camera_position(view_model);
        expect_near(end, c.direction * distance, 1e-4f);
        frame(2005.0);
        EXPECT_EQ(get_camera_position(view_model), end);
    }
}

TEST_F(Camera, ADragCancelsTheGlideAndStartsFromWhereTheCameraIs) {
    frame(1000.0, pan_camera_right);
    frame(1000.2);
    Vector2 gliding = get_camera_position(view_model);
    drag_camera(view_model, {0.1f, 0.05f});  // a tenth of the display to the right, a twentieth down
    EXPECT_FALSE(view_model.opt_journeys[axis_x]);
    Vector2 dragged = get_camera_position(view_model);
    expect_near(dragged, gliding - Vector2{0.1f * 2 / 0.02f, 0.05f * 2 / 0.02f}, 1e-3f);
    frame(1003.0);
    EXPECT_EQ(get_camera_position(view_model), dragged);
}

TEST_F(Camera, AZoomKeepsTheBoardPositionOfAGlide) {
    frame(1000.0, pan_camera_down);
    frame(1001.0);
    Vector2 stopped = get_camera_position(view_model);
    zoom_camera_in(view_model, DISPLAY);
    frame(1001.5);
    expect_near(get_camera_position(view_model), stopped, 1e-4f);

    // Mid-glide too: the journey is rescaled, so it still ends at the same board point.
    center_focus(view_model, {0.0f, 0.0f});
    double zoom_at_press = std::fabs(context().scale.y);  // the larger after the zoom above
    frame(1010.0, pan_camera_left);
    frame(1010.3);
    zoom_camera_out(view_model, DISPLAY);
    zoom_camera_out(view_model, DISPLAY);
    frame(1011.0);
    double distance = 1.35 * std::pow(zoom_at_press, -0.3);
    expect_near(get_camera_position(view_model), {static_cast<float>(-distance), 0.0f}, 1e-4f);
}

TEST_F(Camera, TheViewCentreStaysInsideAnAsymmetricArea) {
    set_bounding_area(view_model, {0.0f, 0.0f}, {100.0f, 50.0f});
    center_focus(view_model, {200.0f, 80.0f});
    EXPECT_NEAR(uploads.back().context.translation.x, -4.0f, 1e-6);  // uploaded before the clamp
    expect_near(get_camera_position(view_model), {100.0f, 50.0f}, 1e-3f);
    center_focus(view_model, {-30.0f, -30.0f});
    expect_near(get_camera_position(view_model), {0.0f, 0.0f}, 1e-3f);
    center_focus(view_model, {30.0f, 20.0f});
    expect_near(get_camera_position(view_model), {30.0f, 20.0f}, 1e-3f);
    // Dragging the board up and left far enough takes the view to the bottom-right corner.
    for (int k = 0; k < 50; ++k) drag_camera(view_model, {-0.5f, -0.5f});
    expect_near(get_camera_position(view_model), {100.0f, 50.0f}, 1e-3f);
    // Pans glide into the edge and stop there.
    for (int k = 0; k < 50; ++k) frame(3000.0 + k * 0.1, pan_camera_left);
    frame(3010.0);
    expect_near(get_camera_position(view_model), {0.0f, 50.0f}, 1e-3f);
}

TEST_F(Camera, TheDefaultAreaActsOnlyAMillionUnitsOut) {
    center_focus(view_model, {900000.0f, -900000.0f});
    expect_near(get_camera_position(view_model), {900000.0f, -900000.0f}, 1.0f);
    center_focus(view_model, {3000000.0f, 0.0f});
    expect_near(get_camera_position(view_model), {1000000.0f, 0.0f}, 1.0f);
}

TEST_F(Camera, FittingAnAreaFillsClipSpace) {
    center_focus(view_model, Vector2{-1.0f, -2.0f} + Vector2{3.0f, 2.0f}, {4.0f, 4.0f});
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].label, "focus");
    EXPECT_EQ(uploads[0].context, (ViewModelContext{{-0.5f, 0.0f}, {0.5f, 0.5f}}));
}

TEST_F(Camera, ScreenAndWorldPositionsRoundTrip) {
    EXPECT_EQ(screen_pos_to_world_pos(view_model, {0.5f, 0.5f}), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(screen_pos_to_world_pos(view_model, {1.0f, 1.0f}), (Vector2{50.0f, 50.0f}));  // y grows downward
    center_focus(view_model, {12.5f, -7.0f});
    zoom_camera(view_model, 3.0f, DISPLAY);
    expect_near(get_camera_position(view_model), {12.5f, -7.0f}, 1e-3f);
    const Vector2 screens[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.25f, 0.8f}};
    for (Vector2 p : screens) {
        expect_near(world_pos_to_screen_pos(view_model, screen_pos_to_world_pos(view_model, p)), p, 1e-5f);
    }
}

TEST_F(Camera, TheFrameStepUploadsAndWithoutAHookNothingIsSent) {
    frame(1000.0);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].label, "update view model");
    view_model.upload = nullptr;
    frame(1001.0);
    center_focus(view_model, {1.0f, 1.0f});
    EXPECT_EQ(uploads.size(), 1u);
}

}  // namespace
}  // namespace korvella
