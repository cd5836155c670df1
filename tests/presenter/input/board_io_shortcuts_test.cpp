// The editing shortcuts and the camera keys, wheel and middle drag, driven by frame scripts.
#include <gtest/gtest.h>

#include "model/board/board_state.hpp"
#include "model/board/placing.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/board/commands/clipboard_commands.hpp"
#include "presenter/flows/board/queries/buffer_offsets.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/input/board_io/action/none.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using enum ImGuiKey;
using board_test::place;

// Kept clear of the gates, so a left press that reaches the actions here starts a wire.
constexpr Vector2 SHORTCUT_EMPTY_SPOT{8, 8};

class Shortcuts : public FrameScriptTest {
protected:
    // A gate placed as the player does, one undo step.
    int64_t add_gate(Point at) {
        // Goes through the command and not straight into the schematic, since undo needs the
        // recorded step. The new gate is the last in the list, so its id is the size minus one.
        EXPECT_TRUE(add_component(model_ctx, {.kind = com_not_bit, .position = at}));
        prepare_lookups();
        return int64_t(model_ctx.schematic.components.size()) - 1;
    }
    bool has_gate(int64_t id) const { return model_ctx.schematic.components[size_t(id)].kind == com_not_bit; }
    // The shortcut's keys together with a held left button. If a frame with it ran on to the
    // actions, a wire would start, and the tests check that none did.
    static ScriptFrame with_press(std::vector<ImGuiKey> keys) {
        return {.keys = std::move(keys), .mouse = SHORTCUT_EMPTY_SPOT, .left = true};
    }
};

TEST_F(Shortcuts, AHeldUndoUndoesOnceAndTheBoardIgnoresTheMouse) {
    const int64_t first = add_gate({2, 2});
    const int64_t second = add_gate({2, 6});
    frame(hover(SHORTCUT_EMPTY_SPOT));
    // Thirty frames of holding undo one step: the second gate goes and the first stays.
    const std::vector<FrameResult> held = repeat(with_press({LeftCtrl, Z}), 30);
    EXPECT_TRUE(has_gate(first));
    EXPECT_FALSE(has_gate(second));
    // The change comes in the first frame of the hold, and that frame asks for a Preorder update.
    EXPECT_EQ(held[0].update.kind, UpdateStateKind::Preorder);
    EXPECT_EQ(action(), uak_none) << "every frame of the hold ended before the actions";

    run({keys_held({}), keys_held({LeftCtrl, Z})});
    EXPECT_FALSE(has_gate(first)) << "pressed again";
}

TEST_F(Shortcuts, AddingShiftToAHeldUndoRedoes) {
    const int64_t gate = add_gate({2, 2});
    run({keys_held({}), keys_held({LeftCtrl, Z})});
    EXPECT_FALSE(has_gate(gate));
    // Z is never let go between the undo and these frames. Adding Shift makes a different
    // combination, which counts as a new press, and the second frame is a plain hold.
    run({keys_held({LeftCtrl, LeftShift, Z}), keys_held({LeftCtrl, LeftShift, Z})});
    EXPECT_TRUE(has_gate(gate)) << "redone once; an exact match, so not undone";
    EXPECT_EQ(undo_pointer, 0);
}

// Shortcuts typed faster than the frames: taps that all came within one frame each count as one press, with
// the modifiers held when they came.
TEST_F(Shortcuts, TapsShorterThanAFrameEachCountOnce) {
    // All events fall into one frame: modifiers down, the key down and up count times, modifiers
    // up. At the end of that frame no key is held, so the taps can be found in the events alone.
    const auto taps = [](std::vector<ImGuiKey> modifiers, ImGuiKey key, int count) {
        std::vector<HeadlessKeyEvent> events;
        for (ImGuiKey modifier : modifiers) events.push_back({modifier, true});
        for (int k = 0; k < count; ++k) {
            events.push_back({key, true});
            events.push_back({key, false});
        }
        for (ImGuiKey modifier : modifiers) events.push_back({modifier, false});
        return ScriptFrame{.mouse = SHORTCUT_EMPTY_SPOT, .key_events = events};
    };
    const ScriptFrame idle = hover(SHORTCUT_EMPTY_SPOT);
    const int64_t first = add_gate({2, 2});
    const int64_t second = add_gate({2, 6});
    const int64_t third = add_gate({2, 10});
    frame(idle);
    frame(taps({LeftCtrl}, Z, 3));
    // Idle frames give presses that do not fit into one frame time to be worked off before the
    // check.
    repeat(idle, 8);
    EXPECT_FALSE(has_gate(first) || has_gate(second) || has_gate(third)) << "three undos";
    frame(taps({LeftCtrl, LeftShift}, Z, 2));
    repeat(idle, 8);
    EXPECT_TRUE(has_gate(first) && has_gate(second));
    EXPECT_FALSE(has_gate(third)) << "two redos";
    frame(taps({LeftCtrl}, A, 1));
    // Follows select all without an idle frame between, so the copy is right only if the two keep
    // their order. Two gates are left by now, the third still being undone.
    frame(taps({LeftCtrl}, C, 1));
    repeat(idle, 4);
    EXPECT_EQ(presenter_ctx.clipboard.components.size(), 2u) << "everything selected and copied";
}

TEST_F(Shortcuts, PasteEndsTheFrameEvenWhenRefused) {
    frame(hover(SHORTCUT_EMPTY_SPOT));
    // The left button is held too. That no wire starts shows that the refused paste still ended
    // its frames.
    repeat(with_press({LeftCtrl, V}), 3);
    EXPECT_EQ(action(), uak_none) << "empty clipboard";
    EXPECT_FALSE(is_clipboard_visible(presenter_ctx.clipboard));

    const int64_t gate = add_gate({2, 2});
    select_component(model_ctx, gate, NO_ID);
    // The clipboard is filled first, so the refusal that follows comes from the read-only level
    // and not from an empty clipboard.
    copy_selection_to_clipboard(model_ctx, presenter_ctx.clipboard);
    board_test::set_loaded_level_kind(LevelKind::preview_architecture);
    run({keys_held({}), hover(SHORTCUT_EMPTY_SPOT)});
    repeat(with_press({LeftCtrl, V}), 3);
    EXPECT_EQ(action(), uak_none) << "read-only board";
    EXPECT_FALSE(is_clipboard_visible(presenter_ctx.clipboard));

    board_test::set_loaded_level_kind(LevelKind::architecture);
    run({keys_held({}), keys_held({LeftCtrl, V})});
    EXPECT_TRUE(is_clipboard_visible(presenter_ctx.clipboard));
    // A paste that succeeds also drops the selection made above.
    EXPECT_TRUE(selected_components.empty());
}

// Unlike undo, which needs its exact combination, these two keys act whatever modifiers are held.
TEST_F(Shortcuts, DeleteAndBackspaceDeleteWithAnyModifiers) {
    for (const std::vector<ImGuiKey>& combo : std::vector<std::vector<ImGuiKey>>{
             {Delete}, {LeftCtrl, Delete}, {LeftShift, Backspace}, {LeftAlt, LeftCtrl, Backspace}}) {
        // Each pass can use the same spot because the pass before deleted its gate.
        const int64_t gate = add_gate({2, 2});
        select_component(model_ctx, gate, NO_ID);
        frame(keys_held({}));
        const FrameResult pressed = frame(keys_held(combo));
        EXPECT_FALSE(has_gate(gate));
        EXPECT_EQ(pressed.sounds, std::vector<Sound>{snd_delete});
        EXPECT_EQ(pressed.update.kind, UpdateStateKind::Preorder);
    }
}

TEST_F(Shortcuts, RotateWorksWhileDraggingAndNothingWhileAWireIsDrawn) {
    const int64_t gate = add_gate({2, 2});
    // The press reaches the actions in the third frame, and on a gate it starts a move instead of
    // a wire.
    run({hover({2, 2}), press({2, 2}), press({2, 2})});
    ASSERT_EQ(action(), uak_move_selection);
    const FrameResult turned = frame(press({2, 2}, {Space}));
    EXPECT_EQ(model_ctx.schematic.components[size_t(gate)].rotation, 1);
    EXPECT_EQ(turned.sounds, std::vector<Sound>{snd_rotate});
    // The release reaches the drag one frame late, so a second hover is needed before the board is
    // idle.
    run({press({2, 2}), hover({2, 2}), hover({2, 2})});
    ASSERT_EQ(action(), uak_none);

    run({hover(SHORTCUT_EMPTY_SPOT), press(SHORTCUT_EMPTY_SPOT), press(SHORTCUT_EMPTY_SPOT)});
    ASSERT_EQ(action(), uak_place_wire);
    run({press(SHORTCUT_EMPTY_SPOT, {LeftCtrl, Z}), press(SHORTCUT_EMPTY_SPOT, {LeftCtrl, Z})});
    EXPECT_TRUE(has_gate(gate)) << "no undo while a wire is drawn";
}

TEST_F(Shortcuts, RotateTurnsTheHeldComponentFirst) {
    presenter_ctx.board.placing_component = {.kind = com_and_bit, .rotation = 3};
    const FrameResult turned = run({keys_held({}), keys_held({Space})})[1];
    // Rotation wraps: one turn on from 3 is 0.
    EXPECT_EQ(presenter_ctx.board.placing_component.rotation, 0);
    EXPECT_TRUE(get_dynamic(turned.update).to_move_clipboard);
}

TEST_F(Shortcuts, AStoredZeroIsGraveAccent) {
    const int64_t gate = add_gate({2, 2});
    // A stored 0 is read as the grave accent without modifiers, and not as an absent setting that
    // would fall back to Ctrl + Z.
    set_progress_int(SL_UNDO.key, 0);
    run({keys_held({}), keys_held({LeftCtrl, Z})});
    EXPECT_TRUE(has_gate(gate));
    run({keys_held({}), keys_held({GraveAccent})});
    EXPECT_FALSE(has_gate(gate));
}

TEST_F(Shortcuts, TheConsoleShortcutTogglesTheConsole) {
    run({keys_held({}), keys_held({Q})});
    EXPECT_TRUE(presenter_ctx.board.popups.console.is_open);
    run({keys_held({}), keys_held({Q})});
    EXPECT_FALSE(presenter_ctx.board.popups.console.is_open);
}

// ---- Camera ---------------------------------------------------------------------------------------------

class Camera : public FrameScriptTest {
protected:
    bool pans(CameraAxis axis) const { return camera.opt_journeys[axis].has_value(); }
    // A journey from an earlier key would otherwise still be there and hide that the next key
    // started none.
    void forget_pans() { camera.opt_journeys = {}; }
    Vector2 scale() const { return current_context(camera).scale; }
    int64_t add_ram(Point at, int64_t bytes) {
        const int64_t id = place(model_ctx.schematic, com_ram, at);
        Component& ram = model_ctx.schematic.components[size_t(id)];
        // Both sizes are set before the lookups are rebuilt, because the wheel's choice between
        // zoom and scroll depends on the memory's size.
        ram.buffer_info.size = Bytes{bytes};
        ram.buffer.size = Bytes{bytes};
        prepare_lookups();
        return id;
    }
};

TEST_F(Camera, PanKeysCombineAndShiftBlocksThem) {
    frame(keys_held({W, D}));
    EXPECT_TRUE(pans(axis_x));
    EXPECT_TRUE(pans(axis_y));

    forget_pans();
    // Set to show that a blocked pan leaves the glide alone.
    presenter_ctx.board.camera_target = CameraTarget{};
    frame(keys_held({LeftShift, W}));
    EXPECT_FALSE(pans(axis_y));
    EXPECT_TRUE(presenter_ctx.board.camera_target) << "a glide goes on without a pan";

    // The flags say hovered without focused, and the pan keys need the focus.
    frame(keys_held({W}, BOARD_HOVERED));
    EXPECT_FALSE(pans(axis_y)) << "the board has no keyboard focus";
}

// Pan settings keep no modifiers: a binding stored with Ctrl loads as the plain key. Held modifiers other
// than Shift do not stop a pan.
TEST_F(Camera, PanBindingsHaveNoModifiersAndExtraOnesAreAllowed) {
    // Stores Ctrl + E. The frames below pan with E alone, so the Ctrl is dropped on loading.
    set_progress_int(SL_PAN_UP.key, to_int32(KeyCombo{true, false, false, {E}}));
    frame(keys_held({E}));
    EXPECT_TRUE(pans(axis_y));
    forget_pans();
    frame(keys_held({LeftCtrl, LeftAlt, E}));
    EXPECT_TRUE(pans(axis_y));
    forget_pans();
    frame(keys_held({W}));
    EXPECT_FALSE(pans(axis_y)) << "no longer bound";
}

// The limit lies between 256 and 257 bytes: up to 256 the wheel zooms, and from 257 on it scrolls
// the memory under the mouse.
TEST_F(Camera, TheWheelZoomsOrScrollsALargeMemory) {
    const int64_t small = add_ram({0, 0}, 256);
    const int64_t large = add_ram({0, 30}, 2048);
    const int64_t just_large = add_ram({40, 0}, 257);
    const Component& component = model_ctx.schematic.components[size_t(large)];

    Vector2 before = scale();
    run({hover({0, 0}), {.mouse = {0, 0}, .wheel = 1.0f}, hover({0, 0})});
    EXPECT_GT(scale().x, before.x) << "256 bytes zoom";
    // A wheel turn that zooms does not even create an offset entry for the memory.
    EXPECT_FALSE(buffer_offsets.contains(small));

    before = scale();
    run({hover({0, 30}), {.mouse = {0, 30}, .wheel = -2.0f}, hover({0, 30})});
    EXPECT_EQ(scale(), before);
    // Two notches of negative wheel move the offset from 0 to 32 bytes, 16 a notch.
    EXPECT_EQ(get_buffer_offset(component, large), 32);
    // Half a notch is lost for the offset, yet the memory still takes the wheel, so the camera
    // must not zoom instead.
    run({{.mouse = {0, 30}, .wheel = 0.5f}, hover({0, 30})});
    EXPECT_EQ(scale(), before) << "half a notch scrolls nothing and does not zoom";
    EXPECT_EQ(get_buffer_offset(component, large), 32);

    run({hover({40, 0}), {.mouse = {40, 0}, .wheel = 1.0f}, hover({40, 0})});
    EXPECT_EQ(scale(), before) << "257 bytes scroll";
    (void)just_large;
}

TEST_F(Camera, AMiddleDragCancelsAGlideAndNothingActsOverAPanel) {
    presenter_ctx.board.camera_target = CameraTarget{};
    const Vector2 start = current_context(camera).translation;
    // Focused but not hovered means that the mouse is over a panel. Both the middle drag and the
    // wheel turn in the last frame must then leave the camera and its glide alone.
    run({{.mouse = SHORTCUT_EMPTY_SPOT, .middle = true, .gui_flags = BOARD_FOCUSED},
         {.mouse = {SHORTCUT_EMPTY_SPOT.x + 10, SHORTCUT_EMPTY_SPOT.y}, .middle = true, .gui_flags = BOARD_FOCUSED},
         {.mouse = {SHORTCUT_EMPTY_SPOT.x + 20, SHORTCUT_EMPTY_SPOT.y},
          .middle = true,
          .wheel = 1.0f,
          .gui_flags = BOARD_FOCUSED}});
    EXPECT_TRUE(presenter_ctx.board.camera_target) << "over a panel";
    EXPECT_EQ(current_context(camera).translation, start);

    // The first frame lets the middle button go, so the drag over the board starts with a new
    // press.
    run({{.mouse = SHORTCUT_EMPTY_SPOT},
         {.mouse = SHORTCUT_EMPTY_SPOT, .middle = true},
         {.mouse = {SHORTCUT_EMPTY_SPOT.x + 10, SHORTCUT_EMPTY_SPOT.y}, .middle = true},
         {.mouse = {SHORTCUT_EMPTY_SPOT.x + 20, SHORTCUT_EMPTY_SPOT.y}, .middle = true}});
    EXPECT_FALSE(presenter_ctx.board.camera_target);
    // The view follows the mouse: dragging to larger x increases the translation.
    EXPECT_GT(current_context(camera).translation.x, start.x);
}

}  // namespace
}  // namespace korvella::input_test
