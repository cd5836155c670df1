// page: the main menu's options page: a panel in the middle of the window with the tabs "General" and
// "Control" and the close button; and the start-up step that loads what both tabs show. Main thread.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline const std::array<TranslatableText, 2> OPTIONS_TAB_LABELS{{
    {3133736195388998735, "General"},
    {3133753266310714298, "Control"},
}};

// Whether each tab was the open one when the tab bar was last built; the run's whole life.
struct OptionsPageState {
    std::array<bool, 2> is_open{true, false};
    std::optional<size_t> select_tab{};  // a tab to bring forward in the next frame; then none
    bool operator==(const OptionsPageState&) const = default;
};
inline OptionsPageState options_page{};

// Start-up: the general tab's values (with the volumes handed to the audio), then the control tab's.
void initialize_variables(const std::string& save_folder);

void build_options_page(PresenterContext& presenter_ctx, Vector2 display, double scale);
void build_tabs(PresenterContext& presenter_ctx, Vector2 display, double scale);

}  // namespace korvella
