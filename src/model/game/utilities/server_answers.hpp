// server_answers: what the score and hub server's answers change in the
// model: the level sync and validation frontiers in the level records, the
// hub id written into an uploaded schematic, and a downloaded hub package
// unpacked into the preview folders. The presenter takes the answers off the
// channel and shows the results. Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/networking/networking.hpp"
#include "model/store/sanitized_path.hpp"

namespace korvella {

// A downloaded package stored in the save folder, ready to open as a preview.
struct HubDownload {
    SanitizedFolder main_folder{};               // hub id + "/" + name, below the preview level's folder
    std::vector<std::string> component_names{};  // below "schematics/preview_foundry/", in the package's order
    bool is_architecture = false;
    bool operator==(const HubDownload&) const = default;
};

// The levels the answer lists take its cleaned frontiers; every other level is marked for a new sync.
// "levels.txt" is written once. A failed answer changes nothing.
void apply_level_sync(const ServerResponse& answer);
// A successful answer deletes its proof and stores the cleaned frontier with the costs it unlocks; a code
// that says the server could not judge the solution, or an empty frontier, keeps the local scores. Problems
// go to the log only.
void apply_validation(const ServerResponse& answer);
// The uploaded schematic's file takes its hub id and description (through a temporary file); so does the
// model context when that schematic is on the board.
void apply_upload_answer(ModelContext& model_ctx, const ServerResponse& answer);
// Stores the package below the preview folders; nothing (logged) for a failed or refused download.
std::optional<HubDownload> unpack_download(const ServerResponse& answer);

// The line a validation error code is logged with; empty for a code that logs nothing.
std::string validation_error_text(uint8_t code);

}  // namespace korvella
