// schematic_commands: operations on the player's saved schematics and on the
// loaded circuit as a whole: a custom component's place in the component menu,
// a schematic's description, the hardware-description export of the board, and
// the copies of a completed level's solution into the foundry, the
// architectures and other levels. Schematic names are confined below the loaded
// level's folder; files are rewritten whole through a temporary file. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/solution_copies.hpp"
#include "model/exports/verilog/types.hpp"

namespace korvella {

// Both change nothing when the schematic's file cannot be read (a damaged one is set aside).
void set_menu_visible(ModelContext& model_ctx, const std::string& name, bool visible);
void set_description(ModelContext& model_ctx, const std::string& name, const std::string& description);

// The board's circuit, ordered here, through the hardware-description export, its memories with the contents
// the latest applied build holds (ModelContext::memory_buffers); the export's error text, "" on success.
std::string export_verilog(ModelContext& model_ctx, const verilog::verilog_export_settings& settings);

// Where the loaded level's solution must go; the conflict mode is the save-as mode (0 only reports a clash).
// With `only_targets`, the other targets are left alone (settling the clashes of a first attempt).
PotentialSave handle_potential_save(ModelContext& model_ctx, int64_t conflict_mode,
                                    const std::optional<std::vector<std::string>>& only_targets = std::nullopt);

// The file of a saved schematic of the loaded level.
std::string schematic_file_path(const std::string& name);

}  // namespace korvella
