#include "camera.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "presenter/values/physics.hpp"

namespace korvella {

namespace {

constexpr double PAN_JOURNEY_SECONDS = 1.0;
constexpr double PAN_RAMP_SECONDS = 0.3;

// The lower bound is tested first and the bounds are never swapped: a fitted preview context (positive
// y scale) clamps oddly in memory, but it is drawn from the upload made before the clamp and then popped.
float clamp_lower_first(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// Keeps the view centre (-t.x / s.x, -t.y / s.y) inside the bounding area.
void clamp_translation(ViewModel& view_model) {
    ViewModelContext& context = current_context(view_model);
    Vector2 s = context.scale;
    const Vector2& lo = view_model.bounding_min;
    const Vector2& hi = view_model.bounding_max;
    context.translation.x = clamp_lower_first(context.translation.x, -s.x * hi.x, -s.x * lo.x);
    context.translation.y = clamp_lower_first(context.translation.y, -s.y * lo.y, hi.y * (-s.y));
}

void cancel_journeys(ViewModel& view_model) { view_model.opt_journeys = {}; }

float& axis_of(Vector2& v, CameraAxis axis) { return axis == axis_x ? v.x : v.y; }

void journey_to_board_units(std::optional<CameraJourney>& journey, double scale) {
    if (!journey) return;
    journey->start /= scale;
    journey->delta /= scale;
}

void journey_to_clip_units(std::optional<CameraJourney>& journey, double scale) {
    if (!journey) return;
    journey->start *= scale;
    journey->delta *= scale;
}

double get_zoom_coef_on_speed(double zoom) { return std::pow(zoom, 0.7); }

// Holding a key restarts the axis's journey every frame from where the camera is; after release the
// last one runs out over a second.
void pan_to_direction(ViewModel& view_model, PanKey key, CameraAxis axis, double direction) {
    double now = view_model.now();
    KeyHold& hold = view_model.key_holds[key];
    hold.held_this_frame = true;
    if (!hold.held_last_frame) hold.start_time = now;
    ViewModelContext& context = current_context(view_model);
    double zoom = std::max(std::fabs(context.scale.x), std::fabs(context.scale.y));
    double speed = get_desired_average_speed(now - hold.start_time);
    double axis_scale = std::fabs(axis_of(context.scale, axis));
    double delta = axis_scale * (-direction * speed) / zoom * get_zoom_coef_on_speed(zoom);
    view_model.opt_journeys[axis] = CameraJourney{axis_of(context.translation, axis), now, delta, PAN_JOURNEY_SECONDS};
}

// A journey stays at its end once its time is over; only focus, drag, a new pan or a zoom change it.
float get_new_translation(const CameraJourney& journey, double now) {
    double progress = ease_out_expo((now - journey.start_time) / journey.duration, EASE_STEEPNESS_CAMERA);
    return static_cast<float>(journey.start + journey.delta * progress);
}

void move_camera(ViewModel& view_model, CameraAxis axis, double now) {
    const std::optional<CameraJourney>& journey = view_model.opt_journeys[axis];
    if (journey) axis_of(current_context(view_model).translation, axis) = get_new_translation(*journey, now);
}

void clear_key_holds(ViewModel& view_model) {
    for (KeyHold& hold : view_model.key_holds) {
        hold.held_last_frame = hold.held_this_frame;
        hold.held_this_frame = false;
    }
}

}  // namespace

double wall_clock_seconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

ViewModelContext& current_context(ViewModel& view_model) { return view_model.contexts.back(); }

const ViewModelContext& current_context(const ViewModel& view_model) { return view_model.contexts.back(); }

void upload_context(const ViewModel& view_model, std::string_view label) {
    if (view_model.upload) view_model.upload(view_model, label);
}

void set_bounding_area(ViewModel& view_model, Vector2 minimum, Vector2 maximum) {
    view_model.bounding_min = minimum;
    view_model.bounding_max = maximum;
}

// The clamp follows the upload: the clamped value reaches the block with the next upload.
void center_focus(ViewModel& view_model, Vector2 board_point) {
    cancel_journeys(view_model);
    ViewModelContext& context = current_context(view_model);
    context.translation = {-board_point.x * context.scale.x, -board_point.y * context.scale.y};
    upload_context(view_model, "focus");
    clamp_translation(view_model);
}

// The area fills clip space from -1 to 1 on both axes, without the board's y flip.
void center_focus(ViewModel& view_model, Vector2 corner_sum, Vector2 size) {
    if (!(size.x > 0.0f && size.y > 0.0f)) return;
    cancel_journeys(view_model);
    ViewModelContext& context = current_context(view_model);
    context.scale = {2.0f / size.x, 2.0f / size.y};
    context.translation = {-corner_sum.x / size.x, -corner_sum.y / size.y};
    upload_context(view_model, "focus");
    clamp_translation(view_model);
}

float get_min_camera_scale(float display_width) { return 0.003284266f / display_width * 1024.0f; }

float get_max_camera_scale(float display_width) { return 0.057308517f / display_width * 1024.0f; }

// Works in board units while the scale changes, so the board point at the view centre stays there; journeys
// are rescaled with it. The translation is not clamped here.
void zoom_camera(ViewModel& view_model, float power, Vector2 display) {
    if (!(display.x > 0.0f && display.y > 0.0f)) return;
    ViewModelContext& context = current_context(view_model);
    float new_sx = context.scale.x * std::pow(1.1f, power);
    context.translation = context.translation / context.scale;
    journey_to_board_units(view_model.opt_journeys[axis_x], context.scale.x);
    journey_to_board_units(view_model.opt_journeys[axis_y], context.scale.y);
    context.scale.x = std::clamp(new_sx, get_min_camera_scale(display.x), get_max_camera_scale(display.x));
    context.scale.y = display.x * (-context.scale.x / display.y);
    context.translation = context.translation * context.scale;
    journey_to_clip_units(view_model.opt_journeys[axis_x], context.scale.x);
    journey_to_clip_units(view_model.opt_journeys[axis_y], context.scale.y);
    upload_context(view_model, "zoom");
}

void zoom_camera_in(ViewModel& view_model, Vector2 display) { zoom_camera(view_model, 1.0f, display); }

void zoom_camera_out(ViewModel& view_model, Vector2 display) { zoom_camera(view_model, -1.0f, display); }

// Nothing is uploaded: the next update_view_model does.
void drag_camera(ViewModel& view_model, Vector2 delta) {
    cancel_journeys(view_model);
    ViewModelContext& context = current_context(view_model);
    context.translation.x += 2.0f * delta.x;
    context.translation.y -= 2.0f * delta.y;
    clamp_translation(view_model);
}

void pan_camera_up(ViewModel& view_model) { pan_to_direction(view_model, pan_up, axis_y, 1.0); }

void pan_camera_down(ViewModel& view_model) { pan_to_direction(view_model, pan_down, axis_y, -1.0); }

void pan_camera_left(ViewModel& view_model) { pan_to_direction(view_model, pan_left, axis_x, -1.0); }

void pan_camera_right(ViewModel& view_model) { pan_to_direction(view_model, pan_right, axis_x, 1.0); }

double get_desired_average_speed(double hold) { return 1.35 + 2.25 * ease_linear(hold / PAN_RAMP_SECONDS); }

void update_view_model(ViewModel& view_model) {
    double now = view_model.now();
    move_camera(view_model, axis_x, now);
    move_camera(view_model, axis_y, now);
    clamp_translation(view_model);
    clear_key_holds(view_model);
    upload_context(view_model, "update view model");
}

Vector2 screen_pos_to_world_pos(const ViewModel& view_model, Vector2 screen) {
    const ViewModelContext& context = current_context(view_model);
    Vector2 clip = screen * 2.0 - vec2(1.0);  // y still downward
    return {(clip.x - context.translation.x) / context.scale.x, (clip.y + context.translation.y) / -context.scale.y};
}

Vector2 world_pos_to_screen_pos(const ViewModel& view_model, Vector2 world) {
    const ViewModelContext& context = current_context(view_model);
    Vector2 clip{world.x * context.scale.x + context.translation.x, world.y * -context.scale.y - context.translation.y};
    return clip / 2.0 + 0.5;
}

Vector2 get_camera_position(const ViewModel& view_model) { return screen_pos_to_world_pos(view_model, {0.5f, 0.5f}); }

}  // namespace korvella
