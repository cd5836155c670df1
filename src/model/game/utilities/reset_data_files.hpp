// reset_data_files: copies the files a level ships for the player's circuit
// (its default program, the programs its memories are set to run, the initial
// contents of memories not filled by the assembler) from the level's campaign
// folder into the save folders the level load has just set. A file already in
// the save folder is never replaced, so the player's edits survive every load;
// a missing source is skipped. Main thread; file-system errors reach the caller.
#pragma once

#include <string>

#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"

namespace korvella {

inline constexpr const char* RESET_DATA_EXTENSION = ".bin";

// What the board's circuit needs, after it was loaded and before the load morph.
void clone_buffer_reset_data_files(const ModelContext& model_ctx);

// A memory's initial contents: its permanent id in decimal and ".bin".
std::string reset_data_file_name(const Component& component);

}  // namespace korvella
