// level_loading: what the board shows of the level flow: whether the bottom
// panel shows one of the level's hint or solution pages, the folder of the
// custom components those pages use, and the custom id the board's schematic
// goes by. The level flow itself is presenter/flows/levels. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

bool is_in_level_solution(const PresenterContext& presenter_ctx);
// campaign_name/loaded_level/hint_custom: one folder per custom component of the hint and solution circuits.
std::string get_hint_custom_path();
// The custom id under which the schematic on the board is known when placed elsewhere.
int64_t get_schematic_custom_id(const ModelContext& model_ctx);

}  // namespace korvella
