// bottom_panel: the strip along the bottom of the board screen and the level map. Each frame it decides
// whether the panel shows, whether it is collapsed to its toggle, how tall it is and which body fills it: the
// selected component's description, or the loaded level's own body (guidance, racer question, foundry
// preview, level-defined UI or the solution pages); then it draws the instruction line above it. It keeps
// nothing: the collapsed flag, the description state, the level's body record and the hint texts live in the
// presenter context; only the solution pages' page index is written here. Main thread, inside the caller's
// full-screen root window.
#pragma once

#include <cstdint>
#include <optional>

#include "model/board/game_state.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_elements.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

// Heights before the UI scale.
inline constexpr double BOTTOM_PANEL_HEIGHT = 300.0;
inline constexpr double BOTTOM_PANEL_FOUNDRY_EDIT_HEIGHT = 465.0;
inline constexpr double BOTTOM_PANEL_SOURCE_EDITOR_HEIGHT = 550.0;
inline constexpr double BOTTOM_PANEL_COLLAPSED_HEIGHT = 40.0;
// A level-defined UI's panel turns red for this long after a failed test.
inline constexpr double FAIL_FLASH_SECONDS = 1.0;

// What the frame decides. A description whose component is gone gives way to the level's body.
bool is_bottom_panel_hidden(const ModelContext& model_ctx, const PresenterContext& presenter);
// The expanded panel's height before the UI scale.
double bottom_panel_height(const ModelContext& model_ctx, const PresenterContext& presenter);
// The body is the foundry's editor (when the panel shows at all).
bool is_foundry_editor_shown(const ModelContext& model_ctx, const PresenterContext& presenter);
ImVec4 bottom_panel_background(const ModelContext& model_ctx, const PresenterContext& presenter);
// Where the page buttons of solution page t lead; n: the level's hint pages (n is the warning page, below 0
// the solution).
PageNavigation solution_page_navigation(int64_t t, int64_t n, bool has_solution_ui);

// The frame; returns the height taken from the bottom of the screen: 0 hidden, 40 s collapsed, else the
// panel's height times s. `camera` is the board's, where the instruction line's link glides start.
double build_bottom_panel(ModelContext& model_ctx, PresenterContext& presenter, const ViewModel& camera, ImVec2 D,
                          double s);

}  // namespace korvella
