// The board input's frame: the order of its steps and where each ends the frame, driven by frame scripts.
#include <gtest/gtest.h>

#include "model/board/board_state.hpp"
#include "model/simulation/host/device_input.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using enum ImGuiKey;

// No test places a component here, so a left press that gets through to the actions starts a wire.
// Many tests use that to tell whether a frame ended early.
constexpr Vector2 EMPTY_SPOT{5, 5};

class InputFrame : public FrameScriptTest {
protected:
    void hold_component() { presenter_ctx.board.placing_component = {.kind = com_not_bit, .position = {3, 3}}; }
    bool holds_component() const { return presenter_ctx.board.placing_component.kind != com_none; }
    // A press on empty board, then its release: whether a wire drawing started.
    bool click_starts_an_action(const ScriptFrame& base) {
        // The caller's frame supplies the keys and the GUI flags of the press, while the mouse is
        // set here.
        ScriptFrame pressed = base;
        pressed.mouse = EMPTY_SPOT;
        pressed.left = true;
        frame(hover(EMPTY_SPOT, base.keys));
        // Given twice, because the actions get the mouse of the frame before: the second frame is
        // the one that can start a wire.
        frame(pressed);
        frame(pressed);
        return action() != uak_none;
    }
    static void set_simulation_running(bool running) { set_simulation_setting(sim_running, running ? 1 : 0); }
};

// The rungs from first to last: the held component, the open popup, the selected tool, and then
// leaving the board for the main menu. All of them are set up at once, so each press must take
// exactly one.
TEST_F(InputFrame, EscapeClimbsOneRungPerPress) {
    hold_component();
    open(presenter_ctx.board.popups.wire_comment_editor, WireCommentData{});
    input().selected_tool = tool_delete;

    // One press and its release. Without the release the next Escape would count as still held and
    // do nothing.
    const auto escape = [&] {
        frame(keys_held({Escape}));
        return frame(keys_held({}));
    };
    const FrameResult dropped = frame(keys_held({Escape}));
    EXPECT_FALSE(holds_component());
    EXPECT_TRUE(get_dynamic(dropped.update).to_move_clipboard);
    EXPECT_TRUE(presenter_ctx.board.popups.wire_comment_editor.is_open);
    frame(keys_held({Escape}));  // held: nothing more
    EXPECT_TRUE(presenter_ctx.board.popups.wire_comment_editor.is_open);
    frame(keys_held({}));

    escape();
    EXPECT_FALSE(presenter_ctx.board.popups.wire_comment_editor.is_open);
    EXPECT_EQ(input().selected_tool, tool_delete);
    escape();
    EXPECT_FALSE(input().selected_tool);
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneBoard);
    escape();
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneMainMenu);
}

TEST_F(InputFrame, EscapeCountsWithModifiersAndEndsTheFrame) {
    for (ImGuiKey modifier : {LeftCtrl, LeftShift, LeftAlt}) {
        // Each pass restores the scene and the tool, so Escape has a tool to drop and does not
        // leave the board.
        presenter_ctx.scene = Scene::SceneBoard;
        input().selected_tool = tool_bit_size;
        // The mouse goes down here, one frame before Escape, because the actions lag the mouse by
        // one frame.
        run({keys_held({}), {.keys = {modifier}, .mouse = EMPTY_SPOT, .left = true}});
        // The actions would see the press in this frame.
        frame({.keys = {modifier, Escape}, .mouse = EMPTY_SPOT, .left = true});
        EXPECT_FALSE(input().selected_tool);
        EXPECT_EQ(action(), uak_none) << "Escape ended the frame";
        frame(keys_held({}));
    }
}

TEST_F(InputFrame, ARecordingKeyboardTakesTheKeys) {
    presenter_ctx.board.recording_keyboard = true;
    set_simulation_running(true);
    frame(hover(EMPTY_SPOT));  // the state machine notes the recording
    // The keys are taken on the strength of last frame's flag, so the frame above must have run
    // first.
    ASSERT_TRUE(input().keyboard_recording_last_frame);
    input().selected_tool = tool_delete;

    // The second element of each key position is a coordinate and the first tells down from up:
    // key 40 goes down and up within this frame.
    frame({.keys = {A, Escape}, .mouse = EMPTY_SPOT, .key_positions = {{true, 40}, {false, 40}}});
    EXPECT_EQ(input().selected_tool, tool_delete) << "Escape went to the keyboard";
    // The shortcuts see no keys at all while the recording takes them.
    EXPECT_FALSE(keys.current);
    // A is missing here, which gives its key-up. Escape is still held and queues nothing more.
    frame({.keys = {Escape}, .mouse = EMPTY_SPOT});

    const auto characters = simulator_get_first_queued_keys(kr_character);
    const uint8_t a_code = 97;
    const uint8_t escape_code = 14;
    // Key-downs ascending, then the next frame's key-up of A.
    EXPECT_EQ(characters[0], (QueuedKey{escape_code, 1, 0}));
    EXPECT_EQ(characters[1], (QueuedKey{a_code, 1, 0}));
    EXPECT_EQ(characters[2], (QueuedKey{a_code, 0, 0}));
    // Marks the end of the queue: three events and no repeat for the held Escape.
    EXPECT_EQ(characters[3].empty, 1);
    const auto coordinates = simulator_get_first_queued_keys(kr_coordinate);
    EXPECT_EQ(coordinates[0], (QueuedKey{40, 1, 0}));
    EXPECT_EQ(coordinates[1], (QueuedKey{40, 0, 0}));

    // A halted simulation forwards nothing, and Escape acts again.
    set_simulation_running(false);
    frame(keys_held({}));
    frame(keys_held({Escape}));
    EXPECT_FALSE(input().selected_tool);
}

TEST_F(InputFrame, ManualInputOnlyAtTheResetCycle) {
    set_simulation_setting(sim_cycle, 0);
    frame(keys_held({UpArrow}));
    EXPECT_FALSE(manual_input_used());

    // Cycle -1 is the reset cycle, and at cycle 0 above the same kind of key was ignored.
    set_simulation_setting(sim_cycle, -1);
    frame(keys_held({}));
    frame(keys_held({Enter, LeftArrow}));
    EXPECT_EQ(get_command_setting(ctl_level_manual_input), 0) << "Left comes first";
    frame(keys_held({Enter, LeftArrow}));
    // The id counts the inputs sent, so 1 after two frames means that the hold did not send again.
    EXPECT_EQ(get_command_setting(ctl_level_manual_input_id), 1) << "held: sent once";
    frame(keys_held({Enter, LeftArrow, Tab}));
    // Tab is the one key that is new in this frame. It is sent although Left, which comes first
    // among new keys, is still down.
    EXPECT_EQ(get_command_setting(ctl_level_manual_input), 6);
}

// The left button is down from the second frame on. If a later frame of the hold got past the
// shortcut, a wire would start.
TEST_F(InputFrame, AHeldStepShortcutStepsOnceAndTakesEveryFrameOfTheHold) {
    const std::vector<FrameResult> held = run({
        {.keys = {F5}, .mouse = EMPTY_SPOT},
        {.keys = {F5}, .mouse = EMPTY_SPOT, .left = true},
        {.keys = {F5}, .mouse = EMPTY_SPOT, .left = true},
        {.keys = {F5}, .mouse = EMPTY_SPOT, .left = true},
    });
    EXPECT_EQ(all_sounds(held), std::vector<Sound>{snd_button});
    EXPECT_EQ(action(), uak_none);
    frame(hover(EMPTY_SPOT));
    EXPECT_EQ(all_sounds({frame({.keys = {F5}})}), std::vector<Sound>{snd_button}) << "pressed again";
}

TEST_F(InputFrame, TheResetShortcutEndsARunAndADisabledOneIsSilentButTakesTheStep) {
    model_ctx.is_running = true;
    model_ctx.max_test_cycle = 5;
    const FrameResult reset = run({keys_held({}), keys_held({F4})})[1];
    EXPECT_EQ(reset.sounds, std::vector<Sound>{snd_button});
    EXPECT_FALSE(model_ctx.is_running);
    EXPECT_EQ(model_ctx.max_test_cycle, 0);
    // The reset is also sent to the simulation, besides clearing the run's state in the model.
    EXPECT_GT(resets_sent(), 0);

    // At the reset cycle the shortcut is disabled. It plays no sound, yet the mouse press during
    // the hold still starts no wire.
    set_simulation_setting(sim_cycle, -1);
    const std::vector<FrameResult> disabled = run({keys_held({}), hover(EMPTY_SPOT, {F4}),
                                                   {.keys = {F4}, .mouse = EMPTY_SPOT, .left = true},
                                                   {.keys = {F4}, .mouse = EMPTY_SPOT, .left = true}});
    EXPECT_TRUE(all_sounds(disabled).empty());
    EXPECT_EQ(action(), uak_none);
}

TEST_F(InputFrame, ARefusedStepOrRunPlaysBlocked) {
    // A static error text is enough to refuse both F5, the step, and F6, the run.
    model_ctx.messages.static_error.text = "a short circuit";
    EXPECT_EQ(run({keys_held({}), keys_held({F5})})[1].sounds, std::vector<Sound>{snd_blocked});
    EXPECT_EQ(run({keys_held({}), keys_held({F6})})[1].sounds, std::vector<Sound>{snd_blocked});
    EXPECT_FALSE(model_ctx.is_running);
}

TEST_F(InputFrame, TheRacerQuizTakesTheFrameAfterManualInput) {
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::RacerQuestion;
    // The press would start a wire and W would pan the camera. With the quiz shown, neither step
    // is reached.
    run({hover(EMPTY_SPOT), press(EMPTY_SPOT), press(EMPTY_SPOT), keys_held({W})});
    EXPECT_EQ(action(), uak_none);
    EXPECT_FALSE(camera.opt_journeys[axis_y]) << "no pan";
    frame(keys_held({Escape}));
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneMainMenu) << "Escape comes first";
}

TEST_F(InputFrame, TheLevelMapRunsFewerSteps) {
    // The reset cycle would accept manual input on the board, so what refuses it here is the level
    // map.
    set_simulation_setting(sim_cycle, -1);
    run({keys_held({UpArrow}), keys_held({F5})}, true);
    EXPECT_FALSE(manual_input_used());
    EXPECT_TRUE(sent().empty()) << "no simulation shortcut";

    // The editing shortcuts only in developer mode: select all selects the gate.
    const int64_t gate = board_test::place(model_ctx.schematic, com_not_bit, {3, 3});
    run({keys_held({}), keys_held({LeftCtrl, A})}, true);
    EXPECT_TRUE(selected_components.empty());
    dev_mode = true;
    run({keys_held({}), keys_held({LeftCtrl, A})}, true);
    EXPECT_TRUE(selected_components.contains(gate));
}

TEST_F(InputFrame, WithoutFocusOrHoverTheStateMachineDoesNotRun) {
    // The case without flags has to come first, because the second one leaves a wire drawing
    // going.
    EXPECT_FALSE(click_starts_an_action({.gui_flags = 0}));
    EXPECT_TRUE(click_starts_an_action({}));
}

TEST_F(InputFrame, TheActionsSeeTheMouseOfTheFrameBefore) {
    frame(hover(EMPTY_SPOT));
    frame(press(EMPTY_SPOT));
    EXPECT_EQ(action(), uak_none) << "the press reaches the actions one frame later";
    frame(press(EMPTY_SPOT));
    EXPECT_EQ(action(), uak_place_wire);
}

TEST_F(InputFrame, ARightClickDropsTheToolAndStillReachesTheActions) {
    input().selected_tool = tool_bit_size;
    run({hover(EMPTY_SPOT), press_right(EMPTY_SPOT), press_right(EMPTY_SPOT)});
    EXPECT_FALSE(input().selected_tool);
    // The same press does both: it drops the tool and then, a frame later, starts the fast delete.
    EXPECT_EQ(action(), uak_delete_fast);
}

TEST_F(InputFrame, TheHeldComponentFollowsTheMouse) {
    hold_component();
    frame(hover({3, 3}));
    const FrameResult moved = frame(hover({7, 4}));
    // The position follows the mouse of this very frame, unlike the actions, which lag by one.
    EXPECT_EQ(presenter_ctx.board.placing_component.position, (Point{7, 4}));
    EXPECT_TRUE(get_dynamic(moved.update).to_move_clipboard);
}

}  // namespace
}  // namespace korvella::input_test
