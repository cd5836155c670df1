// scroll_buffer: dragging the scroll bar of a memory view. The grip centres on the mouse from the press
// frame on, the view moving in whole rows; straying more than six bar widths sideways puts the view back
// where it was at the press until the mouse comes back. The release frame still applies the last position.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// How far sideways the mouse may stray, in bar widths, and the grip's share of the bar's height.
inline constexpr double SCROLL_BAR_REACH = 6.0;
inline constexpr double SCROLL_GRIP_SHARE = 0.040540540540540536;  // 3/74

// The view offset for the mouse, before the memory wraps and rounds it.
uint64_t scroll_bar_offset(const ScrollBufferAction& action, Vector2 mouse);

std::optional<UserAction> handle_scroll_buffer(const ScrollBufferAction& action, const ModelContext& model_ctx,
                                               PresenterContext& presenter_ctx, const BoardMouse& mouse);

}  // namespace korvella
