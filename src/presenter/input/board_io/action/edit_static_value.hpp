// edit_static_value: the box of a constant value on a component. Pressed while held, drawn pressed while the
// mouse stays on it; a release over it opens the value's editor at the box's centre. Main thread only.
#pragma once

#include <optional>

#include "model/board/game_state.hpp"
#include "presenter/input/board_io/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

std::optional<UserAction> handle_edit_static_value(const SetStaticValueAction& action, const ModelContext& model_ctx,
                                                   PresenterContext& presenter_ctx, const BoardMouse& mouse);

}  // namespace korvella
