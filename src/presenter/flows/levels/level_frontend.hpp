// level_frontend: the one way a level reaches the screen: a campaign level, the level map ("main"), the
// sandbox, the foundry or a hub preview, with the schematic to show. The model loads the level; then the
// camera, the scene and a fresh view of the board (the program editor's open tabs kept), the racer quiz or
// guidance panel of the level, its opening dialogue and entry statistic, and the circuit ordered and built
// before the load returns. Also the level opened at start-up. Main thread; a load blocks until the build
// worker has answered.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Entering them sends the score server no statistic.
inline constexpr std::array<std::string_view, 5> NO_STAT_LEVELS = {"main", "sandbox", "foundry", "preview_architecture",
                                                                   "preview_foundry"};
// Loading the level map runs its circuit this far, so its gates show the levels' states.
inline constexpr int64_t LEVEL_MAP_RUN_CYCLE = 2;

// False, with nothing changed, for a level the campaign lacks. An empty schematic keeps the one the model's
// load chose; one that cannot be selected is logged and the level's own choice stays. clear_return_stack
// empties the level return stack first.
bool load_level_frontend(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id,
                         const SanitizedFolder& schematic, bool clear_return_stack);
bool load_level_frontend(ModelContext& model_ctx, PresenterContext& presenter_ctx, LevelName level,
                         const SanitizedFolder& schematic, bool clear_return_stack);

// The bottom panel's body that a fresh view of the level starts with: a new question on a racer level, the
// guidance of the first levels and the foundry, else the level's own panels.
BottomPanelLevel bottom_panel_of(const PresenterContext& presenter_ctx, const std::string& level_id);

// The first levels in their order, then the level last played (when the campaign still has it) or the map.
std::string get_starting_level();

// The program and instruction-set editors' undo marks as of the circuit just loaded.
void reset_editor_marks(ModelContext& model_ctx);

}  // namespace korvella
