// frame: each frame's begin and end over the platform library, the window-mode switch, the window's
// position, and the key events the library recorded (by keyboard position) during the frame; and one frame
// of the frame loop as those results decide it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "presenter/values/color.hpp"

namespace korvella {

inline constexpr Color VIEWPORT_COLOR{0.2f, 0.3f, 0.4f, 1.0f};

struct KeyCoordinate {
    bool down = false;  // a press, else a release
    uint8_t key = 0;    // the key's position: row * 16 + column
    bool operator==(const KeyCoordinate&) const = default;
};

int32_t pre_render();
int32_t post_render(const Color& clear_color, bool draw_scene);
int32_t change_window_mode(bool fullscreen, int32_t x, int32_t y, int32_t width, int32_t height);
std::array<int32_t, 2> get_window_position();
// Oldest first; the library's record is cleared.
std::vector<KeyCoordinate> get_key_coordinates_recorded();
void clear_key_coordinates_recorded();

// What the frame loop does around the scene. `build_scene` answers whether the game scene (level map or
// board) rather than the main menu is shown.
struct FrameHooks {
    std::function<void()> feed_music{};
    std::function<void(const std::string& token)> store_account_token{};
    std::function<bool()> build_scene{};
    std::function<bool()> is_window_mode{};
    // The window's place and size while windowed; the settings rewrite their file only when they change.
    std::function<void(std::array<int32_t, 2> position, std::array<uint32_t, 2> size)> store_window{};
};

enum FrameOutcome : uint8_t { fo_drawn, fo_minimised, fo_quit };

// One frame: a minimised window only feeds the music; a token the store hands over is stored first; a
// failed begin or end quits. Keys recorded in a drawn frame are cleared at its end.
FrameOutcome run_frame(const FrameHooks& hooks);

}  // namespace korvella
