// initialize: the model's start-up, run once on the main thread before any
// other model operation. Acts on a pending factory reset, loads the settings,
// gives a first launch its defaults, reads the level records, the language and
// the campaign, registers the costs solved levels earned, loads the player's
// custom components, converts an old save folder once, and starts the build
// worker and the network thread. A failure of the file system stops start-up
// with a GameStartupError naming the step and the path; what earlier steps did
// stays done.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_types.hpp"

namespace korvella {

// Start-up cannot go on: one line for the player and the log.
struct GameStartupError : ModelError {
    using ModelError::ModelError;
};

inline constexpr const char* FACTORY_RESET_MARKER = "factory_reset.tmp";
inline constexpr const char* OLD_PROGRESS_FILE = "progress.dat";
inline constexpr const char* MOVED_OLD_PROGRESS_FILE = "_progress.dat";
inline constexpr const char* NO_LEVELS_TEXT = "Level files not found";

// A first launch adopts the store's language when this much of it is translated.
inline constexpr uint8_t ADOPTED_LANGUAGE_PERCENT = 90;
inline constexpr const char* FOUNDRY_FIRST_SCHEMATIC = "ALU";
// The French keyboard's pan and console keys (Z, Q, A), as packed key combinations.
inline constexpr int64_t FRENCH_SHORTCUT_PAN_UP = 0x3c000000;
inline constexpr int64_t FRENCH_SHORTCUT_PAN_LEFT = 0x33000000;
inline constexpr int64_t FRENCH_SHORTCUT_CONSOLE = 0x23000000;
// The folders old custom components were sorted into by word size.
inline const std::vector<std::string> OLD_COMPONENT_FOLDERS = {"1", "8", "16", "32", "64"};

// save_path: "/" separators, no "/" at its end; store_language: an English language name. The second form
// reads the language files from translations_folder (ends in "/") instead of the executable's folder.
void game_initialize(ModelContext& model_ctx, const std::string& save_path, const std::string& store_language);
void game_initialize(ModelContext& model_ctx, const std::string& save_path, const std::string& store_language,
                     const std::string& translations_folder);

// Steps of start-up that stand on their own.
void apply_factory_reset(const std::string& save_path);
void apply_first_launch_defaults(const std::string& save_path, const std::string& store_language);
// The stored language's file in force; a stored name that is no known language or has no file is cleared.
void load_text_language(const std::string& translations_folder);
// Every (kind, cost) pair the scores of completed levels give the kinds they unlock, kind by kind.
std::vector<std::pair<ComponentKind, Cost>> earned_costs();
// Only when the old "progress.dat" is there; moving it first makes this run once.
void migrate_old_save(const std::string& save_path);

}  // namespace korvella
