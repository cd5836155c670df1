// action: the board's input state machine. The presenter context keeps the current UserAction; once per
// board frame its kind's handler runs on the mouse sample of the frame before, and may hand over to another
// action, whose handler then runs at once on the same sample: a press is the first frame of the action it
// starts, and the frame an action ends also runs the idle action. Main thread only.
#pragma once

#include <cstdint>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

// Hand-overs within one frame. A mouse record that keeps two actions handing over to each other (a click
// without the button held) stops here; the action reached is stored and goes on next frame.
inline constexpr int MAX_ACTION_TRANSITIONS = 8;

// Cycles the widget marks (not on the level map), then runs the current action's handler and those it
// hands over to. The camera draws the selection rectangles.
void handle_ongoing_action(ModelContext& model_ctx, PresenterContext& presenter_ctx, const ViewModel& camera,
                           const HeldKeyCombos& keys, const BoardMouse& mouse, uint16_t gui_flags,
                           bool level_map_shown);

}  // namespace korvella
