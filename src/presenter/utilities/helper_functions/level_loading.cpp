/*
 * Decides from the bottom panel's kind alone; the loaded level plays no part.
 */
#include "presenter/utilities/helper_functions/level_loading.hpp"

namespace korvella {

bool is_in_level_solution(const PresenterContext& presenter_ctx) {
    return presenter_ctx.board.bottom_panel_level.kind == BottomPanelLevelKind::UserDefinedSolutionUi;
}

}  // namespace korvella
