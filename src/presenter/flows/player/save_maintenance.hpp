// save_maintenance: three whole-save operations the player or a developer
// starts outside the board: the one-time migration that re-saves every
// schematic still holding custom components that no longer exist (without
// them), the factory reset's marker for the next start, and marking every
// campaign level complete. Each blocks the main thread until it is done.
// Schematic files are rewritten through a temporary file; a file error stops
// the migration before its version is raised, so the next run starts again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/schematic.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// `setting_last_save_update` at this value: the migration has run.
inline constexpr int64_t DESIGN_CHANGES_VERSION = 5;
inline constexpr const char* SAVE_UPDATE_DONE = "All design changes saved.";
inline constexpr const char* COMPLETE_ALL_DONE = "All levels completed.";

// Changes a schematic read from its file; true when it changed it.
using SchematicUpdate = std::function<bool(Schematic& schematic)>;

// The migration, when its version says it has not run, then the version raised. FileError stops it.
void save_all_design_changes();
// Every schematic folder (one holding "circuit.data") below the folder, depth first; folders inside a
// schematic folder and links are not visited; a file that cannot be read is skipped (a damaged one is set
// aside). A changed schematic is written back whole. Nothing for a folder that is not there.
void recursive_update(const std::string& folder, const SchematicUpdate& update);
// Drops the custom components whose prototype is not loaded; the rest keep their order, wires stay.
bool update_function(Schematic& schematic);

// An empty FACTORY_RESET_MARKER ("factory_reset.tmp") in the save folder, which the next start-up acts on;
// FileError when it cannot be written.
void factory_reset();

// Every campaign level not complete gets a fresh complete entry without scores; the records are saved.
void cheat_complete_all_levels();

// What the developer console and the options page show: the done text, or the "Failed to …" line.
std::string run_save_update_command();
// The component menu's rebuild (with its budgets when the flag says so), which lives above this library.
using ComponentMenuReload = void (*)(const ModelContext& model_ctx, PresenterContext& presenter_ctx, bool recount);
// Also rebuilds the component menu, so the kinds the levels unlock show at once, then raises the pending
// update to a new build.
std::string run_complete_all_levels_command(const ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                            ComponentMenuReload reload_component_menu);
// "" when the marker was written.
std::string request_factory_reset();

}  // namespace korvella
