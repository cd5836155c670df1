/*
 * Recomputes the view offset from the mouse position in each frame, using only values stored in
 * the action, so errors do not build up during a drag.
 */
#include "presenter/input/board_io/action/scroll_buffer.hpp"

#include <algorithm>
#include <cmath>

#include "presenter/flows/board/queries/buffer_offsets.hpp"

namespace korvella {

uint64_t scroll_bar_offset(const ScrollBufferAction& action, Vector2 mouse) {
    const double margin = SCROLL_BAR_REACH * (double(action.rect_max.x) - double(action.rect_min.x));
    const bool near = mouse.x >= action.rect_min.x - margin && mouse.x <= action.rect_max.x + margin;
    if (!near) return action.start_offset;
    const double height = double(action.rect_max.y) - double(action.rect_min.y);
    const double grip = height * SCROLL_GRIP_SHARE;
    // Half a grip is cut off at both ends. With the bar's top at 0 and a height of 74 the grip is
    // 3, so y 1.5 gives 0, 37 gives 0.5 and 72.5 gives 1.
    const double raw = (double(mouse.y) - action.rect_min.y - grip / 2.0) / (height - grip);
    // A bar of no height gives no share at all: the top.
    const double share = std::isnan(raw) ? 0.0 : std::clamp(raw, 0.0, 1.0);
    return static_cast<uint64_t>(double(action.max_offset) * share);
}

std::optional<UserAction> handle_scroll_buffer(const ScrollBufferAction& action, const ModelContext& model_ctx,
                                               PresenterContext& presenter_ctx, const BoardMouse& mouse) {
    set_buffer_offset(model_ctx, action.component_id, static_cast<int64_t>(scroll_bar_offset(action, mouse.position)));
    if (mouse.left_released) return UserAction{};
    // Written in held frames only; the release frame returns before it.
    presenter_ctx.board.board_input.scrolled_buffer_id = action.component_id;
    return std::nullopt;
}

}  // namespace korvella
