/*
 * Small helpers that the board's input steps build on. Key tests compare the current frame's
 * combination with the previous one, so the caller must supply both for a press to be told from a
 * hold. The others test rectangles, clear the held component, draw an outline and reach sound and
 * the file picker.
 */
#include "presenter/input/board_io/common.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/converters.hpp"
#include "presenter/services/file_explorer.hpp"

namespace korvella {

namespace {

constexpr float SELECTION_RECT_ROUNDING = 1.0f;
constexpr float SELECTION_RECT_THICKNESS = 1.0f;

// The camera's result is multiplied by the display size to get pixels: 0.5 across a display 1920
// wide lands at 960.
ImVec2 to_screen(const ViewModel& camera, Vector2 board, Vector2 display) {
    const Vector2 screen = world_pos_to_screen_pos(camera, board) * display;
    return {screen.x, screen.y};
}

}  // namespace

// The flags are independent bytes, so 0x0101 means focused and hovered at once. Any set bit in the
// byte counts.
bool is_board_focused(uint16_t gui_flags) { return (gui_flags & 0x00FF) != 0; }

bool is_board_hovered(uint16_t gui_flags) { return (gui_flags & 0xFF00) != 0; }

bool is_key_clicked(const HeldKeyCombos& keys, ImGuiKey key) {
    return contains(keys.current, key) && !contains(keys.previous, key);
}

std::vector<int64_t> clicked_letters(const HeldKeyCombos& keys) {
    std::vector<int64_t> letters{};
    // Relies on ImGui numbering A to Z consecutively. The distance from A is added to 'A', so C,
    // two further on, gives 67.
    for (auto key = static_cast<int32_t>(ImGuiKey::A); key <= static_cast<int32_t>(ImGuiKey::Z); ++key) {
        if (is_key_clicked(keys, static_cast<ImGuiKey>(key)))
            letters.push_back('A' + key - static_cast<int32_t>(ImGuiKey::A));
    }
    return letters;
}

bool is_shortcut_down(const KeyComboSetting& shortcut, const HeldKeyCombos& keys) {
    return keys.current == load(shortcut);
}

bool is_shortcut_clicked(const KeyComboSetting& shortcut, const HeldKeyCombos& keys) {
    return is_shortcut_clicked(std::optional<KeyCombo>{load(shortcut)}, keys);
}

bool is_shortcut_clicked(const std::optional<KeyCombo>& combo, const HeldKeyCombos& keys) {
    // Fires on the change into the combination. Going from Ctrl + Z to Ctrl + Shift + Z and back
    // therefore fires Ctrl + Z a second time, though Z was never released.
    return keys.current == combo && keys.previous != combo;
}

ShortcutHold hold_shortcut(BoardInput& input, const KeyComboSetting& shortcut, const HeldKeyCombos& keys) {
    if (!is_shortcut_down(shortcut, keys)) return sh_up;
    // Only shortcut_held is written here; shortcut_held_last_frame must carry the preceding
    // frame's value, or a hold would not be recognised.
    input.shortcut_held = shortcut.key;
    return input.shortcut_held_last_frame == shortcut.key ? sh_held : sh_pressed;
}

bool is_inside(Vector2 rect_min, Vector2 rect_max, Vector2 point) {
    // Expects ordered corners: if rect_min exceeds rect_max on an axis, no point is inside.
    return point.x >= rect_min.x && point.x <= rect_max.x && point.y >= rect_min.y && point.y <= rect_max.y;
}

void drop_held_component(PresenterContext& presenter_ctx) {
    // The component and the menu key it came from are reset together, so neither outlives the
    // other.
    presenter_ctx.board.placing_component = Component{};
    presenter_ctx.board.board_input.held_menu_key = ComponentMenuKey{};
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestMoveClipboard);
}

void draw_simple_rect(const ViewModel& camera, Vector2 a, Vector2 b) {
    const Vector2 display = to_vec2(igGetIO().DisplaySize);
    ImDrawList_AddRect(igGetBackgroundDrawList_ViewportPtr(igGetMainViewport()), to_screen(camera, a, display),
                       to_screen(camera, b, display), SELECTION_RECT_COLOR, SELECTION_RECT_ROUNDING, 0,
                       SELECTION_RECT_THICKNESS);
}

int32_t pick_any_file(std::span<char> buffer) { return file_explorer_pick_file(buffer, {}, ""); }

void play_board_sound(Sound sound) {
    // Calling an empty std::function throws, so the test lets the sound output be left unset for
    // silence.
    if (board_input_outputs.play_sound) board_input_outputs.play_sound(sound);
}

}  // namespace korvella
