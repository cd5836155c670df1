/*
 * Keeps each animation as a start state, a whole change and a duration, and computes its present
 * value from the clock on demand, so no per-frame step advances it. A new target samples the
 * running animation and starts again from that sample, which avoids a jump. Finished animations
 * stay until one of the clear functions is called. Placing the component under the mouse is
 * separate and uses no clock.
 */
#include "presenter/state/animations.hpp"

#include <cmath>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/values/physics.hpp"

namespace korvella {

namespace {

// Squared distance, not squared lengths: two goals at the same distance from the origin are not the same.
bool is_same_point(Vector2 a, Vector2 b) { return magnitude_sqr(a - b) < SAME_TARGET_TOLERANCE; }

// The easing gets the elapsed share of the duration: a glide of 2 s started at second 10 passes
// 0.5 at second 11.
Vector2 eased_position(const CameraTarget& camera, double now) {
    double progress = ease_out_expo((now - camera.start_time) / camera.duration, EASE_STEEPNESS_CONTEXT);
    return camera.start + camera.delta * progress;
}

// One curve value drives position, size and opacity together. The result carries `now` as its
// time, so it can serve directly as the `from` of the next fade.
OverlayState eased_state(const DarkOverlayFade& fade, double now) {
    double c = ease_out_quart((now - fade.from.time) / fade.change.duration);
    return OverlayState{fade.from.position + fade.change.position * c, fade.from.size + fade.change.size * c,
                        fade.from.opacity + fade.change.opacity * c, now};
}

// Compares where the fade will end, start plus change, not where it is now. The end opacity must
// be the full one too, so a fade-out is not taken for the same target.
bool is_same_overlay_target(const DarkOverlayFade& fade, int32_t source, Vector2 position, Vector2 size) {
    return source == fade.source && is_same_point(fade.from.position + fade.change.position, position) &&
           is_same_point(fade.from.size + fade.change.size, size) &&
           std::abs(fade.change.opacity + fade.from.opacity - OVERLAY_FULL_OPACITY) < SAME_TARGET_TOLERANCE;
}

}  // namespace

void target(std::optional<CameraTarget>& camera, uint8_t source, double duration, Vector2 goal,
            Vector2 camera_position, const SecondsClock& now) {
    double time = now();
    if (!camera) {
        camera = CameraTarget{source, camera_position, time, goal - camera_position, duration};
        return;
    }
    // Returning here keeps the start time; otherwise a request repeated every frame would restart
    // the easing each time. The same goal from another source does restart it.
    if (source == camera->source && is_same_point(camera->start + camera->delta, goal)) return;
    Vector2 from = eased_position(*camera, time);
    camera = CameraTarget{source, from, time, goal - from, duration};
}

Vector2 current_state(const CameraTarget& camera, const SecondsClock& now) { return eased_position(camera, now()); }

// Resetting also drops the goal, so a caller that needs the final position reads current_state
// first.
void clear_if_done(std::optional<CameraTarget>& camera, const SecondsClock& now) {
    if (camera && camera->duration <= now() - camera->start_time) camera.reset();
}

void clear(std::optional<CameraTarget>& camera) { camera.reset(); }

void target(std::optional<DarkOverlayFade>& fade, int32_t source, double duration, Vector2 position, Vector2 size,
            const SecondsClock& now) {
    double time = now();
    if (!fade) {
        fade = DarkOverlayFade{source, {position, size, 0.0, time}, {{}, {}, OVERLAY_FULL_OPACITY, duration}};
        return;
    }
    if (is_same_overlay_target(*fade, source, position, size)) return;
    OverlayState s = eased_state(*fade, time);
    // The change is measured from the sampled state: at opacity 0.3 the new fade adds only 0.5 to
    // reach 0.8.
    fade = DarkOverlayFade{
        source, s, {position - s.position, size - s.size, OVERLAY_FULL_OPACITY - s.opacity, duration}};
}

void hide(std::optional<DarkOverlayFade>& fade, double duration, const SecondsClock& now) {
    // A fade-out already under way is left alone, as restarting it on each call would keep putting
    // off its end.
    if (!fade || fade->source == OVERLAY_FADING_OUT) return;
    OverlayState s = eased_state(*fade, now());
    fade = DarkOverlayFade{OVERLAY_FADING_OUT, s, {{}, {}, -s.opacity, duration}};
}

OverlayState current_state(const DarkOverlayFade& fade, const SecondsClock& now) { return eased_state(fade, now()); }

void clear_if_fully_hidden(std::optional<DarkOverlayFade>& fade, const SecondsClock& now) {
    if (!fade) return;
    bool ended = fade->change.duration <= now() - fade->from.time;
    // The end opacity tells the two directions apart: a fade-out ends at 0 and is removed, a
    // fade-in ends at 0.8 and stays.
    if (ended && fade->from.opacity + fade->change.opacity < SAME_TARGET_TOLERANCE) fade.reset();
}

bool set_position_from_mouse(Component& placing, Point mouse) {
    Point wanted = mouse;
    if (placing.kind == com_custom) {
        Point offset = share_prototype(placing)->design_offset;
        // The offset is turned with the component before it is subtracted: mouse (10, 5) and a
        // turned offset of (2, 1) give position (8, 4).
        wanted = mouse - rotate(offset, placing.rotation);
    }
    if (placing.position == wanted) return false;
    placing.position = wanted;
    return true;
}

}  // namespace korvella
