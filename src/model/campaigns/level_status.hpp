// level_status: where the player stands in the campaign: whether a level is
// complete, whether its prerequisites are met and whether a level gate on the
// campaign map is unlocked. Reads `level_progress`, `campaign` and the running
// simulation's state; changes nothing and fails on no level id. Main thread.
#pragma once

#include <string>

#include "model/core/model_types.hpp"

namespace korvella {

// The level has a progress entry marked completed.
bool is_complete(const std::string& level_id);
// Complete, or a campaign level whose every prerequisite is complete.
bool is_prerequisites_met(const std::string& level_id);
// A level gate whose level is complete (its first setting), or whose unlock input reads non-zero in the
// running simulation; never any other component.
bool is_unlocked(const Component& component);

}  // namespace korvella
