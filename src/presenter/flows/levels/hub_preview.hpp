// hub_preview: a schematic downloaded from the hub opens as a read-only
// preview level ("preview_architecture" or "preview_foundry") with its custom
// components live; saving the preview copies it among the player's own
// schematics ("schematic_hub" below the architectures or the foundry) under
// a name no other copy has, and opens the copy in the sandbox or the foundry.
// Main thread; both block until the build worker has answered.
#pragma once

#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr const char* HUB_SAVE_FOLDER = "schematic_hub";

// The main folder is relative to the preview level's folder; the component names to
// "schematics/preview_foundry/". A component that fails to load is logged and the rest still open.
void load_hub_schematic(ModelContext& model_ctx, PresenterContext& presenter_ctx, const SanitizedFolder& main_folder,
                        const std::vector<std::string>& component_names, bool is_architecture);

// Does something only while a preview is loaded.
void save_hub_schematic(ModelContext& model_ctx, PresenterContext& presenter_ctx);

// The loaded level's selected schematic, relative to its schematic folder. A selection that names no
// schematic of the level is replaced, in memory, by the first one, which is then the answer.
SanitizedFolder get_selected_schematic();

// The first of "name", "name 2", "name 3", … that names nothing in any of the folders; nothing when all
// FREE_NAME_ATTEMPTS are taken.
std::optional<std::string> free_hub_save_name(const std::string& name, const std::vector<std::string>& folders);

}  // namespace korvella
