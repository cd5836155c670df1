// level_complete: the dialogue's page for a won level. On its first frame it copies the solution wherever
// the level asks (foundry, architecture, other levels); the left column shows what the level unlocks and the
// statistics, the right panel a picture, "Level Complete" and "Onwards", or, when a copy would replace a save,
// the clashing names with "Overwrite" (never for an architecture), "Discard" and "Keep both", which act on
// the clashing places only. A copy that could not be written is named under the title, logged, and the page
// keeps its "Onwards". Custom components saved are queued for new previews. Main thread, inside the dialogue
// window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/solution_copies.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::level_complete {

// The solution copies, which tests replace.
struct LevelCompleteServices {
    PotentialSave (*handle_potential_save)(ModelContext& model_ctx, int64_t conflict_mode,
                                           const std::optional<std::vector<std::string>>& only_targets) = nullptr;
};
LevelCompleteServices default_level_complete_services();
LevelCompleteServices& level_complete_services();

// True in the frame the page is done ("Onwards", or at once for a level with nothing to show or save).
bool build(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& is_open,
           std::optional<PotentialSave>& save_result, ImVec2 screen_size, double scale);

// The clash message for the copies of a first attempt.
std::string conflict_message(const std::vector<SaveRecord>& copies);

}  // namespace korvella::level_complete
