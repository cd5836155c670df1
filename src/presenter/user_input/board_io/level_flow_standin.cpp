/*
 * Switches to a level, describes a board component and saves the circuit, working through the
 * shared campaign and loaded-level state and the installed build services.
 */
#include "presenter/user_input/board_io/level_flow_standin.hpp"

#include <vector>

#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/build_services.hpp"
#include "presenter/utilities/helper_functions/level_loading.hpp"

namespace korvella {

bool load_level_frontend(ModelContext&, PresenterContext& presenter_ctx, const std::string& level_id,
                         const SanitizedFolder&, bool) {
    // Tested before anything changes, so a refused id leaves the loaded level and the scene as
    // they were.
    if (!campaign.levels.contains(level_id)) return false;
    loaded_level = level_id;
    change_scene(presenter_ctx, game_scene_of(level_id));
    return true;
}

ComponentPanel component_panel(const ModelContext& model_ctx, int64_t index) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    // With 3 components, 0 to 2 pass, while -1 and 3 throw.
    if (index < 0 || index >= static_cast<int64_t>(components.size())) {
        throw IndexError("component " + std::to_string(index) + " not on the board");
    }
    return {index, components[static_cast<size_t>(index)].kind};
}

void save(ModelContext& model_ctx, const PresenterContext& presenter_ctx) {
    // An empty std::function throws when called, so without a saver the call ends here quietly.
    if (is_in_level_solution(presenter_ctx) || !build_result_services.save_circuit) return;
    build_result_services.save_circuit(model_ctx);
}

}  // namespace korvella
