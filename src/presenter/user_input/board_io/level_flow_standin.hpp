// level_flow_standin: STAND-IN until the level flow library lands (korvella_level_flow: level_frontend,
// level_return_stack, foundry_inputs). The same declarations as there, with the least bodies the board input
// needs; the board input calls these names and nothing else of the level flow. Delete this module and
// include the level flow's headers instead once it is on main. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/context/presenter_context.hpp"

namespace korvella {

// Stand-in: false for a level the campaign lacks; otherwise the level becomes the loaded one and its game
// scene is shown. The real load also reads the level's files, builds the circuit and resets the view.
bool load_level_frontend(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id,
                         const SanitizedFolder& schematic, bool clear_return_stack);

// The description panel's record of board component index; IndexError for an index outside the board.
ComponentPanel component_panel(const ModelContext& model_ctx, int64_t index);

// The loaded circuit to its file (the build services' saver), unless a hint or solution page is shown.
void save(ModelContext& model_ctx, const PresenterContext& presenter_ctx);

}  // namespace korvella
