/*
 * Turns the keys held in a frame into a combination, packs a combination into one integer and
 * back, and matches held keys against a shortcut's pattern. The matching walk needs ascending
 * keys: the capture yields them by asking codes in rising order and from_keys by sorting, while
 * packing and unpacking keep the order they are given. Flags are kept apart from the key list, so
 * a combination may be a modifier alone. The in-game key set takes a separate path: it goes from
 * the keycode table straight to a bit set, without a KeyCombo.
 */
#include "presenter/state/settings/key_combo.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/gui/gui.hpp"

namespace korvella {

namespace {

using enum ImGuiKey;

constexpr uint32_t KEY_FIELD_MASK = (1u << KEY_FIELD_BITS) - 1;
// One below the first packable code, so no key packs as 0 and a zero field can mean "no key here".
constexpr int32_t KEY_FIELD_OFFSET = FIRST_PACKABLE_KEY - 1;

// The capture asks these ranges, in this order; the modifier keys between them are never asked.
constexpr std::array<std::pair<ImGuiKey, ImGuiKey>, 2> CAPTURED_KEYS = {{{Tab, Escape}, {Num0, KeypadEnter}}};

bool is_packable(ImGuiKey key) {
    const int32_t code = static_cast<int32_t>(key);
    return code >= FIRST_PACKABLE_KEY && code <= LAST_PACKABLE_KEY;
}

// Keys shown as a symbol; every other key shows its name.
constexpr std::pair<ImGuiKey, const char*> KEY_SYMBOLS[] = {
    {UpArrow, "\u2191"}, {DownArrow, "\u2193"}, {LeftArrow, "\u2190"}, {RightArrow, "\u2192"}};

std::string key_text(ImGuiKey key) {
    for (const auto& [symbol_key, symbol] : KEY_SYMBOLS) {
        if (symbol_key == key) return symbol;
    }
    return to_text(key);
}

}  // namespace

// clang-format off
const std::array<IngameKeycode, 104> COM_KEYBOARD_KEYCODE_MAP = {{
    {UpArrow, 1}, {RightArrow, 2}, {DownArrow, 3}, {LeftArrow, 4}, {PageUp, 5}, {PageDown, 6}, {Home, 7}, {End, 8},
    {Tab, 9}, {Enter, 10}, {KeypadEnter, 10}, {Insert, 11}, {Delete, 12}, {Backspace, 13}, {Escape, 14},
    {LeftCtrl, 15}, {LeftShift, 16}, {LeftAlt, 17}, {LeftSuper, 18},
    {RightCtrl, 19}, {RightShift, 20}, {RightAlt, 21}, {RightSuper, 22}, {Menu, 23},
    {CapsLock, 24}, {ScrollLock, 25}, {NumLock, 26}, {PrintScreen, 27}, {Pause, 28},
    {Space, 32}, {Apostrophe, 39}, {KeypadMultiply, 42}, {KeypadAdd, 43}, {Comma, 44},
    {Minus, 45}, {KeypadSubtract, 45}, {Period, 46}, {KeypadDecimal, 46}, {Slash, 47}, {KeypadDivide, 47},
    {Num0, 48}, {Num1, 49}, {Num2, 50}, {Num3, 51}, {Num4, 52}, {Num5, 53}, {Num6, 54}, {Num7, 55}, {Num8, 56}, {Num9, 57},
    {Keypad0, 48}, {Keypad1, 49}, {Keypad2, 50}, {Keypad3, 51}, {Keypad4, 52},
    {Keypad5, 53}, {Keypad6, 54}, {Keypad7, 55}, {Keypad8, 56}, {Keypad9, 57},
    {Semicolon, 59}, {Equal, 61}, {KeypadEqual, 61}, {LeftBracket, 91}, {Backslash, 92}, {RightBracket, 93},
    {GraveAccent, 96},
    {A, 97}, {B, 98}, {C, 99}, {D, 100}, {E, 101}, {F, 102}, {G, 103}, {H, 104}, {I, 105}, {J, 106}, {K, 107},
    {L, 108}, {M, 109}, {N, 110}, {O, 111}, {P, 112}, {Q, 113}, {R, 114}, {S, 115}, {T, 116}, {U, 117}, {V, 118},
    {W, 119}, {X, 120}, {Y, 121}, {Z, 122},
    {F1, 123}, {F2, 124}, {F3, 125}, {F4, 126}, {F5, 128}, {F6, 129}, {F7, 130}, {F8, 131}, {F9, 132},
    {F11, 134}, {F12, 135},
}};
// clang-format on

int32_t to_int32(const KeyCombo& combo) {
    std::vector<ImGuiKey> keys;
    // Filtering comes before the loop so that a key outside the packable range does not use up one
    // of the four fields.
    std::copy_if(combo.keys.begin(), combo.keys.end(), std::back_inserter(keys), is_packable);
    uint32_t packed = 0;
    for (size_t i = 0; i < static_cast<size_t>(MAX_COMBO_KEYS); ++i) {
        // Shifts in every round, even without a key, so the first key ends in the top field
        // however many follow. A lone key of code 512 is field 1, becomes 2097152 after three more
        // shifts, and with Ctrl the result is 16777217.
        packed <<= KEY_FIELD_BITS;
        if (i < keys.size()) packed |= static_cast<uint32_t>(static_cast<int32_t>(keys[i]) - KEY_FIELD_OFFSET);
    }
    // Alt enters first, so Ctrl ends in bit 0, where from_int32 looks for it. Four fields of 7
    // bits and three flags take 31 bits, so the result is never negative.
    for (bool flag : {combo.alt, combo.shift, combo.ctrl}) packed = packed * 2 + (flag ? 1 : 0);
    return static_cast<int32_t>(packed);
}

KeyCombo from_int32(int32_t packed) {
    // Unsigned, so the right shifts bring in zeros for a negative value. Bit 31 belongs to no flag
    // or field and is ignored.
    uint32_t bits = static_cast<uint32_t>(packed);
    KeyCombo combo{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, {}};
    bits >>= 3;
    for (int32_t i = 0; i < MAX_COMBO_KEYS; ++i) {
        const uint32_t field = bits & KEY_FIELD_MASK;
        // A zero field is skipped wherever it stands, so gaps in a stored value close up.
        if (field != 0) combo.keys.push_back(static_cast<ImGuiKey>(static_cast<int32_t>(field) + KEY_FIELD_OFFSET));
        bits >>= KEY_FIELD_BITS;
    }
    if (combo.keys.empty()) {
        combo.keys = {GraveAccent};
    } else {
        // The fields come out lowest first, which is last key first; reversing restores the order
        // that to_int32 was given.
        std::reverse(combo.keys.begin(), combo.keys.end());
    }
    return combo;
}

std::string to_str(const KeyCombo& combo) {
    std::string text;
    if (combo.ctrl) text += "Ctrl + ";
    if (combo.shift) text += "Shift + ";
    if (combo.alt) text += "Alt + ";
    for (size_t i = 0; i < combo.keys.size(); ++i) {
        if (i > 0) text += " + ";
        text += key_text(combo.keys[i]);
    }
    return text;
}

std::optional<KeyCombo> get_key_combo_from_key_down() {
    KeyCombo combo;
    for (auto [first, last] : CAPTURED_KEYS) {
        for (int32_t code = static_cast<int32_t>(first); code <= static_cast<int32_t>(last); ++code) {
            if (igIsKeyDown_Nil(static_cast<ImGuiKey>(code))) combo.keys.push_back(static_cast<ImGuiKey>(code));
        }
    }
    const GuiIo io = igGetIO();
    combo.ctrl = io.KeyCtrl;
    combo.shift = io.KeyShift;
    combo.alt = io.KeyAlt;
    // A modifier held alone still gives a combination, with an empty key list; is_shift and is_alt
    // depend on this.
    if (combo.keys.empty() && !combo.ctrl && !combo.shift && !combo.alt) return std::nullopt;
    return combo;
}

IngameKeySet get_raw_ingame_keycodes_from_key_down() {
    IngameKeySet set{};
    for (const IngameKeycode& entry : COM_KEYBOARD_KEYCODE_MAP) {
        // Sets the bit with OR because keys can share a code: Enter and KeypadEnter both set bit 2
        // of byte 1, which stays set while either is held.
        if (igIsKeyDown_Nil(entry.key)) set[entry.code / 8] |= static_cast<uint8_t>(1u << (entry.code % 8));
    }
    return set;
}

// The shift binds tighter than the &, so the wanted bit is moved to the bottom and then masked.
// Code 97 is bit 1 of byte 12; 32 bytes cover every uint8_t code.
bool has_ingame_keycode(const IngameKeySet& set, uint8_t code) { return (set[code / 8] >> (code % 8) & 1) != 0; }

bool shift(const KeyCombo& combo) { return combo.shift; }

bool is_shift(const KeyCombo& combo) { return combo.shift && !combo.ctrl && !combo.alt && combo.keys.empty(); }

bool is_shift(const std::optional<KeyCombo>& combo) { return combo && is_shift(*combo); }

bool is_alt(const KeyCombo& combo) { return combo.alt && !combo.ctrl && !combo.shift && combo.keys.empty(); }

bool is_alt(const std::optional<KeyCombo>& combo) { return combo && is_alt(*combo); }

bool has_non_modifier(const std::optional<KeyCombo>& combo) { return combo && !combo->keys.empty(); }

KeyCombo without_modifier(const KeyCombo& combo) { return {false, false, false, combo.keys}; }

std::optional<KeyCombo> from_keys(std::vector<ImGuiKey> keys) {
    if (keys.empty()) return std::nullopt;
    // Sorted because the covering test in contains walks both key lists in ascending order.
    std::sort(keys.begin(), keys.end());
    return KeyCombo{false, false, false, std::move(keys)};
}

bool contains(const KeyCombo& combo, ImGuiKey key) {
    if ((key == LeftCtrl || key == RightCtrl) && !combo.ctrl) return false;
    if ((key == LeftShift || key == RightShift) && !combo.shift) return false;
    if ((key == LeftAlt || key == RightAlt) && !combo.alt) return false;
    return std::find(combo.keys.begin(), combo.keys.end(), key) != combo.keys.end();
}

bool contains(const std::optional<KeyCombo>& combo, ImGuiKey key) { return combo && contains(*combo, key); }

// Both key lists ascend, so one walk decides whether the pattern's keys appear among the held ones.
bool contains(const KeyCombo& held, const KeyCombo& pattern) {
    // Only flags the pattern asks for are checked; extra held modifiers do not prevent a match.
    if ((pattern.ctrl && !held.ctrl) || (pattern.shift && !held.shift) || (pattern.alt && !held.alt)) return false;
    if (held.keys.size() < pattern.keys.size()) return false;
    // Must precede the walk, which reads pattern.keys[0] at once.
    if (pattern.keys.empty()) return true;
    size_t j = 0;
    for (ImGuiKey key : held.keys) {
        // The held keys have passed the wanted one, so it cannot appear later. With A, C and D
        // held, the pattern A, D matches after skipping C, while B, D fails at C.
        if (pattern.keys[j] < key) return false;
        if (pattern.keys[j] == key && ++j == pattern.keys.size()) return true;
    }
    return false;
}

}  // namespace korvella
