#include "model/campaigns/level_status.hpp"

#include <algorithm>

#include "model/core/model_state.hpp"
#include "model/simulation/host/controller.hpp"

namespace korvella {

bool is_complete(const std::string& level_id) {
    auto found = level_progress.find(level_id);
    return found != level_progress.end() && found->second.completed;
}

bool is_prerequisites_met(const std::string& level_id) {
    if (is_complete(level_id)) return true;
    auto level = campaign.levels.find(level_id);
    if (level == campaign.levels.end()) return false;
    return std::ranges::all_of(level->second.prerequisites, is_complete);
}

bool is_unlocked(const Component& component) {
    if (component.kind != com_level_gate && component.kind != com_level_delay_gate) return false;
    // A gate read from a file may lack its setting; the build request adds it before the next build.
    if (!component.settings.empty() && component.settings[0] != 0) return true;
    return get_input(component, 0).value != 0;
}

}  // namespace korvella
