/*
 * Applies answers from the score and hub server to the level records, the save folder and the
 * model context. Frontiers go through one cleaning step before they are stored, and the best gate,
 * delay and cycle are taken from that same cleaned list, so the two agree. Schematic names in
 * upload and download answers are checked before they become part of a path. The entry points test
 * the success flag before they change records or files; apply_validation hands the answer to
 * delete_proof even ahead of that test.
 */
#include "model/game/utilities/server_answers.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "model/board/board_files.hpp"
#include "model/board/schematics.hpp"
#include "model/board/scores.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/game/utilities/hub_requests.hpp"
#include "model/game/utilities/level_records.hpp"
#include "model/networking/proofs.hpp"
#include "model/networking/score_frontier.hpp"

namespace korvella {

namespace {

constexpr std::string_view PREVIEW_FOUNDRY = "preview_foundry";
constexpr std::string_view PREVIEW_ARCHITECTURE = "preview_architecture";
// 13 characters, the slash included; they are cut off the end of a stored path to leave the
// component's name.
constexpr size_t CIRCUIT_FILE_SUFFIX = std::string_view("/circuit.data").size();

struct ValidationErrorLine {
    uint8_t code = 0;
    const char* text = "";
};

// A code without a row, such as 0 or 7, gives an empty text. 16 and 17 share one text, so the log
// alone does not tell them apart.
constexpr std::array<ValidationErrorLine, 13> VALIDATION_ERROR_LINES = {{
    {1, "Server had problem parsing the schematic"},
    {2, "Server cannot find level"},
    {3, "Solution failed tests"},
    {4, "Schematic contains invalid components"},
    {5, "Schematic throws static error"},
    {6, "Schematic throws runtime error"},
    {14, "Schematic uses too much memory"},
    {15, "Schematic used a CC not defined"},
    {16, "Solution is not a highscore"},
    {17, "Solution is not a highscore"},
    {18, "Solution took too long to validate"},
    {19, "Solution took too long to compile"},
    {255, "Internal server error"},
}};

// With these the server judged nothing: its frontier says nothing about the level.
constexpr std::array<uint8_t, 3> UNJUDGED_VALIDATION_CODES = {1, 2, 255};

// An empty frontier counts as unjudged whatever the code is, because storing it would wipe the
// local scores. A failure such as code 3 with a filled frontier still counts as judged: the
// solution was refused, but the frontier describes the level.
bool is_unjudged(const ServerResponse& answer) {
    return answer.validation_frontier.empty() ||
           std::ranges::find(UNJUDGED_VALIDATION_CODES, answer.validation_error_code) !=
               UNJUDGED_VALIDATION_CODES.end();
}

// Replaces the frontier and the three best values together. The list is taken by value, so
// cleaning it leaves the caller's copy alone, and the best point is picked before the move, after
// which the parameter must not be read.
void store_frontier(LevelProgress& progress, std::vector<Score> frontier) {
    clean_frontier(frontier);
    const Score best = best_frontier_point(frontier);
    progress.scores = std::move(frontier);
    progress.best_gate = best.gate;
    progress.best_delay = best.delay;
    progress.best_cycle = best.cycle;
}

// The cycle is dropped, so two points that differ only in their cycle give two equal costs.
std::vector<Cost> costs_of(const std::vector<Score>& frontier) {
    std::vector<Cost> costs;
    for (const Score& point : frontier) costs.push_back({point.gate, point.delay});
    return costs;
}

// Decides only whether a missing expected score is logged; the frontier is stored and the costs
// are imported for the other levels too.
bool is_scored_level(const Level& level) {
    return !level.no_score && level.kind != LevelKind::misc && level.kind != LevelKind::preview_architecture &&
           level.kind != LevelKind::preview_foundry;
}

// Looks for an exact match, so a better point in the frontier does not stand in for the expected
// one. The cycle counts only on architecture levels: with 10 gates, delay 4 and cycle 7 expected,
// a point of 10, 4 and 9 matches on an ordinary level but not on an architecture level.
bool holds_expected_score(const ServerResponse& answer, const std::vector<Score>& frontier, const Level& level) {
    for (const Score& point : frontier) {
        if (point.gate != answer.validation_expected_gate || point.delay != answer.validation_expected_delay) continue;
        if (level.kind != LevelKind::architecture || point.cycle == answer.validation_expected_cycle) return true;
    }
    return false;
}

void log_failed_validation(const ServerResponse& answer, const std::vector<Score>& frontier) {
    const Score expected{answer.validation_expected_gate, answer.validation_expected_delay,
                         answer.validation_expected_cycle};
    log("Schematic on level " + answer.validation_level + " failed validation");
    log(score_text(expected) + " not found in server records " + frontier_text(frontier));
}

// A name the server sends becomes a folder only as it is: one the confinement would change is refused.
std::optional<SanitizedFolder> confined_name(const std::string& name) {
    SanitizedFolder folder = as_sanitized_folder_name(name, false);
    // Emptiness is tested on its own because an empty name could equal its empty folder value and
    // pass the comparison.
    if (folder.value.empty() || folder.value != name) return std::nullopt;
    return folder;
}

// Architecture levels share one folder, so their open schematic is kept in loaded_architecture
// rather than in the level's record. A level without a record gives an empty string, which matches
// no upload, since confined_name has refused empty names by then.
std::string current_schematic_name() {
    auto level = campaign.levels.find(loaded_level);
    if (level != campaign.levels.end() && level->second.kind == LevelKind::architecture) return loaded_architecture;
    auto progress = level_progress.find(loaded_level);
    return progress == level_progress.end() ? std::string() : progress->second.selected_schematic;
}

// Turns "schematics/preview_foundry/12/Adder/circuit.data" below the save folder into "12/Adder".
// Paths outside the foundry preview are skipped. The length test also keeps the unsigned
// subtraction from wrapping on a path too short to hold both the prefix and the file name.
std::vector<std::string> preview_component_names(const std::vector<std::string>& stored_paths) {
    const std::string prefix = global_save_base_path + "/schematics/" + std::string(PREVIEW_FOUNDRY) + "/";
    std::vector<std::string> names;
    for (const std::string& path : stored_paths) {
        if (!path.starts_with(prefix) || path.size() < prefix.size() + CIRCUIT_FILE_SUFFIX) continue;
        names.push_back(path.substr(prefix.size(), path.size() - prefix.size() - CIRCUIT_FILE_SUFFIX));
    }
    return names;
}

}  // namespace

std::string validation_error_text(uint8_t code) {
    for (const ValidationErrorLine& line : VALIDATION_ERROR_LINES) {
        if (line.code == code) return line.text;
    }
    return {};
}

void apply_level_sync(const ServerResponse& answer) {
    if (!answer.success) return;
    // Marking comes first and the loop below clears the listed levels again; in the opposite order
    // every level would end up marked.
    for (auto& [id, progress] : level_progress) progress.needs_sync = true;
    for (const LevelFrontier& level : answer.level_frontiers) {
        auto progress = level_progress.find(level.level_id);
        // find is used rather than the index operator, so a level that has no local record is
        // passed over and gets no new entry.
        if (progress == level_progress.end()) continue;
        progress->second.needs_sync = false;
        store_frontier(progress->second, level.frontier);
    }
    save_level_data();
}

void apply_validation(const ServerResponse& answer) {
    // Runs ahead of the success test, so delete_proof sees failed answers as well.
    delete_proof(answer);
    if (!answer.success) {
        log("Got no proper validation response from server");
        return;
    }
    const std::string error_line = validation_error_text(answer.validation_error_code);
    if (!error_line.empty()) log(error_line);
    if (is_unjudged(answer)) return;
    // Checked first: an entry made for a level the campaign lacks would be saved into the level records.
    auto level = campaign.levels.find(answer.validation_level);
    if (level == campaign.levels.end()) {
        log("Got a validation answer for the unknown level " + answer.validation_level);
        return;
    }
    // Cleaned here as well as in store_frontier, because the costs and the expected score below
    // are read from this copy and have to agree with what is stored.
    std::vector<Score> frontier = answer.validation_frontier;
    clean_frontier(frontier);
    store_frontier(level_progress[answer.validation_level], frontier);
    for (ComponentKind kind : level->second.unlocks_components) import_costs(kind, costs_of(frontier));
    save_level_data();
    if (!is_scored_level(level->second)) return;
    if (!holds_expected_score(answer, frontier, level->second)) log_failed_validation(answer, frontier);
}

void apply_upload_answer(ModelContext& model_ctx, const ServerResponse& answer) {
    if (!answer.success) return;
    const std::optional<SanitizedFolder> name = confined_name(answer.upload_schematic_name);
    if (!name) {
        log("Failed to mark the uploaded schematic: its name leaves the schematic folder");
        return;
    }
    const std::optional<std::string> category_folder = hub_category_folder(answer.upload_schematic_type);
    if (!category_folder) {
        log("Failed to mark the uploaded schematic: it has no folder of its category");
        return;
    }
    const std::string file = *category_folder + "/" + name->value + "/circuit.data";
    // The context is updated before the file is read, so the board gets its hub id even when the
    // file turns out to be broken.
    if (answer.upload_schematic_name == current_schematic_name()) {
        model_ctx.hub_id = answer.upload_hub_id;
        model_ctx.uploaded_description = answer.upload_description;
    }
    auto [broken, state] = get_schematic_safe(file, false);
    if (broken) return;
    state.hub_id = answer.upload_hub_id;
    state.hub_description = answer.upload_description;
    state.sync_state = ss_uploaded;
    state.reserved_bytes.clear();
    replace_file_bytes(file, state_to_binary(state));
}

std::optional<HubDownload> unpack_download(const ServerResponse& answer) {
    if (!answer.success) return std::nullopt;
    const std::optional<SanitizedFolder> name = confined_name(answer.download_name);
    if (!name) {
        log("Failed to open the hub download: its name leaves the schematic folder");
        return std::nullopt;
    }
    const std::string hub_id = std::to_string(answer.download_hub_id);
    const SanitizedFolder main_folder = SanitizedFolder{hub_id} / *name;
    std::string preview_level(PREVIEW_ARCHITECTURE);
    // With hub id 12 and the name Adder, an architecture's components go below
    // "preview_foundry/12/Adder". A component package has its main schematic in that very folder,
    // so its other components go one level up, below "preview_foundry/12". Types other than
    // hc_comp take the architecture preview, while is_architecture is set for hc_arch alone.
    std::string component_folder = std::string(PREVIEW_FOUNDRY) + "/" + main_folder.value;
    if (answer.download_schematic_type == hc_comp) {
        preview_level = PREVIEW_FOUNDRY;
        component_folder = std::string(PREVIEW_FOUNDRY) + "/" + hub_id;
    }
    const PkDeserResult unpacked = deserialize_package(answer.download_package, main_folder.value,
                                                       global_save_base_path, preview_level, component_folder, true);
    if (unpacked.kind != PkDeser_Success) {
        log("Failed to open the hub download: " + to_text(unpacked.kind));
        return std::nullopt;
    }
    return HubDownload{main_folder, preview_component_names(unpacked.data.stored_paths),
                       answer.download_schematic_type == hc_arch};
}

}  // namespace korvella
