// common: what the board input's steps share: the key combinations held in this frame and the last, the
// GUI's two flags for the board, which keys went down in this frame, the saved shortcuts compared exactly
// and acting once per press, the outline of a selection rectangle, and where the input's sounds and the
// platform's recorded key positions come from. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "presenter/services/sound/audio.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/state/settings/key_combo.hpp"
#include "presenter/state/settings/setting_save_load.hpp"
#include "presenter/values/camera.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// The frame loop's pair: `current` is absent only when no key and no modifier is held.
struct HeldKeyCombos {
    std::optional<KeyCombo> current{};
    std::optional<KeyCombo> previous{};
    bool operator==(const HeldKeyCombos&) const = default;
};

// The in-game key codes held in this frame and in the frame before, for a recording keyboard component.
struct HeldKeyCodes {
    IngameKeySet current{};
    IngameKeySet previous{};
    bool operator==(const HeldKeyCodes&) const = default;
};

// The scene's GUI build reports, packed: board_focused in the low byte, board_hovered in the high byte.
inline constexpr uint16_t BOARD_FOCUSED = 0x0001;
inline constexpr uint16_t BOARD_HOVERED = 0x0100;

// The selection rectangle's outline: opaque white, one pixel.
inline constexpr uint32_t SELECTION_RECT_COLOR = 0xFFFFFFFF;

bool is_board_focused(uint16_t gui_flags);  // no GUI item or popup holds the keyboard
bool is_board_hovered(uint16_t gui_flags);  // the mouse is over the board, not over a panel

// Whether the key went down in this frame: held now, not in the last frame. Modifiers do not matter.
bool is_key_clicked(const HeldKeyCombos& keys, ImGuiKey key);
// The character codes ("A" is 65) of the letter keys that went down in this frame, in alphabetical order.
std::vector<int64_t> clicked_letters(const HeldKeyCombos& keys);

// ---- Saved shortcuts: exact comparison, so Ctrl + Shift + Z is not Ctrl + Z --------------------------------

bool is_shortcut_down(const KeyComboSetting& shortcut, const HeldKeyCombos& keys);
// Held now and not in the frame before; the second form for a fixed combination (from_keys).
bool is_shortcut_clicked(const KeyComboSetting& shortcut, const HeldKeyCombos& keys);
bool is_shortcut_clicked(const std::optional<KeyCombo>& combo, const HeldKeyCombos& keys);

// A held shortcut takes its step in every frame of the hold; its action runs in the first frame only.
enum ShortcutHold : uint8_t {
    sh_up = 0,       // not held: the step is not taken
    sh_pressed = 1,  // the first frame of the hold: act
    sh_held = 2,     // a later frame of the hold: take the step, do nothing
};

// Marks the shortcut held for this frame when it is down; releasing it, or changing to another shortcut's
// combination, re-arms it.
ShortcutHold hold_shortcut(BoardInput& input, const KeyComboSetting& shortcut, const HeldKeyCombos& keys);

// A widget's rectangle holds the point, edges included.
bool is_inside(Vector2 rect_min, Vector2 rect_max, Vector2 point);

// Nothing held for placement any more (Escape, a right click); the preview is redrawn.
void drop_held_component(PresenterContext& presenter_ctx);

// The outline between two board positions, on the GUI's background layer; inside a GUI frame.
void draw_simple_rect(const ViewModel& camera, Vector2 a, Vector2 b);

// ---- Outside the board input -----------------------------------------------------------------------------

// Takes the key events recorded since the last call, which are then gone: get_key_coordinates_recorded.
using KeyPositionReader = std::function<std::vector<KeyCoordinate>()>;

// The system's file picker: writes the chosen path, NUL-terminated, into the buffer and answers 0; any other
// answer is FILE_PICK_CANCELLED or a failure (a path longer than the buffer among them).
using FilePicker = std::function<int32_t(std::span<char> buffer)>;
inline constexpr int32_t FILE_PICK_CANCELLED = 1;
int32_t pick_any_file(std::span<char> buffer);

// Where the board input's sounds go, its recorded key positions and picked files come from; tests put their own.
struct BoardInputOutputs {
    std::function<void(Sound sound)> play_sound = korvella::play_sound;
    KeyPositionReader read_key_positions = get_key_coordinates_recorded;
    FilePicker pick_file = pick_any_file;
};

inline BoardInputOutputs board_input_outputs{};

void play_board_sound(Sound sound);

}  // namespace korvella
