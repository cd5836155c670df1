// frame_script: drives the board input as the frame loop does, frame by frame, on a real board (model
// context, presenter context, camera, shortcut settings) inside a GUI context without a window. Each scripted
// frame holds keys, puts the mouse at a board position with its buttons and wheel, and gives the two GUI flags
// the scene's build would report. The frame reads the held combination and key codes from the GUI as the
// frame loop does, calls handle_io_on_board (or handle_io_on_main_menu), then stands in for the update pass:
// it takes the frame's update request and, after a Preorder or Static one, prepares the board's point lookups
// and the widget index again. Sounds, the recorded key positions and picked files go through
// board_input_outputs; saves are counted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/simulation/ordering/build_input.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/input/board_io.hpp"
#include "presenter/input/main_menu_io.hpp"

namespace korvella::input_test {

inline constexpr uint16_t BOARD_FOCUSED_AND_HOVERED = BOARD_FOCUSED | BOARD_HOVERED;
inline constexpr Vector2 SCRIPT_DISPLAY{1920.0f, 1080.0f};

// One frame of input. Modifiers are held as keys (ImGuiKey::LeftCtrl, LeftShift, LeftAlt).
struct ScriptFrame {
    std::vector<ImGuiKey> keys{};
    Vector2 mouse{};  // board position
    bool left = false;
    bool right = false;
    bool middle = false;
    float wheel = 0.0f;
    uint16_t gui_flags = BOARD_FOCUSED_AND_HOVERED;
    std::vector<KeyCoordinate> key_positions{};  // what the platform recorded since the last frame
    std::string typed{};                         // characters typed this frame, for the GUI's text fields
    std::vector<HeadlessKeyEvent> key_events{};  // queued after the held keys' changes, as a keyboard would
};

// What one frame left behind.
struct FrameResult {
    UpdateState update{};         // the request the update pass took
    std::vector<Sound> sounds{};  // in order
};

// Shorthands for scripts.
inline ScriptFrame hover(Vector2 at, std::vector<ImGuiKey> keys = {}) { return {.keys = std::move(keys), .mouse = at}; }
inline ScriptFrame press(Vector2 at, std::vector<ImGuiKey> keys = {}) {
    return {.keys = std::move(keys), .mouse = at, .left = true};
}
inline ScriptFrame press_right(Vector2 at, std::vector<ImGuiKey> keys = {}) {
    return {.keys = std::move(keys), .mouse = at, .right = true};
}
inline ScriptFrame keys_held(std::vector<ImGuiKey> keys, uint16_t gui_flags = BOARD_FOCUSED_AND_HOVERED) {
    return {.keys = std::move(keys), .gui_flags = gui_flags};
}

class FrameScriptTest : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        start_headless_gui({SCRIPT_DISPLAY.x, SCRIPT_DISPLAY.y});
        saved_outputs_ = board_input_outputs;
        board_input_outputs.play_sound = [this](Sound sound) { frame_sounds_.push_back(sound); };
        board_input_outputs.read_key_positions = [this] { return std::exchange(pending_key_positions_, {}); };
        saved_result_services_ = build_result_services;
        build_result_services.save_circuit = [this](ModelContext&) { saves += 1; };
        camera.now = [] { return test::FIXED_NOW; };
        zoom_camera(camera, 0.0f, SCRIPT_DISPLAY);
        presenter_ctx.scene = Scene::SceneBoard;
        board_input_outputs.pick_file = [](std::span<char>) { return FILE_PICK_CANCELLED; };
        board_interactables = {};
        // What a level load chooses for an ordinary level: the default kind is the racer quiz.
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
    }

    void TearDown() override {
        board_input_outputs = saved_outputs_;
        build_result_services = saved_result_services_;
        board_interactables = {};
        stop_headless_gui();
        HelperTest::TearDown();
    }

    // One board frame; level_map_shown for the level map's scene.
    FrameResult frame(const ScriptFrame& f, bool level_map_shown = false) {
        begin_input_frame(f);
        if (draw_scene) draw_scene();
        handle_io_on_board(model_ctx, presenter_ctx, camera, keys, codes, f.gui_flags, level_map_shown);
        return end_input_frame();
    }

    // The frames in order; the result of each.
    std::vector<FrameResult> run(const std::vector<ScriptFrame>& script, bool level_map_shown = false) {
        std::vector<FrameResult> results{};
        for (const ScriptFrame& f : script) results.push_back(frame(f, level_map_shown));
        return results;
    }

    // The same frame n times.
    std::vector<FrameResult> repeat(const ScriptFrame& f, int n, bool level_map_shown = false) {
        return run(std::vector<ScriptFrame>(size_t(n), f), level_map_shown);
    }

    // One main-menu frame.
    void menu_frame(const std::vector<ImGuiKey>& held) {
        begin_input_frame({.keys = held});
        handle_io_on_main_menu(presenter_ctx, keys);
        end_input_frame();
    }

    // The board's point lookups and widget index as the update pass leaves them after an ordering.
    void prepare_lookups() {
        board_lookups = {};
        (void)get_preorder_input(model_ctx, board_lookups, campaign.levels[loaded_level], scratch.path(), "English",
                                 false);
        init_interactables(board_interactables, model_ctx.schematic.components);
    }

    static std::vector<Sound> all_sounds(const std::vector<FrameResult>& results) {
        std::vector<Sound> sounds{};
        for (const FrameResult& r : results) sounds.insert(sounds.end(), r.sounds.begin(), r.sounds.end());
        return sounds;
    }

    ModelContext& model() { return model_ctx; }
    BoardInput& input() { return presenter_ctx.board.board_input; }
    UserActionKind action() const { return presenter_ctx.board.user_action.kind; }

    // What the scene draws before the board input runs, such as the component picker; nothing when empty.
    std::function<void()> draw_scene{};
    ViewModel camera{};
    HeldKeyCombos keys{};
    HeldKeyCodes codes{};
    int saves = 0;  // circuits written to their file

private:
    void begin_input_frame(const ScriptFrame& f) {
        HeadlessInput gui{};
        const Vector2 screen = world_pos_to_screen_pos(camera, f.mouse) * SCRIPT_DISPLAY;
        gui.mouse_pos = {screen.x, screen.y};
        gui.mouse_down = {f.left, f.right, f.middle};
        gui.mouse_wheel = f.wheel;
        gui.keys_down = f.keys;
        gui.typed = f.typed;
        gui.key_events = f.key_events;
        begin_headless_frame(gui);
        // The frame loop keeps the last frame's combination, as the board input left it, as `previous`.
        keys.previous = keys.current;
        keys.current = get_key_combo_from_key_down();
        codes.previous = codes.current;
        codes.current = get_raw_ingame_keycodes_from_key_down();
        pending_key_positions_ = f.key_positions;
        frame_sounds_.clear();
    }

    FrameResult end_input_frame() {
        EXPECT_EQ(end_headless_frame(), "");
        FrameResult result{take(presenter_ctx.update_state), frame_sounds_};
        if (result.update.kind == UpdateStateKind::Static || result.update.kind == UpdateStateKind::Preorder) {
            prepare_lookups();
        }
        return result;
    }

    BoardInputOutputs saved_outputs_{};
    BuildResultServices saved_result_services_{};
    std::vector<Sound> frame_sounds_{};
    std::vector<KeyCoordinate> pending_key_positions_{};
};

}  // namespace korvella::input_test
