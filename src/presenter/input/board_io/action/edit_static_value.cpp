/*
 * Marks the value box as held and hovered from frame to frame, and on the release opens an editor
 * popup filled with the current value.
 */
#include "presenter/input/board_io/action/edit_static_value.hpp"

#include <string>

#include "presenter/flows/board/queries/component_queries.hpp"

namespace korvella {

std::optional<UserAction> handle_edit_static_value(const SetStaticValueAction& action, const ModelContext& model_ctx,
                                                   PresenterContext& presenter_ctx, const BoardMouse& mouse) {
    CycledAction<StaticValueRef>& mark = presenter_ctx.board.widget_input.static_value_mark;
    mark.held = true;
    const bool inside = is_inside(action.rect_min, action.rect_max, mouse.position);
    // Not set while the mouse is off the box, though held stays true.
    if (inside) mark.next = action.value_ref;
    if (!mouse.left_released) return std::nullopt;
    if (inside) {
        const std::string text = get_static_value_string(model_ctx, action.value_ref);
        // An empty string counts as automatic. A box from (10, 4) to (14, 6) puts the editor at
        // (12, 5).
        open(presenter_ctx.board.popups.static_value_editor,
             StaticValueData{.value_ref = action.value_ref,
                             .is_auto = text.empty(),
                             .text = text,
                             .position = (action.rect_min + action.rect_max) / 2.0f});
    }
    return UserAction{};
}

}  // namespace korvella
