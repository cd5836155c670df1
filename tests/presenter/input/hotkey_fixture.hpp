// hotkey_fixture: the component menu of the whole catalogue (developer mode) over a settings store in a
// scratch save folder whose menu hotkeys have been turned into letters, and key combinations to hold.
#pragma once

#include <string>
#include <vector>

#include "model/store/progress_store.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/settings_fixture.hpp"
#include "presenter/flows/component_menu/menu_fixture.hpp"
#include "presenter/input/board_io/common.hpp"

namespace korvella::menu_test {

// Indices of the whole catalogue's menu.
inline constexpr size_t BIT_FOLDER = 0;
inline constexpr size_t BIT_MULTI = 0;
inline constexpr size_t BIT_LOGIC = 1;
inline constexpr size_t CUSTOM_FOLDER = 4;

inline KeyCombo shift_and(std::vector<ImGuiKey> keys) { return KeyCombo{false, true, false, std::move(keys)}; }

class HotkeyTest : public MenuFixture<SettingsTest> {
protected:
    void SetUp() override {
        MenuFixture<SettingsTest>::SetUp();
        dev_mode = true;
        scratch.write("settings.txt", "setting_language = English\n");
        load_progress("English");
    }

    ComponentMenuState& menu() { return context.board.component_menu; }
    void rebuild() { menu().menu = build(); }

    // The settings as a fresh start would read them from the file.
    void reload_settings() {
        progress_values() = default_progress_values();
        load_progress("English");
    }
};

}  // namespace korvella::menu_test
