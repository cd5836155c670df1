/*
 * Checks how moves and button changes that arrive between frames are handed out one step per
 * frame. Queueing appends to `pending`; taking a step merges a run of moves into its last
 * position, while a button change gets a step of its own. With nothing pending, a take repeats the
 * last state.
 */
#include "platform/gui/mouse_queue.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace korvella {
namespace {

MouseStep at(float x, float y, bool left = false) {
    MouseStep step{.position_known = true, .position = {x, y}};
    step.down[0] = left;
    return step;
}

std::vector<MouseStep> steps(MouseQueue& queue, int count) {
    std::vector<MouseStep> taken;
    for (int k = 0; k < count; ++k) taken.push_back(take_mouse_step(queue));
    return taken;
}

// A press, a drag and a release that all came between two frames: the press shows where it happened, the
// button is still down where the drag ended, and the release follows.
TEST(MouseQueueTest, APressDragAndReleaseBetweenFramesAreSeenOneStepAFrame) {
    MouseQueue queue;
    queue_mouse_move(queue, {10, 10});
    queue_mouse_button(queue, 0, true);
    queue_mouse_move(queue, {20, 10});
    queue_mouse_move(queue, {40, 30});
    queue_mouse_button(queue, 0, false);
    EXPECT_EQ(steps(queue, 5),
              (std::vector<MouseStep>{at(10, 10), at(10, 10, true), at(40, 30, true), at(40, 30), at(40, 30)}));
    EXPECT_TRUE(queue.pending.empty());
}

TEST(MouseQueueTest, AClickWithinOneFrameIsDownForOneFrame) {
    MouseQueue queue;
    queue_mouse_button(queue, 1, true);
    queue_mouse_button(queue, 1, false);
    const std::vector<MouseStep> taken = steps(queue, 3);
    EXPECT_FALSE(taken[0].position_known) << "no move seen: the window's own reading stands";
    EXPECT_TRUE(taken[0].down[1]);
    EXPECT_FALSE(taken[1].down[1]);
    EXPECT_EQ(taken[2], taken[1]);
}

TEST(MouseQueueTest, ButtonsBeyondTheGuisAreIgnoredAndALongQueueKeepsTheLatestState) {
    MouseQueue queue;
    queue_mouse_button(queue, 7, true);
    queue_mouse_button(queue, -1, true);
    EXPECT_TRUE(queue.pending.empty());
    queue_mouse_button(queue, 0, true);
    // Moves are merged when taken, not when queued, so `pending` fills to its limit here. The
    // press and the moves come to one event more than twice the limit. The oldest, the press among
    // them, are folded into the state the next step starts from, and the moves that remain
    // collapse into a single step at the last position.
    for (size_t k = 0; k < 2 * MOUSE_QUEUE_LIMIT; ++k) queue_mouse_move(queue, {float(k), 0});
    EXPECT_EQ(queue.pending.size(), MOUSE_QUEUE_LIMIT);
    EXPECT_EQ(take_mouse_step(queue), at(float(2 * MOUSE_QUEUE_LIMIT - 1), 0, true))
        << "the press folded in with the oldest moves is not lost";
}

}  // namespace
}  // namespace korvella
