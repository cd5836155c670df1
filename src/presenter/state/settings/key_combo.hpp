// key_combo: a key combination as the player binds it to a shortcut (Ctrl, Shift and Alt flags plus up to
// four keys), its 32-bit packed form (the form every shortcut has in the settings file), its text for the
// player, the combination held this frame, the matching of held keys against shortcuts, and the set of
// in-game key codes that the simulated keyboard receives. The key state is the platform GUI's, read inside a
// frame. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presenter/gui/keys.hpp"

namespace korvella {

// ---- Constants -----------------------------------------------------------------------------------------------

inline constexpr int32_t KEY_FIELD_BITS = 7;
inline constexpr int32_t MAX_COMBO_KEYS = 4;
// The key codes a 7-bit field holds: code - 511 is 1 to 127.
inline constexpr int32_t FIRST_PACKABLE_KEY = 512;
inline constexpr int32_t LAST_PACKABLE_KEY = 638;

// One GUI key and the in-game code the simulated keyboard receives for it.
struct IngameKeycode {
    ImGuiKey key = ImGuiKey::None;
    uint8_t code = 0;
};

// 104 keys; several share a code (Enter and KeypadEnter give 10). F10 has none.
extern const std::array<IngameKeycode, 104> COM_KEYBOARD_KEYCODE_MAP;

// ---- Records -------------------------------------------------------------------------------------------------

struct KeyCombo {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    std::vector<ImGuiKey> keys{};  // ascending when captured or made by from_keys; may be empty
    bool operator==(const KeyCombo&) const = default;
};

// Code n is bit n % 8 of byte n / 8.
using IngameKeySet = std::array<uint8_t, 32>;

// ---- Packing and text ----------------------------------------------------------------------------------------

// Flags in bits 0 to 2, then the keys' fields (code - 511), the first key highest. Keys after the fourth,
// and keys outside 512 to 638, are left out.
int32_t to_int32(const KeyCombo& combo);
// Fields read as unsigned; a value without keys decodes as GraveAccent with its flags.
KeyCombo from_int32(int32_t packed);
// "Ctrl + Shift + Z"; arrows as arrows; a combination of flags alone ends in " + ".
std::string to_str(const KeyCombo& combo);

// ---- The GUI's keys this frame -------------------------------------------------------------------------------

// The keys held (Tab to Escape, then Num0 to KeypadEnter, never the modifier keys) and the modifier flags;
// absent when nothing is held.
std::optional<KeyCombo> get_key_combo_from_key_down();
IngameKeySet get_raw_ingame_keycodes_from_key_down();
bool has_ingame_keycode(const IngameKeySet& set, uint8_t code);

// ---- Predicates and small transformations --------------------------------------------------------------------

bool shift(const KeyCombo& combo);
bool is_shift(const KeyCombo& combo);  // Shift alone, no keys
bool is_shift(const std::optional<KeyCombo>& combo);
bool is_alt(const KeyCombo& combo);  // Alt alone, no keys
bool is_alt(const std::optional<KeyCombo>& combo);
bool has_non_modifier(const std::optional<KeyCombo>& combo);
KeyCombo without_modifier(const KeyCombo& combo);
// Absent for no keys; otherwise the keys sorted, duplicates kept, without flags.
std::optional<KeyCombo> from_keys(std::vector<ImGuiKey> keys);
// Whether the combination holds the key; a modifier key counts only with its flag set.
bool contains(const KeyCombo& combo, ImGuiKey key);
bool contains(const std::optional<KeyCombo>& combo, ImGuiKey key);
// Whether the held combination covers the pattern: its flags, and its keys as an ordered subset.
bool contains(const KeyCombo& held, const KeyCombo& pattern);

}  // namespace korvella
