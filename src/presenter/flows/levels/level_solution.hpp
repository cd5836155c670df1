// level_solution: the level's hint and solution circuits on the board. Where their files lie in the level's
// folder (numbered hint circuits, the solution circuit and the custom components they use), which file a
// page shows (a missing hint falls back to the nearest lower one, and with none at all to the player's own
// circuit), and loading a page's circuit, which is then never saved unless it is the player's own. Main
// thread; a load blocks until the build worker has answered.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// The folder of their custom components is get_hint_custom_path (flows/levels/queries/level_loading).
// The circuit file a page shows: hint page index (0 up) or the solution page (below 0). Empty past the last
// hint page. KeyError when the loaded level is not in the campaign.
std::string get_hint_circuit_path(int64_t index);

// Loads the page whose index the bottom panel holds, with the hint folder's custom components.
void load_level_solution(ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t index);
// The toolbar's form: the bottom panel turns to the solution pages at hint page 0, which is loaded.
void load_level_solution(ModelContext& model_ctx, PresenterContext& presenter_ctx);

}  // namespace korvella
