// level_solution: whether the board shows one of the level's hint or solution pages, and the folder of the
// custom components those pages use. Stand-ins until the level flow is built: it takes this module over,
// and the component menu, which sits below the level flow, keeps including it from here.
#pragma once

#include <string>

#include "presenter/context/presenter_context.hpp"

namespace korvella {

// The bottom panel shows the level's hint or solution pages.
bool is_in_level_solution(const PresenterContext& context);
// campaign_name/loaded_level/hint_custom: one folder per custom component of the hint and solution circuits.
std::string get_hint_custom_path();

}  // namespace korvella
