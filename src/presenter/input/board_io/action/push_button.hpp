// push_button: a push button of the running circuit held down with the left button. The simulation sees it
// pressed from the press frame to the release frame wherever the mouse goes meanwhile, and released once;
// its knob is drawn pressed for the whole hold. Main thread only.
#pragma once

#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

std::optional<UserAction> handle_push_button(PushButtonAction& action, PresenterContext& presenter_ctx,
                                             const BoardMouse& mouse);

}  // namespace korvella
