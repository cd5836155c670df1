// level_loading: what the board shows of the level flow: whether the bottom
// panel shows one of the level's hint or solution pages. Main thread.
#pragma once

#include "presenter/context/presenter_context.hpp"

namespace korvella {

bool is_in_level_solution(const PresenterContext& presenter_ctx);

}  // namespace korvella
