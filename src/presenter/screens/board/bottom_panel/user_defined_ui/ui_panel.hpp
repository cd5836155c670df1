// ui_panel: the bottom panel body of a level-defined UI, in its two forms: the level's own "ui.txt" with live
// values from the running level script, and the hint and solution pages with their files' values and page
// buttons. In developer mode an edit button opens the raw text of the page's file beside a live preview;
// every keystroke rewrites the file and reads the level's UI again, so the next frame shows the change.
// Main thread, inside the bottom panel's child window.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_elements.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Design lengths, times the UI scale.
inline constexpr double UI_EDIT_BUTTON_X = 80.0;
inline constexpr ImVec2 UI_EDIT_BUTTON_SIZE{60.0f, 30.0f};
inline constexpr ImVec2 UI_EDITOR_POSITION{10.0f, 60.0f};
inline constexpr double UI_EDITOR_HEIGHT = 190.0;
inline constexpr double UI_PREVIEW_Y = 250.0;
inline constexpr double UI_PREVIEW_HEIGHT = 300.0;
inline constexpr uint32_t UI_EDITOR_BACKGROUND = 0x303037FF;
// Icon-font glyphs of the edit button, UTF-8.
inline constexpr const char* GLYPH_SOURCE_OPEN = "\xEE\xA0\x96";    // U+E816
inline constexpr const char* GLYPH_SOURCE_CLOSED = "\xEE\xA0\x97";  // U+E817

// The page asked for: none on the level's own panel and when no page button was used.
std::optional<int64_t> build_ui_panel(UiPanelForm form, bool& collapsed, LevelUiSourceEditor& editor,
                                      ModelContext& model_ctx, const PageNavigation& navigation,
                                      const std::vector<UiElement>& elements, double H, ImVec2 D, double s);
// Opens the editor on the page's file (none: "ui.txt") or closes it; closing writes nothing.
void build_edit_button(std::optional<int64_t> page, LevelUiSourceEditor& editor, double s, double y);

}  // namespace korvella
