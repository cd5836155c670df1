// setting_save_load: settings in the presenter's own types. A Setting ties one progress-store key to two
// conversions, so that callers read and write a window position, a volume or a key combination through
// `load` and `save`; the store keeps the plain bool, integer or text and rewrites "settings.txt" on a
// change. The shared settings (window, volumes, every keyboard shortcut) are constants here. A volume or
// shortcut that a hand-edited file puts outside the signed 32-bit range loads as the key's default. Main
// thread only, after the store has read the settings file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model/store/progress_store.hpp"
#include "model/store/setting_keys.hpp"
#include "presenter/state/settings/key_combo.hpp"

namespace korvella {

// ---- Records -------------------------------------------------------------------------------------------------

// Stored is bool, int64_t, std::string, or int32_t for an integer that must fit 32 bits. Copies of a
// setting share whatever state its conversions capture.
template <typename T, typename Stored>
struct Setting {
    SettingKey key{};
    std::function<Stored(const T&)> to_stored{};
    std::function<T(const Stored&)> from_stored{};
};

// Stored as two 16-bit halves of one integer, x (or width) in the low half.
struct WindowPosition {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const WindowPosition&) const = default;
};

struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const WindowSize&) const = default;
};

using KeyComboSetting = Setting<KeyCombo, int32_t>;

// ---- The shared settings -------------------------------------------------------------------------------------

extern const Setting<bool, bool> SL_IS_WINDOW_MODE;
extern const Setting<WindowPosition, int64_t> SL_WINDOW_POSITION;  // default: (-1, -1)
extern const Setting<WindowSize, int64_t> SL_WINDOW_SIZE;          // default: (0, 0)
extern const Setting<int32_t, int32_t> SL_MUSIC;                   // 0 to 100
extern const Setting<int32_t, int32_t> SL_SFX;
extern const KeyComboSetting SL_ROTATE;
extern const KeyComboSetting SL_COLOR_WIRE;
extern const KeyComboSetting SL_COLOR_WIRE_CLUSTER;
extern const KeyComboSetting SL_PIPETTE_WIRE;
extern const KeyComboSetting SL_COMMENT_WIRE;
extern const KeyComboSetting SL_CONSOLE;
extern const KeyComboSetting SL_PAN_UP;  // the pan keys are stored and loaded without modifiers
extern const KeyComboSetting SL_PAN_LEFT;
extern const KeyComboSetting SL_PAN_DOWN;
extern const KeyComboSetting SL_PAN_RIGHT;
extern const KeyComboSetting SL_UNDO;
extern const KeyComboSetting SL_REDO;
extern const KeyComboSetting SL_COPY;
extern const KeyComboSetting SL_PASTE;
extern const KeyComboSetting SL_CUT;
extern const KeyComboSetting SL_SELECT_ALL;
extern const KeyComboSetting SL_RESET_CYCLE;
extern const KeyComboSetting SL_NEXT_CYCLE;
extern const KeyComboSetting SL_RUN_CYCLE;
extern const std::array<KeyComboSetting, 11> SL_WIRE_COLORS;  // by wire colour slot

// ---- Reading and writing -------------------------------------------------------------------------------------

// The stored integer of a 32-bit setting; outside the signed 32-bit range, the key's default (one log line).
int32_t load_int32(SettingKey key);

template <typename T>
T load(const Setting<T, bool>& setting) {
    return setting.from_stored(get_progress_bool(setting.key));
}

template <typename T>
T load(const Setting<T, int64_t>& setting) {
    return setting.from_stored(get_progress_int(setting.key));
}

template <typename T>
T load(const Setting<T, int32_t>& setting) {
    return setting.from_stored(load_int32(setting.key));
}

template <typename T>
T load(const Setting<T, std::string>& setting) {
    return setting.from_stored(get_progress_string(setting.key));
}

template <typename T>
void save(const Setting<T, bool>& setting, const T& value) {
    set_progress_bool(setting.key, setting.to_stored(value));
}

template <typename T>
void save(const Setting<T, int64_t>& setting, const T& value) {
    set_progress_int(setting.key, setting.to_stored(value));
}

template <typename T>
void save(const Setting<T, int32_t>& setting, const T& value) {
    set_progress_int(setting.key, setting.to_stored(value));
}

template <typename T>
void save(const Setting<T, std::string>& setting, const T& value) {
    set_progress_string(setting.key, setting.to_stored(value));
}

}  // namespace korvella
