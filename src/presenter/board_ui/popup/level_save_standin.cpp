/*
 * Hands the model to the save service, or returns silently when saving does not apply.
 */
#include "presenter/board_ui/popup/level_save_standin.hpp"

#include "model/game/utilities/build_services.hpp"
#include "presenter/utilities/helper_functions/level_loading.hpp"

namespace korvella {

void save(ModelContext& model_ctx, const PresenterContext& presenter_ctx) {
    // The service may be unset, so it is tested before the call.
    if (is_in_level_solution(presenter_ctx) || !build_result_services.save_circuit) return;
    build_result_services.save_circuit(model_ctx);
}

}  // namespace korvella
