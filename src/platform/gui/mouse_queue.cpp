/*
 * Buffers mouse moves and button changes and replays them into `current`, which take_mouse_step
 * returns as the frame's state. A step with nothing pending returns `current` unchanged, so
 * position and buttons persist between frames.
 */
#include "platform/gui/mouse_queue.hpp"

namespace korvella {

namespace {

void apply(MouseStep& step, const MouseEvent& event) {
    switch (event.kind) {
    case mek_move:
        step.position = event.position;
        step.position_known = true;
        return;
    case mek_button: step.down[static_cast<size_t>(event.button)] = event.down; return;
    }
}

void push(MouseQueue& queue, const MouseEvent& event) {
    // The oldest event goes into `current` before it is dropped, so a folded button change still
    // counts.
    if (queue.pending.size() >= MOUSE_QUEUE_LIMIT) {
        apply(queue.current, queue.pending.front());
        queue.pending.pop_front();
    }
    queue.pending.push_back(event);
}

}  // namespace

void queue_mouse_move(MouseQueue& queue, ImVec2 position) { push(queue, {.kind = mek_move, .position = position}); }

void queue_mouse_button(MouseQueue& queue, int32_t button, bool down) {
    if (button < 0 || static_cast<size_t>(button) >= MOUSE_BUTTON_COUNT) return;
    push(queue, {.kind = mek_button, .button = button, .down = down});
}

MouseStep take_mouse_step(MouseQueue& queue) {
    bool moved = false;
    while (!queue.pending.empty()) {
        const MouseEvent& event = queue.pending.front();
        // Move, press, move, release takes four steps, one event each. Two button changes in a row
        // also take two steps.
        if (event.kind == mek_button) {
            // A change after moves waits a frame, so the frame before it shows the mouse where it went.
            if (moved) break;
            apply(queue.current, event);
            queue.pending.pop_front();
            break;
        }
        apply(queue.current, event);
        moved = true;
        queue.pending.pop_front();
    }
    return queue.current;
}

}  // namespace korvella
