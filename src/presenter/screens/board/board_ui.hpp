// board_ui: the board screen's frame, rebuilt every frame. One full-screen window without background lies over
// the board canvas and holds the menu bar, the status strip, the level input/output panel, the toolbar, the hint
// box, the component menu (or a hub preview's save button), the bottom panel and the racer quiz; the popups and
// the focus overlay follow it. It tells the frame loop whether the board may take the keyboard and whether the
// mouse is over the bare board, hands the hover hint on to the next frame and records the display size and UI
// scale in the presenter context. Main thread, inside the frame's GUI pass, while the board scene is shown.
#pragma once

#include <cstdint>
#include <functional>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

inline const TranslatableText TEXT_SAVE_THIS_SCHEMATIC{3133736331525379247, "Save this schematic"};

namespace board_ui {
// The height the bottom panel took in the last frame; the input/output panel of this frame ends above it.
inline double bottom_panel_height = 0.0;
}  // namespace board_ui

struct BoardUiFocus {
    bool board_focused = true;  // no popup holds the keyboard and no GUI item but the board's background is active
    bool board_hovered = true;  // the mouse is over the bare board, not over a panel, popup or held GUI item
    bool operator==(const BoardUiFocus&) const = default;
};

// min(width / 1920, height / 1080).
double board_ui_scale(ImVec2 display_size);

// What a game scene draws inside its root window, or after the popups; the display size and the UI scale.
using SceneContents = std::function<void(Vector2 display, double scale)>;

// The frame both game scenes share: one full-screen window "Main menu" without background that never comes in
// front, with the regular font, no padding, border or rounding and an item spacing of (0, 10·s) around
// `contents`; then the board popups and `after_popups` (may be empty). Hands the hint on and records the display
// size and UI scale.
BoardUiFocus build_scene_root(ModelContext& model_ctx, PresenterContext& presenter_ctx, const SceneContents& contents,
                              const SceneContents& after_popups);

// The whole board screen GUI of this frame. `camera` is the board camera: the toolbar zooms it, the level-map
// button centres it, the component menu drops onto it.
BoardUiFocus build_board_ui(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera);

// The flags the board input takes (BOARD_FOCUSED, BOARD_HOVERED).
uint16_t to_gui_flags(const BoardUiFocus& focus);

}  // namespace korvella
