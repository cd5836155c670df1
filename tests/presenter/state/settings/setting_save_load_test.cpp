/*
 * Checks that typed settings survive the way through the settings file: save converts a value to
 * its stored form, the store writes it as a line of text, and load converts it back. Window halves
 * and shortcuts are packed into one integer each, so the tests look at the number in the file as
 * well as at the value read. The remaining cases cover defaults, values out of range and a setting
 * stored as text.
 */
#include "presenter/state/settings/setting_save_load.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/store/settings_fixture.hpp"

namespace korvella {
namespace {

using enum ImGuiKey;

// Saves through the store into the scratch folder's settings.txt, then reads the file afresh.
class TypedSettings : public SettingsTest {
protected:
    // Puts the in-memory values back to their defaults and resets the file state before loading.
    // Without this, a later load could return what save had just left in memory, and a wrong file
    // would go unnoticed. An empty text keeps the file as the last save wrote it; any other text
    // is written to it first.
    void reload(const std::string& text = "") {
        if (!text.empty()) scratch.write("settings.txt", text);
        progress_values() = default_progress_values();
        reset_settings_file_state();
        load_progress("English");
    }

    // The newline is part of the search, so the value must end there. Otherwise
    // "setting_shortcut_undo = 1" would also be found in a line holding 1006632961.
    bool file_has(const std::string& line) const { return settings_text().find(line + "\n") != std::string::npos; }
};

struct WindowCase {
    WindowPosition position;
    int64_t stored;
};

// x is in the low 16 bits and y in the high 16, both in two's complement. For {-10, 20} that is
// 65526 + 20 * 65536 = 1376246. A negative y gives a number above the signed 32-bit range, which
// is why stored has 64 bits.
TEST_F(TypedSettings, WindowPositionKeepsTwoSignedHalves) {
    for (const WindowCase& c : {WindowCase{{-10, 20}, 1376246}, WindowCase{{100, -5}, 4294639716}}) {
        save(SL_WINDOW_POSITION, c.position);
        EXPECT_TRUE(file_has("setting_window_position = " + std::to_string(c.stored))) << settings_text();
        reload();
        EXPECT_EQ(load(SL_WINDOW_POSITION), c.position);
    }
}

// Here the halves are unsigned: 1920 + 1080 * 65536 = 70780800. A width over 65535 wraps, so 70000
// comes back as 70000 - 65536 = 4464, and the height next to it is not disturbed.
TEST_F(TypedSettings, WindowSizeKeepsTwoUnsignedHalves) {
    save(SL_WINDOW_SIZE, {1920, 1080});
    EXPECT_TRUE(file_has("setting_window_size = 70780800"));
    reload();
    EXPECT_EQ(load(SL_WINDOW_SIZE), (WindowSize{1920, 1080}));
    save(SL_WINDOW_SIZE, {70000, 5});
    reload();
    EXPECT_EQ(load(SL_WINDOW_SIZE), (WindowSize{4464, 5}));
}

// Saving a value other than the default and reloading shows that the file wins over the defaults.
TEST_F(TypedSettings, DefaultsOfTheWindowAndTheVolumes) {
    reload();
    EXPECT_FALSE(load(SL_IS_WINDOW_MODE));
    EXPECT_EQ(load(SL_WINDOW_POSITION), (WindowPosition{-1, -1}));
    EXPECT_EQ(load(SL_WINDOW_SIZE), (WindowSize{0, 0}));
    EXPECT_EQ(load(SL_MUSIC), 25);
    EXPECT_EQ(load(SL_SFX), 10);
    save(SL_IS_WINDOW_MODE, true);
    save(SL_SFX, 60);
    reload();
    EXPECT_TRUE(load(SL_IS_WINDOW_MODE));
    EXPECT_EQ(load(SL_SFX), 60);
}

struct ShortcutCase {
    // Points at the setting itself, so the loop can both load it and name its key when a check
    // fails.
    const KeyComboSetting* setting;
    const char* text;
};

TEST_F(TypedSettings, ShortcutDefaults) {
    const ShortcutCase cases[] = {
        {&SL_ROTATE, "Space"},
        {&SL_COLOR_WIRE, "Ctrl + F"},
        {&SL_COLOR_WIRE_CLUSTER, "Ctrl + E"},
        {&SL_PIPETTE_WIRE, "Ctrl + R"},
        {&SL_COMMENT_WIRE, "Ctrl + T"},
        {&SL_CONSOLE, "Q"},
        {&SL_PAN_UP, "W"},
        {&SL_PAN_LEFT, "A"},
        {&SL_PAN_DOWN, "S"},
        {&SL_PAN_RIGHT, "D"},
        {&SL_UNDO, "Ctrl + Z"},
        {&SL_REDO, "Ctrl + Shift + Z"},
        {&SL_COPY, "Ctrl + C"},
        {&SL_PASTE, "Ctrl + V"},
        {&SL_CUT, "Ctrl + X"},
        {&SL_SELECT_ALL, "Ctrl + A"},
        {&SL_RESET_CYCLE, "F4"},
        {&SL_NEXT_CYCLE, "F5"},
        {&SL_RUN_CYCLE, "F6"},
        {&SL_WIRE_COLORS[0], "Num1"},
        {&SL_WIRE_COLORS[8], "Num9"},
        {&SL_WIRE_COLORS[9], "Num0"},
        {&SL_WIRE_COLORS[10], "Minus"},
    };
    reload();
    for (const ShortcutCase& c : cases) EXPECT_EQ(to_str(load(*c.setting)), c.text) << to_text(c.setting->key);
    EXPECT_EQ(load(SL_REDO), (KeyCombo{true, true, false, {Z}}));
    // The first nine wire colours use the digits 1 to 9, whose key codes run from 537 to 545. The
    // digit 0 comes tenth, at index 9.
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(load(SL_WIRE_COLORS[k]), (KeyCombo{false, false, false, {static_cast<ImGuiKey>(537 + k)}}));
    }
}

// Modifiers are removed in both directions. On saving, the shift flag would have made the number
// 0x39000002, but the file holds 0x39000000. On loading, the ctrl bit in 0x39000001 is ignored, so
// a file edited by hand cannot give a pan key a modifier either.
TEST_F(TypedSettings, PanKeysDropTheirModifiers) {
    save(SL_PAN_UP, KeyCombo{false, true, false, {W}});
    EXPECT_TRUE(file_has("setting_shortcut_pan_up = " + std::to_string(0x39000000)));
    reload("setting_shortcut_pan_left = " + std::to_string(0x39000001) + "\n");
    EXPECT_EQ(load(SL_PAN_LEFT), (KeyCombo{false, false, false, {W}}));
    EXPECT_EQ(load(SL_PAN_UP), (KeyCombo{false, false, false, {W}}));  // the default
}

// With no key the packed number is just the ctrl bit, and its empty first field reads back as
// GraveAccent.
TEST_F(TypedSettings, AShortcutWithoutKeysLoadsAsGraveAccent) {
    save(SL_UNDO, KeyCombo{true, false, false, {}});
    EXPECT_TRUE(file_has("setting_shortcut_undo = 1"));
    reload();
    EXPECT_EQ(load(SL_UNDO), (KeyCombo{true, false, false, {GraveAccent}}));
}

// A hand-edited file: out of the 32-bit range, the default (with one line each); volumes clamp to 0..100.
TEST_F(TypedSettings, OutOfRangeValuesFallBackToTheirDefaults) {
    reload(
        "setting_music_volume = 99999999999\n"
        "setting_effects_volume = 250\n"
        "setting_shortcut_undo = -3000000000\n");
    // Starts after the reload, so what is captured comes from the three loads. The volume of 250
    // fits into 32 bits and is clamped to 100 without a message. The default printed for undo,
    // 1006632961, is 0x3C000001 or Ctrl + Z.
    testing::internal::CaptureStdout();
    EXPECT_EQ(load(SL_MUSIC), 25);
    EXPECT_EQ(load(SL_SFX), 100);
    EXPECT_EQ(load(SL_UNDO), (KeyCombo{true, false, false, {Z}}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Setting setting_music_volume holds 99999999999 which is outside the 32-bit range; using its default 25\n"
              "Setting setting_shortcut_undo holds -3000000000 which is outside the 32-bit range; using its default "
              "1006632961\n");
    reload("setting_music_volume = -7\n");
    EXPECT_EQ(load(SL_MUSIC), 0);
}

// A setting built on the spot with its own conversions, stored as text.
TEST_F(TypedSettings, TextSettingsRoundTrip) {
    // Both conversions return their argument unchanged, so the text goes to the store as it is.
    const Setting<std::string, std::string> language{setting_language, [](const std::string& v) { return v; },
                                                     [](const std::string& s) { return s; }};
    save(language, std::string("German"));
    reload();
    EXPECT_EQ(load(language), "German");
}

}  // namespace
}  // namespace korvella
