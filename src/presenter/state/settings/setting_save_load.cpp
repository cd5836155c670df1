/*
 * Defines the settings as constants that pair a key with two conversions, the first from the
 * program's value to the stored one and the second back. Small builders supply the conversions for
 * switches, volumes and shortcuts, while window position and size pack two numbers into one
 * integer. Stored values may be out of range, so volumes are clamped when converted back, and
 * load_int32 replaces a number too wide for 32 bits with the setting's default.
 */
#include "presenter/state/settings/setting_save_load.hpp"

#include <algorithm>
#include <limits>

#include "model/core/globals.hpp"

namespace korvella {

namespace {

constexpr int32_t MAX_VOLUME = 100;

// Each coordinate keeps its low 16 bits.
int64_t pack_halves(int32_t low, int32_t high) {
    // The low half goes in bits 0 to 15 and the high half in bits 16 to 31. The arithmetic is
    // unsigned, so a negative coordinate does not spill into the other half and the result is
    // never negative: -8 and 30 give 65528 + 1966080 = 2031608.
    return static_cast<int64_t>((static_cast<uint32_t>(low) & 0xFFFFu) | (static_cast<uint32_t>(high) & 0xFFFFu) << 16);
}

// Bits above 31 of the stored value are ignored by both halves.
uint16_t low_half(int64_t stored) { return static_cast<uint16_t>(static_cast<uint64_t>(stored) & 0xFFFFu); }
uint16_t high_half(int64_t stored) { return static_cast<uint16_t>(static_cast<uint64_t>(stored) >> 16 & 0xFFFFu); }

Setting<bool, bool> bool_setting(SettingKey key) {
    return {key, [](const bool& value) { return value; }, [](const bool& stored) { return stored; }};
}

Setting<int32_t, int32_t> volume_setting(SettingKey key) {
    // Saving passes the volume through unchanged; only the way back clamps, so a stored 250
    // becomes 100 and a stored -5 becomes 0.
    return {key, [](const int32_t& value) { return value; },
            [](const int32_t& stored) { return std::clamp(stored, 0, MAX_VOLUME); }};
}

// Relies on the limits of the packed form: at most four keys survive, and a combination without
// keys comes back with GraveAccent.
KeyComboSetting combo_setting(SettingKey key) {
    return {key, [](const KeyCombo& value) { return to_int32(value); },
            [](const int32_t& stored) { return from_int32(stored); }};
}

KeyComboSetting pan_setting(SettingKey key) {
    // Flags are dropped in both directions, so a pan shortcut has none even if the stored number
    // carries flag bits. Ctrl with an arrow is saved as the arrow alone.
    return {key, [](const KeyCombo& value) { return to_int32(without_modifier(value)); },
            [](const int32_t& stored) { return without_modifier(from_int32(stored)); }};
}

}  // namespace

const Setting<bool, bool> SL_IS_WINDOW_MODE = bool_setting(setting_window_mode);

const Setting<WindowPosition, int64_t> SL_WINDOW_POSITION{
    setting_window_position, [](const WindowPosition& value) { return pack_halves(value.x, value.y); },
    [](const int64_t& stored) {
        // The cast to int16_t restores the sign: 65528 becomes -8 again. Coordinates survive the
        // round trip from -32768 to 32767.
        return WindowPosition{static_cast<int16_t>(low_half(stored)), static_cast<int16_t>(high_half(stored))};
    }};

const Setting<WindowSize, int64_t> SL_WINDOW_SIZE{
    setting_window_size, [](const WindowSize& value) { return pack_halves(value.width, value.height); },
    [](const int64_t& stored) {
        // Sizes stay unsigned, unlike positions, so a width or height up to 65535 comes back
        // unchanged.
        return WindowSize{low_half(stored), high_half(stored)};
    }};

const Setting<int32_t, int32_t> SL_MUSIC = volume_setting(setting_music_volume);
const Setting<int32_t, int32_t> SL_SFX = volume_setting(setting_effects_volume);
const KeyComboSetting SL_ROTATE = combo_setting(setting_shortcut_rotate);
const KeyComboSetting SL_COLOR_WIRE = combo_setting(setting_shortcut_color_wire);
const KeyComboSetting SL_COLOR_WIRE_CLUSTER = combo_setting(setting_shortcut_cluster_color);
const KeyComboSetting SL_PIPETTE_WIRE = combo_setting(setting_shortcut_pipette_wire);
const KeyComboSetting SL_COMMENT_WIRE = combo_setting(setting_shortcut_comment_wire);
const KeyComboSetting SL_CONSOLE = combo_setting(setting_shortcut_console);
const KeyComboSetting SL_PAN_UP = pan_setting(setting_shortcut_pan_up);
const KeyComboSetting SL_PAN_LEFT = pan_setting(setting_shortcut_pan_left);
const KeyComboSetting SL_PAN_DOWN = pan_setting(setting_shortcut_pan_down);
const KeyComboSetting SL_PAN_RIGHT = pan_setting(setting_shortcut_pan_right);
const KeyComboSetting SL_UNDO = combo_setting(setting_shortcut_undo);
const KeyComboSetting SL_REDO = combo_setting(setting_shortcut_redo);
const KeyComboSetting SL_COPY = combo_setting(setting_shortcut_copy);
const KeyComboSetting SL_PASTE = combo_setting(setting_shortcut_paste);
const KeyComboSetting SL_CUT = combo_setting(setting_shortcut_cut);
const KeyComboSetting SL_SELECT_ALL = combo_setting(setting_shortcut_select_all);
const KeyComboSetting SL_RESET_CYCLE = combo_setting(setting_shortcut_reset_cycle);
const KeyComboSetting SL_NEXT_CYCLE = combo_setting(setting_shortcut_next_cycle);
const KeyComboSetting SL_RUN_CYCLE = combo_setting(setting_shortcut_run_cycle);
// The position in the array is the wire color's number, so the entries must stay in this order.
const std::array<KeyComboSetting, 11> SL_WIRE_COLORS = {
    combo_setting(setting_shortcut_wire_color_0),  combo_setting(setting_shortcut_wire_color_1),
    combo_setting(setting_shortcut_wire_color_2),  combo_setting(setting_shortcut_wire_color_3),
    combo_setting(setting_shortcut_wire_color_4),  combo_setting(setting_shortcut_wire_color_5),
    combo_setting(setting_shortcut_wire_color_6),  combo_setting(setting_shortcut_wire_color_7),
    combo_setting(setting_shortcut_wire_color_8),  combo_setting(setting_shortcut_wire_color_9),
    combo_setting(setting_shortcut_wire_color_10),
};

int32_t load_int32(SettingKey key) {
    const int64_t stored = get_progress_int(key);
    // The check is made on the 64-bit value, before narrowing could change it. Both limits are
    // accepted; 2147483648 is the first value above them that falls back.
    if (stored >= std::numeric_limits<int32_t>::min() && stored <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(stored);
    }
    const int64_t fallback = setting_default(key).i_val;
    log("Setting", to_text(key), "holds", stored, "which is outside the 32-bit range; using its default", fallback);
    // The default is narrowed without a check of its own, so a setting read through here needs a
    // default that fits 32 bits.
    return static_cast<int32_t>(fallback);
}

}  // namespace korvella
