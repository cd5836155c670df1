/*
 * Brings the model up in one fixed sequence and works mostly through globals: the settings,
 * level_progress, campaign and global_save_base_path are filled by early steps and read by later
 * ones. game_initialize holds that order, and run_step turns file failures into a
 * GameStartupError. Moving a step can break another without any compile error: the earned costs,
 * for example, need both the level records and the campaign. The worker and network threads start
 * only after the last step that can stop start-up through run_step.
 */
#include "model/game/initialize.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "model/board/custom_load_order.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/scores.hpp"
#include "model/campaigns/campaign_loading.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/language_switch.hpp"
#include "model/game/utilities/level_records.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "model/networking/client.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/language_files.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/text_files.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr const char* OLD_DEFAULT_FOLDER = "old_Default";
constexpr const char* OLD_COMPONENTS_FOLDER = "old_components";

std::string schematics_folder(const std::string& save_path) { return save_path + "/schematics"; }
std::string foundry_folder(const std::string& save_path) { return schematics_folder(save_path) + "/foundry"; }
std::string architecture_folder(const std::string& save_path) { return schematics_folder(save_path) + "/architecture"; }

// A failure of the file system ends start-up with one line: the step, the path and the reason.
template <typename Step>
void run_step(int number, const char* name, Step step) {
    // A failure in step 8 reads "Start-up stopped at step 8 (level records): " and then the cause.
    // Only the two exception types below get this prefix; the GameStartupError of
    // load_campaign_levels passes through as it is.
    const std::string where = "Start-up stopped at step " + std::to_string(number) + " (" + name + "): ";
    try {
        step();
    } catch (const fs::filesystem_error& error) {
        throw GameStartupError(where + error.path1().string() + ": " + error.code().message());
    } catch (const FileError& error) {
        throw GameStartupError(where + error.what());
    }
}

bool is_migrated_kind(LevelKind kind) {
    return kind == LevelKind::combinational || kind == LevelKind::sequential || kind == LevelKind::isa_test;
}

std::string adopted_language(const std::string& store_language) {
    // A translation at 89 percent gives an empty name, one at 90 is adopted.
    std::optional<LanguageCode> known = find_language(store_language);
    return known && known->percentage >= ADOPTED_LANGUAGE_PERCENT ? store_language : "";
}

// The campaign folder with "/" separators, against the working folder when relative.
std::string campaign_folder() {
    std::string folder = fs::absolute(campaign_name).lexically_normal().string();
    std::replace(folder.begin(), folder.end(), '\\', '/');
    // lexically_normal keeps a trailing separator, so it is cut here; the size test spares the
    // root "/".
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void load_campaign_levels(ModelContext& model_ctx) {
    campaign = load_campaign(model_ctx, campaign_folder());
    if (campaign.levels.empty()) throw GameStartupError(NO_LEVELS_TEXT);
}

void remove_preview_folders(const std::string& save_path) {
    // remove_all does nothing when the folder is not there, so no check is needed.
    fs::remove_all(schematics_folder(save_path) + "/preview_architecture");
    fs::remove_all(schematics_folder(save_path) + "/preview_foundry");
}

void make_schematic_folders(const std::string& save_path) {
    fs::create_directories(architecture_folder(save_path));
    fs::create_directories(foundry_folder(save_path));
}

void add_earned_costs() {
    for (const auto& [kind, cost] : earned_costs()) add_cost(kind, cost);
}

// Real folders only, in byte order; each one a level id.
std::vector<fs::path> plain_folders(const std::string& folder) {
    // directory_iterator promises no order; the set gives a stable one.
    std::set<fs::path> found{};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // symlink_status does not follow links, so a link to a folder is left out and the
        // migration never renames anything through it.
        if (entry.symlink_status().type() == fs::file_type::directory) found.insert(entry.path());
    }
    return {found.begin(), found.end()};
}

// The player's old circuit goes to "old_Default" and "Default" starts from the level's circuit. A level
// that already has both keeps its "Default" and the player's circuit in it.
void reset_level_folder(const fs::path& level_folder, const std::string& level_id) {
    const fs::path current = level_folder / DEFAULT_SCHEMATIC;
    const fs::path old = level_folder / OLD_DEFAULT_FOLDER;
    // Never renames onto an existing "old_Default", so an earlier copy survives. If "Default" is
    // missing, it is simply created below.
    if (fs::exists(current) && !fs::exists(old)) fs::rename(current, old);
    fs::create_directories(current);
    std::optional<std::string> start = read_text_file(campaign_name + "/" + level_id + "/" + CIRCUIT_FILE);
    const fs::path target = current / CIRCUIT_FILE;
    // The target can exist only when "Default" was kept above, and then the player's circuit must
    // not be overwritten. Without a start circuit the folder stays empty.
    if (start && !fs::exists(target)) create_spec_file(target.string(), *start);
}

}  // namespace

void apply_factory_reset(const std::string& save_path) {
    const std::string marker = save_path + "/" + FACTORY_RESET_MARKER;
    if (!fs::exists(marker)) return;
    fs::remove(save_path + "/" + SETTINGS_FILE_NAME);
    fs::remove(save_path + "/" + LEVEL_RECORDS_FILE);
    fs::remove_all(schematics_folder(save_path));
    // The marker goes last: if a removal above throws, it is still there and the next start-up
    // repeats the reset. Repeating is harmless, as removing a missing file is no error.
    fs::remove(marker);
}

void apply_first_launch_defaults(const std::string& save_path, const std::string& store_language) {
    fs::create_directories(schematics_folder(save_path));
    fs::create_directories(foundry_folder(save_path));
    fs::create_directories(architecture_folder(save_path));
    LevelProgress foundry{};
    foundry.selected_schematic = FOUNDRY_FIRST_SCHEMATIC;
    foundry.best_gate = 0;
    foundry.best_delay = 0;
    foundry.best_cycle = 0;
    level_progress[to_text(bl_foundry)] = foundry;
    set_progress_string(setting_language, adopted_language(store_language));
    // Tests the store's language, not the adopted one, so French players get these keys even when
    // the translation falls short of the threshold.
    if (store_language != "French") return;
    set_progress_int(setting_shortcut_pan_up, FRENCH_SHORTCUT_PAN_UP);
    set_progress_int(setting_shortcut_pan_left, FRENCH_SHORTCUT_PAN_LEFT);
    set_progress_int(setting_shortcut_console, FRENCH_SHORTCUT_CONSOLE);
}

void load_text_language(const std::string& translations_folder) {
    const std::string language = get_progress_string(setting_language);
    // Only a known language's name ever becomes a path.
    std::optional<std::string> path = language_file_path(language, translations_folder);
    if (!path || !fs::exists(*path)) {
        set_progress_string(setting_language, "");
        return;
    }
    load_language_file(*path);
}

std::vector<std::pair<ComponentKind, Cost>> earned_costs() {
    std::vector<std::pair<ComponentKind, Cost>> costs{};
    for (const auto& [level_id, level] : campaign.levels) {
        // Utility levels earn nothing, even when complete.
        if (std::ranges::find(UTILITY_LEVELS, level_id) != UTILITY_LEVELS.end() || !is_complete(level_id)) continue;
        const std::vector<Score>& scores = level_progress.at(level_id).scores;
        for (ComponentKind kind : level.unlocks_components) {
            // A level with 2 unlocked kinds and 3 scores gives 6 pairs: three for the first kind,
            // then three for the second.
            for (const Score& score : scores) costs.emplace_back(kind, Cost{score.gate, score.delay});
        }
    }
    return costs;
}

void migrate_old_save(const std::string& save_path) {
    const std::string old_progress = save_path + "/" + OLD_PROGRESS_FILE;
    if (!fs::exists(old_progress)) return;
    fs::rename(old_progress, save_path + "/" + MOVED_OLD_PROGRESS_FILE);
    // plain_folders throws if the schematics folder is missing; game_initialize creates it in step
    // 12, before this runs.
    for (const fs::path& folder : plain_folders(schematics_folder(save_path))) {
        const std::string level_id = folder.filename().string();
        auto level = campaign.levels.find(level_id);
        // Folders that match no campaign level, or a level of another kind, stay as they are. The
        // lookup needs the campaign loaded.
        if (level == campaign.levels.end() || !is_migrated_kind(level->second.kind)) continue;
        reset_level_folder(folder, level_id);
    }
    const std::string old_components = foundry_folder(save_path) + "/" + OLD_COMPONENTS_FOLDER;
    fs::create_directories(old_components);
    for (const std::string& name : OLD_COMPONENT_FOLDERS) fs::create_directories(old_components + "/" + name);
}

void game_initialize(ModelContext& model_ctx, const std::string& save_path, const std::string& store_language) {
    game_initialize(model_ctx, save_path, store_language, default_translations_folder());
}

void game_initialize(ModelContext& model_ctx, const std::string& save_path, const std::string& store_language,
                     const std::string& translations_folder) {
    set_command_setting(ctl_exit, 0);
    // The process's random generator seeds itself from the system's random source on first use.
    run_step(3, "factory reset", [&] { apply_factory_reset(save_path); });
    global_save_base_path = save_path;
    // Asked after the reset, which deletes the settings file and so makes this a first launch
    // again, and before load_progress, so nothing done while loading can change the answer.
    const bool first_launch = !fs::exists(save_path + "/" + SETTINGS_FILE_NAME);
    load_progress(store_language);
    // The numbers only label error messages; the order of the lines decides what runs when.
    if (first_launch) run_step(7, "first launch", [&] { apply_first_launch_defaults(save_path, store_language); });
    run_step(8, "level records", [] { load_level_data(); });
    run_step(9, "language", [&] { load_text_language(translations_folder); });
    run_step(10, "campaign", [&] { load_campaign_levels(model_ctx); });
    run_step(11, "preview folders", [&] { remove_preview_folders(save_path); });
    run_step(12, "schematic folders", [&] { make_schematic_folders(save_path); });
    add_earned_costs();
    // Needs the foundry folder, which step 12 creates if it is missing.
    run_step(14, "custom components", [&] { load_custom_prototypes(foundry_folder(save_path)); });
    run_step(15, "old save", [&] { migrate_old_save(save_path); });
    install_build_services(model_ctx);
    model_ctx.board_read = ready_first_build;
    // The steps above write the globals without a lock, so the threads start after them. The
    // services and board_read are also set before the worker starts.
    compile_thread_start();
    start_networking_thread(save_path + "/");
    update_custom_used_components();
}

}  // namespace korvella
