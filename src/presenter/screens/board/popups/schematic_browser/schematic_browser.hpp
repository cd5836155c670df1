// schematic_browser: the board popup in which the player manages the loaded level's saved schematics: a
// large, centred, resizable window with a title bar, the file browser in its left 0.6 and the item
// description in the rest. A schematic double-clicked in the tree is loaded onto the board, which closes the
// popup. The popup manager calls the three hooks. Main thread, inside the frame's GUI pass.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::schematic_browser {

inline constexpr const char* WINDOW_NAME = "##SchematicBrowser";
inline constexpr float WINDOW_PADDING = 12.0f;
inline constexpr float DISPLAY_FRACTION = 0.6f;                  // of the display, at opening and after a resize
inline constexpr ImVec2 MIN_DISPLAY_FRACTION{0.4f, 0.5f};        // the smallest window
inline constexpr float FILE_BROWSER_WIDTH_FRACTION = 0.6f;       // of the window; the details take the rest

void on_open(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<SchematicBrowserData>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<SchematicBrowserData>& args);
void on_close(PresenterContext& presenter_ctx);

}  // namespace korvella::schematic_browser
