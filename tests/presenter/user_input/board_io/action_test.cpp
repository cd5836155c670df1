// The input state machine's dispatcher: hand-overs within a frame, their cap, the kinds not built yet.
#include "presenter/user_input/board_io/action.hpp"

#include <gtest/gtest.h>

#include "presenter/user_input/frame_script.hpp"

namespace korvella::input_test {
namespace {

class Dispatcher : public FrameScriptTest {};

// A click without the button held keeps the idle action and the wire drawing handing over to each other.
TEST_F(Dispatcher, TheChainOfHandOversIsCappedPerFrame) {
    const BoardMouse bouncing{.position = {5, 8}, .left_clicked = true};
    // One call runs the whole chain. Hand-over 1 goes from idle to wire, 2 back to idle, and so
    // on, so the even cap of 8 stops on idle; an odd cap would leave the wire action standing.
    handle_ongoing_action(model_ctx, presenter_ctx, camera, keys, bouncing, BOARD_FOCUSED_AND_HOVERED, false);
    EXPECT_EQ(action(), uak_none) << "eight hand-overs: idle, wire, ... wire, idle";
    EXPECT_EQ(MAX_ACTION_TRANSITIONS, 8);
}

TEST_F(Dispatcher, KindsNotBuiltYetGoBackToIdle) {
    for (UserActionKind kind : {uak_edit_static_value, uak_push_button, uak_start_record_keyboard,
                                uak_stop_record_keyboard, uak_jump_to_address, uak_inquire_short_circuit,
                                uak_edit_buffer, uak_scroll_buffer, uak_link_watcher_assembler_watchee}) {
        // The kind is planted directly, with its branch at default values, and one ordinary frame
        // must bring it back to idle.
        presenter_ctx.board.user_action = UserAction{.kind = kind};
        frame(hover({5, 8}));
        EXPECT_EQ(action(), uak_none) << int(kind);
    }
}

TEST_F(Dispatcher, APendingProbeLinkStartsAndEndsUntilLinksAreBuilt) {
    // The link waits outside user_action, so it is picked up from the idle state; the same frame
    // consumes it and asks for the registers to be refocused.
    presenter_ctx.board.watcher_link.pending_link = WatcheeId{.component_id = 3, .index = -1};
    const FrameResult linked = frame(hover({5, 8}));
    EXPECT_EQ(get_dynamic(linked.update).to_refocus, RefocusKind::RefocusRegisters);
    EXPECT_FALSE(presenter_ctx.board.watcher_link.pending_link);
    EXPECT_EQ(action(), uak_none);
}

TEST_F(Dispatcher, TheLevelMapKeepsTheWidgetMarks) {
    WidgetInput& marks = presenter_ctx.board.widget_input;
    marks.button_mark.next = ComponentButton{.component_id = 4, .button = 7};
    presenter_ctx.board.recording_keyboard = true;
    // With the level map flag set, the marks are not cycled: next stays in place, and the
    // recording flag is not carried over. The following plain frame does both, moving button 7 of
    // component 4 from next to current.
    frame(hover({5, 8}), true);
    EXPECT_TRUE(marks.button_mark.next);
    EXPECT_FALSE(input().keyboard_recording_last_frame);
    frame(hover({5, 8}));
    EXPECT_EQ(marks.button_mark.current, (ComponentButton{.component_id = 4, .button = 7}));
    EXPECT_TRUE(input().keyboard_recording_last_frame);
}

}  // namespace
}  // namespace korvella::input_test
