// record_keyboard: the start and stop boxes of a keyboard component's key recording. Each acts like a GUI
// button: pressed while held, and a release inside its box switches recording on (start) or off (stop); a
// release outside changes nothing. Main thread only.
#pragma once

#include <optional>

#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

std::optional<UserAction> handle_start_record_keyboard(const WidgetBoxAction& action, PresenterContext& presenter_ctx,
                                                       const BoardMouse& mouse);
std::optional<UserAction> handle_stop_record_keyboard(const WidgetBoxAction& action, PresenterContext& presenter_ctx,
                                                      const BoardMouse& mouse);

}  // namespace korvella
