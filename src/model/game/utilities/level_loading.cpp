#include "model/game/utilities/level_loading.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "model/board/board_files.hpp"
#include "model/board/board_state.hpp"
#include "model/board/budget.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/schematics.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/game/utilities/level_records.hpp"
#include "model/game/utilities/level_ui_reset.hpp"
#include "model/game/utilities/load_morph.hpp"
#include "model/game/utilities/reset_data_files.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "model/game/utilities/schematic_switch.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/file_ops.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/save.hpp"
#include "model/store/saver.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr const char* PREVIEW_SCHEMATIC_FOLDER = "sandbox/";

// The board takes the level's size on every way out of a load, a failed one included.
struct LevelSizeOnExit {
    ModelContext& model_ctx;
    int16_t size = 0;
    LevelSizeOnExit(ModelContext& ctx, int16_t level_size) : model_ctx(ctx), size(level_size) {}
    LevelSizeOnExit(const LevelSizeOnExit&) = delete;
    LevelSizeOnExit& operator=(const LevelSizeOnExit&) = delete;
    ~LevelSizeOnExit() { model_ctx.schematic.level_size = size; }
};

std::string selected_folder(const Level& level) {
    return as_sanitized_folder_name(level_progress.at(level.level_id).selected_schematic, false).value;
}

bool is_listed(const std::vector<std::string>& folders, const std::string& name) {
    return std::find(folders.begin(), folders.end(), name) != folders.end();
}

void ensure_progress(const Level& level) {
    if (level_progress.contains(level.level_id)) return;
    level_progress[level.level_id] = new_level_progress(level);
    save_level_data();
}

void remember_level(const std::string& level_id) {
    if (is_listed(UNREMEMBERED_LEVELS, level_id)) return;
    set_progress_string(setting_current_level, level_id);
}

// An existing "spec.isa" is the player's and stays.
void write_default_spec(const Level& level) {
    const std::string path = global_save_arch_path + SPEC_FILE_NAME;
    if (level.default_isa_spec.empty() || fs::exists(path)) return;
    make_folders(global_save_arch_path);
    create_spec_file(path, level.default_isa_spec);
}

void set_save_paths(const Level& level, const std::string& selected) {
    if (level.kind == LevelKind::architecture) loaded_architecture = selected;
    LevelSavePaths paths = level_save_paths(global_save_base_path, level, selected);
    global_save_level_path = std::move(paths.level_path);
    global_save_arch_path = std::move(paths.arch_path);
    global_save_schematic_path = std::move(paths.schematic_path);
}

// Everything but the circuit, in the order the steps of a load run; answers the level's schematics. Those the
// listing set aside as damaged are added to set_aside.
std::vector<std::string> open_level(ModelContext& model_ctx, const Level& level,
                                    std::vector<SetAsideSchematic>& set_aside) {
    clear_on_new_scheamtic_load(model_ctx);
    if (loaded_level == to_text(bl_foundry)) update_custom_used_components();
    loaded_level = level.level_id;
    reset_ui();
    ensure_progress(level);
    const std::string selected = selected_folder(level);
    set_save_paths(level, selected);
    std::vector<std::string> folders =
        architecture_get_all(as_sanitized_folder_name(global_save_base_path, true).value, level,
                             level.level_id == to_text(bl_sandbox), is_complete(to_text(bl_binary_programming)),
                             &set_aside);
    remember_level(level.level_id);
    // A selection that is no schematic (none yet, or one gone) gets no folders: they would show up as stray
    // folders in the schematic browser. The load picks a listed schematic and opens the level again.
    if (!is_listed(folders, selected)) return folders;
    make_folders(global_save_schematic_path);
    write_default_spec(level);
    return folders;
}

void select_schematic(const Level& level, const std::string& name) {
    if (level.kind == LevelKind::architecture) loaded_architecture = name;
    level_progress.at(level.level_id).selected_schematic = name;
}

void set_cycle_speed(uint64_t cycle_speed) {
    set_command_setting(ctl_cycle_speed_ms, static_cast<int64_t>(cycle_speed));
}

// A damaged file is set aside and its newest readable backup loaded in its place; either way the player is
// told, naming the kept file. A file that cannot be set aside is never saved over. Returns the cycle speed.
uint64_t recover_damaged_circuit(ModelContext& model_ctx, const Level& level, const Budget& budget,
                                 const std::string& path, uint64_t cycle_speed) {
    const std::optional<std::string> aside = set_aside_damaged(path);
    if (!aside) model_ctx.no_save = true;
    const std::string kept = aside.value_or(path);
    const auto backup = find_readable_backup(path);
    if (!backup) {
        model_ctx.load_notice = translate(TEXT_CIRCUIT_DAMAGED, {{"kept", kept}});
        return cycle_speed;
    }
    log("Loading the backup " + backup->first + " in place of " + path);
    model_ctx.load_notice = translate(TEXT_CIRCUIT_DAMAGED_BACKUP_LOADED, {{"backup", backup->first}, {"kept", kept}});
    return load_schematic(model_ctx, level.size, backup->second, level.kind, budget);
}

void load_read_only_circuit(ModelContext& model_ctx, const Level& level) {
    const ByteString bytes = file_get_bytes(campaign_name + "/" + level.level_id + "/" + CIRCUIT_FILE, "");
    set_cycle_speed(load_schematic(model_ctx, level.size, bytes, level.kind, std::nullopt));
}

}  // namespace

void publish_save_paths(const Level& level, const std::string& selected) {
    set_save_paths(level, selected);
    make_folders(global_save_schematic_path);
}

void load_saved_circuit(ModelContext& model_ctx, const Level& level, const std::string& selected) {
    const std::string path = to_absolute_path(as_sanitized_folder_name(global_save_level_path, true) /
                                              SanitizedFolder{selected} / default_path<CircuitPath>());
    const ByteString bytes = read_whole_file(path);
    const Budget budget = get_budget(level.level_id, get_completed_levels(), campaign.levels, dev_mode, is_campaign,
                                     get_progress_bool(setting_verilog_mode));
    SchematicReadStatus status = srs_whole;
    uint64_t cycle_speed = load_schematic(model_ctx, level.size, bytes, level.kind, budget, status);
    model_ctx.no_save = status == srs_newer_version;
    model_ctx.load_notice.clear();
    if (status == srs_damaged) {
        cycle_speed = recover_damaged_circuit(model_ctx, level, budget, path, cycle_speed);
    } else {
        is_usable_read(status, path);
    }
    clone_buffer_reset_data_files(model_ctx);
    apply_load_morph(model_ctx.schematic, loaded_level, true);
    set_cycle_speed(cycle_speed);
}

LevelSavePaths level_save_paths(const std::string& base_path, const Level& level, const std::string& selected) {
    LevelSavePaths paths{};
    if (level.kind == LevelKind::architecture) {
        paths.level_path = base_path + "/schematics/architecture/";
        paths.arch_path = paths.level_path + selected + "/";
        paths.schematic_path = paths.arch_path + level.level_id + "/";
        return paths;
    }
    paths.level_path = base_path + "/schematics/" + level.level_id + "/";
    paths.arch_path = paths.level_path + selected + "/";
    paths.schematic_path = paths.arch_path;
    if (level.kind == LevelKind::preview_architecture) paths.schematic_path += PREVIEW_SCHEMATIC_FOLDER;
    return paths;
}

LevelProgress new_level_progress(const Level& level) {
    LevelProgress progress{};
    progress.selected_schematic = DEFAULT_SCHEMATIC;
    if (level.kind == LevelKind::architecture) {
        progress.selected_schematic =
            level.default_architecture.empty() ? loaded_architecture : level.default_architecture;
    }
    if (level.no_score) {
        progress.best_gate = 0;
        progress.best_delay = 0;
        progress.best_cycle = 0;
    }
    return progress;
}

void load_level(ModelContext& model_ctx, const std::string& level_id) {
    wait_for_saves();  // the level's files, and the custom components it loads, as last saved
    auto found = campaign.levels.find(level_id);
    if (found == campaign.levels.end()) {
        log("Level '" + level_id + "' not found");
        return;
    }
    const Level level = found->second;
    LevelSizeOnExit size_on_exit{model_ctx, level.size};
    std::vector<SetAsideSchematic> set_aside{};
    std::vector<std::string> folders = open_level(model_ctx, level, set_aside);
    if (immutable_loaded()) {
        load_read_only_circuit(model_ctx, level);
        return;
    }
    const std::string wanted = selected_folder(level);
    // A selection gone from the listing: the first listed schematic, and the load once more from the start.
    if (!is_listed(folders, selected_folder(level))) {
        select_schematic(level, folders.front());
        folders = open_level(model_ctx, level, set_aside);
    }
    if (!is_listed(folders, selected_folder(level))) {
        select_schematic(level, folders.front());
        publish_save_paths(level, selected_folder(level));
    }
    load_saved_circuit(model_ctx, level, selected_folder(level));
    // The player's schematic was set aside by the listing and another one opened: say so, or the swap is silent.
    for (const SetAsideSchematic& aside : set_aside) {
        if (aside.name != wanted || !model_ctx.load_notice.empty()) continue;
        model_ctx.load_notice = translate(TEXT_SELECTED_CIRCUIT_DAMAGED,
                                          {{"name", wanted}, {"opened", selected_folder(level)}, {"kept", aside.kept}});
    }
}

}  // namespace korvella
