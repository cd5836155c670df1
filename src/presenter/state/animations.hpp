// animations: the two eased animations of the presenter context, the board camera's glide towards a point
// and the darkening overlay that focuses the player's eye on one screen area, and the placing of the
// component that follows the mouse. Both animations are optional values (absent: none running), run on
// wall-clock seconds read from the caller's clock at each call, and ignore a request for the target they
// already head for, so callers may repeat a request every frame. Main thread only; nothing allocates.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// Unix time in seconds; wall_clock_seconds outside tests.
using SecondsClock = std::function<double()>;

inline constexpr double OVERLAY_FULL_OPACITY = 0.8;
// Two goals (or areas) closer than this in squared distance count as the same target.
inline constexpr double SAME_TARGET_TOLERANCE = 0.001;
inline constexpr int32_t OVERLAY_FADING_OUT = -1;  // the fade's source while it fades out

// Who asked for a camera glide.
inline constexpr uint8_t CAMERA_SOURCE_LEVEL_MAP_SEARCH = 0;
inline constexpr uint8_t CAMERA_SOURCE_IO_VIEW = 1;
inline constexpr uint8_t CAMERA_SOURCE_BOARD_FOCUS = 2;  // an error's component, the instruction line

struct CameraTarget {
    uint8_t source = 0;
    Vector2 start{};  // the camera position when the glide (re)started, board units
    double start_time = 0.0;
    Vector2 delta{};  // goal minus start
    double duration = 0.0;
    bool operator==(const CameraTarget&) const = default;
};

// The overlay at one moment.
struct OverlayState {
    Vector2 position{};  // top-left corner of the focused area, screen pixels
    Vector2 size{};
    double opacity = 0.0;  // darkness of the rest of the screen
    double time = 0.0;
    bool operator==(const OverlayState&) const = default;
};

// The whole change over a fade.
struct OverlayChange {
    Vector2 position{};
    Vector2 size{};
    double opacity = 0.0;
    double duration = 0.0;
    bool operator==(const OverlayChange&) const = default;
};

struct DarkOverlayFade {
    int32_t source = 0;  // 0 for the component menu's focus request, OVERLAY_FADING_OUT
    OverlayState from{};
    OverlayChange change{};
    bool operator==(const DarkOverlayFade&) const = default;
};

// The camera glide, eased out exponentially. `camera_position` is where the camera is now; a new glide
// starts there, a retargeted one from where the old glide has brought it.
void target(std::optional<CameraTarget>& camera, uint8_t source, double duration, Vector2 goal,
            Vector2 camera_position, const SecondsClock& now);
Vector2 current_state(const CameraTarget& camera, const SecondsClock& now);
void clear_if_done(std::optional<CameraTarget>& camera, const SecondsClock& now);
void clear(std::optional<CameraTarget>& camera);

// The overlay, eased out with a quartic. A first request shows the area at once and fades the darkness in;
// a fade towards full darkness stays present when it ends.
void target(std::optional<DarkOverlayFade>& fade, int32_t source, double duration, Vector2 position, Vector2 size,
            const SecondsClock& now);
// Fades the darkness out where the area stands.
void hide(std::optional<DarkOverlayFade>& fade, double duration, const SecondsClock& now);
OverlayState current_state(const DarkOverlayFade& fade, const SecondsClock& now);
void clear_if_fully_hidden(std::optional<DarkOverlayFade>& fade, const SecondsClock& now);

// Puts the component being placed under the mouse's grid point (a custom component by its prototype's
// origin offset); true when its position changed.
bool set_position_from_mouse(Component& placing, Point mouse);

}  // namespace korvella
