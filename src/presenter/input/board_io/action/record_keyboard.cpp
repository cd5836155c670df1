/*
 * Both handlers go through handle_record_box and differ only in the recording state they pass, so
 * start and stop follow the same press and release rules.
 */
#include "presenter/input/board_io/action/record_keyboard.hpp"

namespace korvella {

namespace {

std::optional<UserAction> handle_record_box(const WidgetBoxAction& action, PresenterContext& presenter_ctx,
                                            const BoardMouse& mouse, bool recording) {
    // Set before the release test, so the release frame counts as held too.
    presenter_ctx.board.widget_input.button_mark.held = true;
    if (!mouse.left_released) return std::nullopt;
    // Only the position in the release frame matters: leaving the box and coming back before
    // letting go still switches.
    if (is_inside(action.rect_min, action.rect_max, mouse.position)) presenter_ctx.board.recording_keyboard = recording;
    return UserAction{};
}

}  // namespace

std::optional<UserAction> handle_start_record_keyboard(const WidgetBoxAction& action, PresenterContext& presenter_ctx,
                                                       const BoardMouse& mouse) {
    return handle_record_box(action, presenter_ctx, mouse, true);
}

std::optional<UserAction> handle_stop_record_keyboard(const WidgetBoxAction& action, PresenterContext& presenter_ctx,
                                                      const BoardMouse& mouse) {
    return handle_record_box(action, presenter_ctx, mouse, false);
}

}  // namespace korvella
