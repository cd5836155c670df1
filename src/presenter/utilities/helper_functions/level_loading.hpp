// level_loading: what the board shows of the level flow: whether the bottom
// panel shows one of the level's hint or solution pages, and the folder of the
// custom components those pages use. Main thread.
#pragma once

#include <string>

#include "presenter/context/presenter_context.hpp"

namespace korvella {

bool is_in_level_solution(const PresenterContext& presenter_ctx);
// campaign_name/loaded_level/hint_custom: one folder per custom component of the hint and solution circuits.
std::string get_hint_custom_path();

}  // namespace korvella
