// mouse_queue: the mouse's events as the window delivers them, handed to the GUI one step a frame. On a slow
// frame a press, a drag and a release can all arrive before the next frame; read as the mouse is at the
// frame's start they would show one click where the release happened, and a drag would be lost. Stepping
// through them keeps each press where it happened and shows the button still down where it was released.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/gui/gui_values.hpp"

namespace korvella {

inline constexpr size_t MOUSE_BUTTON_COUNT = 5;
// A queue that no frame takes from (a minimised window) folds its oldest events in beyond this length.
inline constexpr size_t MOUSE_QUEUE_LIMIT = 256;

enum MouseEventKind : uint8_t { mek_move, mek_button };

struct MouseEvent {
    MouseEventKind kind = mek_move;
    ImVec2 position{};  // mek_move
    int32_t button = 0;  // mek_button
    bool down = false;   // mek_button
    bool operator==(const MouseEvent&) const = default;
};

// What the GUI sees in a frame.
struct MouseStep {
    bool position_known = false;  // no move seen yet: the window's own reading stands
    ImVec2 position{};
    std::array<bool, MOUSE_BUTTON_COUNT> down{};
    bool operator==(const MouseStep&) const = default;
};

struct MouseQueue {
    std::deque<MouseEvent> pending{};
    MouseStep current{};
};

// Buttons outside the GUI's five are ignored.
void queue_mouse_move(MouseQueue& queue, ImVec2 position);
void queue_mouse_button(MouseQueue& queue, int32_t button, bool down);
// The next frame's step: either the moves up to the next button change (the last one wins), or that one
// button change where the moves before it left the mouse.
MouseStep take_mouse_step(MouseQueue& queue);

}  // namespace korvella
