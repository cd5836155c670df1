// camera: the board camera. It is the current context of the view-model record, a translation and a scale in
// clip units (board position p is drawn at p * scale + translation). Focusing, fitting an area for preview
// renders, zooming between limits that follow the display width, panning by drag and by held keys with an
// eased glide, keeping the view centre inside the bounding area, and converting screen and board positions.
// No GL here: the uniform blocks' GPU side sets the record's upload hook; the clock is a field too, so
// tests step time themselves. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr Vector2 BASE_CAMERA_SCALE{0.02f, -0.02f};  // board y grows downward, clip y upward
inline constexpr float DEFAULT_BOUNDING_EXTENT = 1000000.0f;

// The "GlobalViewModel" block's content: 16 bytes, translation then scale.
struct ViewModelContext {
    Vector2 translation{};
    Vector2 scale = BASE_CAMERA_SCALE;
    bool operator==(const ViewModelContext&) const = default;
};
static_assert(sizeof(ViewModelContext) == 16);

// One axis's eased move, in that axis's clip units.
struct CameraJourney {
    double start = 0.0;       // the translation when it began
    double start_time = 0.0;  // wall-clock seconds
    double delta = 0.0;
    double duration = 0.0;
    bool operator==(const CameraJourney&) const = default;
};

enum CameraAxis : uint8_t { axis_x = 0, axis_y = 1 };
enum PanKey : uint8_t { pan_up = 0, pan_down = 1, pan_left = 2, pan_right = 3 };

struct KeyHold {
    double start_time = 0.0;
    bool held_this_frame = false;
    bool held_last_frame = false;
    bool operator==(const KeyHold&) const = default;
};

// Seconds since the Unix epoch.
double wall_clock_seconds();

// The view-model record: its contexts (the last is current; previews push their own), the camera's bounding
// area (shared by all contexts) and the camera's motion. The GPU side owns `block` and `upload`; the
// hook is given the operation's label ("focus", "zoom", "update view model") for its failure line.
struct ViewModel {
    std::vector<ViewModelContext> contexts{ViewModelContext{}};  // never empty
    Vector2 bounding_min{-DEFAULT_BOUNDING_EXTENT, -DEFAULT_BOUNDING_EXTENT};
    Vector2 bounding_max{DEFAULT_BOUNDING_EXTENT, DEFAULT_BOUNDING_EXTENT};
    uint32_t block = 0;
    std::function<void(const ViewModel& view_model, std::string_view label)> upload{};
    std::array<std::optional<CameraJourney>, 2> opt_journeys{};  // by CameraAxis
    std::array<KeyHold, 4> key_holds{};                          // by PanKey
    std::function<double()> now = wall_clock_seconds;
};

ViewModelContext& current_context(ViewModel& view_model);
const ViewModelContext& current_context(const ViewModel& view_model);
// Hands the current context to the hook, when there is one.
void upload_context(const ViewModel& view_model, std::string_view label);

// Focus and framing. Fitting takes the sum of the area's corners and its size; a size that is not
// positive on both axes changes nothing.
void set_bounding_area(ViewModel& view_model, Vector2 minimum, Vector2 maximum);
void center_focus(ViewModel& view_model, Vector2 board_point);
void center_focus(ViewModel& view_model, Vector2 corner_sum, Vector2 size);

// Zoom by 1.1^power about the view centre; a display size that is not positive changes nothing.
void zoom_camera(ViewModel& view_model, float power, Vector2 display);
void zoom_camera_in(ViewModel& view_model, Vector2 display);
void zoom_camera_out(ViewModel& view_model, Vector2 display);
// The scale limits at a display width (one board unit spans about 1.68 to 29.34 pixels).
float get_min_camera_scale(float display_width);
float get_max_camera_scale(float display_width);

// Mouse drag by the movement as a fraction of the display; cancels any glide.
void drag_camera(ViewModel& view_model, Vector2 delta);
// Key callbacks, called in every frame their key is held.
void pan_camera_up(ViewModel& view_model);
void pan_camera_down(ViewModel& view_model);
void pan_camera_left(ViewModel& view_model);
void pan_camera_right(ViewModel& view_model);
// The pan speed in board units per journey at zoom 1, after holding a key for `hold` seconds.
double get_desired_average_speed(double hold);

// Once per frame, before the frame's board input: runs the glides, clamps, ages the key holds, uploads.
void update_view_model(ViewModel& view_model);

// Screen positions are fractions of the viewport, (0, 0) top-left.
Vector2 screen_pos_to_world_pos(const ViewModel& view_model, Vector2 screen);
Vector2 world_pos_to_screen_pos(const ViewModel& view_model, Vector2 world);
Vector2 get_camera_position(const ViewModel& view_model);

}  // namespace korvella
