// control_tab: the options page's "Control" tab: the 30 keyboard actions the player can rebind, each with the
// combination bound to it. Clicking a combination starts a capture; the keys then held are shown, and when
// every key is released the last combination held that had a key besides the modifiers (and no Escape) is
// stored. The combinations live in the settings, where the board's input reads them. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/state/settings/key_combo.hpp"
#include "presenter/state/settings/setting_save_load.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr size_t SHORTCUT_COUNT = 30;
inline const TranslatableText TEXT_CONTROL_HEADING{3133753266310714298, "Control"};
inline const TranslatableText TEXT_PRESS_NEW_KEY{3133778777350869870, "Press new key"};

struct Shortcut {
    TranslatableText label{};
    std::string translated_label{};  // in the language of start-up; empty before it
    KeyCombo combo{};                // shown in the row
    KeyComboSetting setting{};
};

struct ControlOptions {
    std::array<Shortcut, SHORTCUT_COUNT> shortcuts{};
    int64_t selected_shortcut = -1;  // the row being rebound; -1: none
    bool has_changed = false;        // a key was held since the capture started
};

// The table in its order, with empty translated labels and combinations.
std::array<Shortcut, SHORTCUT_COUNT> make_shortcuts();
inline ControlOptions control_options{};

// Start-up: the table (its settings are copies of constants of another module, so it is not made before
// start-up), then every row's translated label and stored combination.
void initialize_control_options();
void build_control_options(PresenterContext& presenter_ctx, Vector2 display, double scale);
// One row: the label and the combination as a selectable text.
void build_control_checkbox(int64_t& selected_shortcut, int64_t index, KeyCombo& combo, const KeyComboSetting& setting,
                            const std::string& label, double scale);

}  // namespace korvella
