/*
 * Turns one mouse hold into a single push and a single release of the simulated button, using the
 * shared button mark to tell the first frame from later ones.
 */
#include "presenter/input/board_io/action/push_button.hpp"

#include "model/simulation/host/device_input.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"

namespace korvella {

namespace {

// The component's first setting: its place in the simulation's push-button area.
constexpr int64_t PUSH_BUTTON_INDEX_SETTING = 0;

}  // namespace

std::optional<UserAction> handle_push_button(PushButtonAction& action, PresenterContext& presenter_ctx,
                                             const BoardMouse& mouse) {
    CycledAction<ComponentButton>& mark = presenter_ctx.board.widget_input.button_mark;
    const auto index = static_cast<int64_t>(get_setting(PUSH_BUTTON_INDEX_SETTING, action.component));
    // Must run before held is set below. A press and release within one frame still sends both
    // calls, push first.
    if (!mark.held) simulator_push_button(index);
    mark.next = ComponentButton{action.component_id, PUSH_BUTTON_BUTTON};
    mark.held = true;
    if (!mouse.left_released) return std::nullopt;
    simulator_release_button(index);
    return UserAction{};
}

}  // namespace korvella
