// headless_gui: a GUI context without a window or GL, for tests of GUI code. Text uses the library's
// built-in monospaced font (13 pixels high, every glyph 7 pixels wide), so widths are exact; textures are
// stubs. Each frame takes a scripted input (mouse, wheel, keys, typed text; the library's own text fields see
// the keys too), and the frame's end reports every stack whose pushes lack their pops. Keys and text reach
// the GUI through the window layer's key queue, as typed into a real window.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/gui/gui_values.hpp"

namespace korvella {

inline constexpr float HEADLESS_GLYPH_WIDTH = 7.0f;
inline constexpr float HEADLESS_FONT_SIZE = 13.0f;

// A key going down or up, or text typed (key None; UTF-8), as a real keyboard would queue it.
struct HeadlessKeyEvent {
    ImGuiKey key = ImGuiKey::None;
    bool down = true;
    std::string text{};
};

struct HeadlessInput {
    ImVec2 mouse_pos{-1.0f, -1.0f};    // off screen
    std::array<bool, 3> mouse_down{};  // left, right, middle
    float mouse_wheel = 0.0f;
    // Named keys and modifier flags held this frame: those that went down or up since the last frame are
    // queued as presses and releases, then the typed characters and the key events, in this order.
    std::vector<ImGuiKey> keys_down{};
    std::string typed{};  // UTF-8
    std::vector<HeadlessKeyEvent> key_events{};
    float delta_time = 1.0f / 60.0f;
};

// Creates the context (replacing any); the display has the given size.
void start_headless_gui(ImVec2 display_size = {1920.0f, 1080.0f});
void stop_headless_gui();
void begin_headless_frame(const HeadlessInput& input = {});
// Ends the frame (draw data is built, nothing is drawn); "" when every push had its pop, else one line per
// stack left unbalanced, such as "style variables: 1 pushed".
std::string end_headless_frame();

}  // namespace korvella
