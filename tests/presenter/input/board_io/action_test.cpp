// The input state machine's dispatcher: hand-overs within a frame, their cap, a pending link, the widget marks.
#include "presenter/input/board_io/action.hpp"

#include <gtest/gtest.h>

#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

class Dispatcher : public FrameScriptTest {};

// A click without the button held keeps the idle action and the wire drawing handing over to each other.
TEST_F(Dispatcher, TheChainOfHandOversIsCappedPerFrame) {
    const BoardMouse bouncing{.position = {5, 8}, .left_clicked = true};
    handle_ongoing_action(model_ctx, presenter_ctx, camera, keys, bouncing, BOARD_FOCUSED_AND_HOVERED, false);
    EXPECT_EQ(action(), uak_none) << "eight hand-overs: idle, wire, ... wire, idle";
    EXPECT_EQ(MAX_ACTION_TRANSITIONS, 8);
}

TEST_F(Dispatcher, APendingProbeLinkStartsTheLinkAction) {
    const int64_t ram = board_test::place(model_ctx.schematic, com_ram, {2, 2});
    presenter_ctx.board.watcher_link.pending_link = WatcheeId{.component_id = ram, .index = 4};
    const FrameResult started = frame(hover({5, 8}));
    EXPECT_EQ(get_dynamic(started.update).to_refocus, RefocusKind::RefocusRegisters);
    EXPECT_EQ(action(), uak_link_watcher_watchee);
    EXPECT_EQ(presenter_ctx.board.user_action.link_watcher_watchee.watcher, (WatcheeId{ram, 4}));
    EXPECT_TRUE(presenter_ctx.board.watcher_link.pending_link) << "kept until the link ends";
}

TEST_F(Dispatcher, TheLevelMapKeepsTheWidgetMarks) {
    WidgetInput& marks = presenter_ctx.board.widget_input;
    marks.button_mark.next = ComponentButton{.component_id = 4, .button = 7};
    presenter_ctx.board.recording_keyboard = true;
    frame(hover({5, 8}), true);
    EXPECT_TRUE(marks.button_mark.next);
    EXPECT_FALSE(input().keyboard_recording_last_frame);
    frame(hover({5, 8}));
    EXPECT_EQ(marks.button_mark.current, (ComponentButton{.component_id = 4, .button = 7}));
    EXPECT_TRUE(input().keyboard_recording_last_frame);
}

}  // namespace
}  // namespace korvella::input_test
