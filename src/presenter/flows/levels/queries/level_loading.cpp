/*
 * Reads the answers straight from the presenter, the globals and the model context, with nothing
 * cached, so they follow the current state.
 */
#include "presenter/flows/levels/queries/level_loading.hpp"

#include "model/core/model_state.hpp"

namespace korvella {

bool is_in_level_solution(const PresenterContext& presenter_ctx) {
    return presenter_ctx.board.bottom_panel_level.kind == BottomPanelLevelKind::UserDefinedSolutionUi;
}

std::string get_hint_custom_path() { return campaign_name + "/" + loaded_level + "/hint_custom"; }

int64_t get_schematic_custom_id(const ModelContext& model_ctx) { return model_ctx.custom_id; }

}  // namespace korvella
