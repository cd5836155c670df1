// level_loading: makes a campaign level the loaded level: resets what belonged
// to the level being left, gives the level a progress record, works out and
// publishes its save folders, writes its default instruction set once, and
// loads its circuit onto the board (from the campaign folder for read-only
// levels, else from the player's selected schematic, with the level's shipped
// files fetched and its fixed components brought into line). Main thread.
#pragma once

#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"

namespace korvella {

// The levels that never become the level to open at the next start.
inline const std::vector<std::string> UNREMEMBERED_LEVELS = {"main", "sandbox", "foundry", "preview_architecture",
                                                             "preview_foundry"};

// A level the campaign lacks is logged ("Level '<id>' not found") and changes nothing. Errors of the file
// system reach the caller; the board's level size is the level's either way.
void load_level(ModelContext& model_ctx, const std::string& level_id);

// The save-path globals of the level with the selected schematic (its confined folder name).
struct LevelSavePaths {
    std::string level_path{};      // the level's folder below the save folder
    std::string arch_path{};       // the selected schematic's folder
    std::string schematic_path{};  // the loaded circuit's own files
    bool operator==(const LevelSavePaths&) const = default;
};
LevelSavePaths level_save_paths(const std::string& base_path, const Level& level, const std::string& selected);
// Sets the save-path globals (and, for an architecture level, `loaded_architecture`) for the level and its
// selected schematic, and makes the schematic's data folder.
void publish_save_paths(const Level& level, const std::string& selected);

// Puts the selected schematic's circuit on the board under the level's budget, with its clock speed, its
// shipped files fetched and the level's fixed components brought into line. A damaged file is set aside
// before the player's next change is saved over it, and its newest readable backup ("circuit_backup_N.data")
// is loaded in its place; `load_notice` then tells the player. A file of a newer version sets `no_save`, so it
// is never saved over.
void load_saved_circuit(ModelContext& model_ctx, const Level& level, const std::string& selected);

// A progress record for a level that has none: its first schematic and no score yet (0 for a level
// without score).
LevelProgress new_level_progress(const Level& level);

}  // namespace korvella
