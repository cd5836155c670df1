/*
 * Carries out maintenance over the whole save and wraps it in functions that return a text to
 * show. The migration compares a stored version, walks the save folders with recursive_update and
 * applies update_function to each schematic it can read. The custom prototypes must be loaded
 * before it runs, since a component whose prototype is not found is removed. Completing all levels
 * changes the records in memory and then saves them once. The save update and the reset request
 * turn a FileError into text; other exceptions pass through.
 */
#include "presenter/flows/player/save_maintenance.hpp"

#include <vector>

#include "model/board/board_files.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/schematics.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/game/initialize.hpp"
#include "model/game/utilities/level_records.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

namespace {

void update_schematic_file(const std::string& file, const SchematicUpdate& update) {
    auto [broken, state] = get_schematic_safe(file, false);
    if (broken) return;
    // An unchanged schematic is not written, so its file stays byte for byte the same.
    if (!update(state.schematic)) return;
    // Encoded whole before anything is written: a failure leaves the player's file as it was.
    replace_file_bytes(file, state_to_binary(state));
}

}  // namespace

void save_all_design_changes() {
    if (get_progress_int(setting_last_save_update) == DESIGN_CHANGES_VERSION) return;
    if (get_progress_int(setting_last_save_update) < DESIGN_CHANGES_VERSION) {
        recursive_update(global_save_base_path, update_function);
    }
    // Reached only when the whole walk succeeded. Running it again after a failure is harmless:
    // schematics already handled report no change and are not rewritten.
    set_progress_int(setting_last_save_update, DESIGN_CHANGES_VERSION);
}

void recursive_update(const std::string& folder, const SchematicUpdate& update) {
    // Plain folders only, in byte order, so every run walks alike.
    for (const std::string& name : list_plain_folders(folder)) {
        const std::string subfolder = folder + "/" + name;
        const std::string file = subfolder + "/" + CUSTOM_SCHEMATIC_FILE;
        // The circuit file marks the end of a branch; only folders without one are searched
        // further.
        if (is_file_at(file)) {
            update_schematic_file(file, update);
        } else {
            recursive_update(subfolder, update);
        }
    }
}

bool update_function(Schematic& schematic) {
    // Both conditions are needed, as custom_id is only looked up for custom components. The number
    // of erased components then tells whether the file has to be written.
    const size_t removed = std::erase_if(schematic.components, [](const Component& component) {
        return component.kind == com_custom && notin_custom_prototypes(component.custom_id);
    });
    return removed > 0;
}

void factory_reset() {
    // With an empty base the path would begin with "/" and point at the root of the file system.
    if (global_save_base_path.empty())
        throw FileError("Failed to write the reset marker: the save folder is not known");
    write_file_atomically(global_save_base_path + "/" + FACTORY_RESET_MARKER, "");
}

void cheat_complete_all_levels() {
    for (const auto& [level_id, level] : campaign.levels) {
        auto progress = level_progress.find(level_id);
        // Completed levels keep their record untouched. Any other entry is replaced whole below,
        // so its remaining fields go back to their defaults.
        if (progress != level_progress.end() && progress->second.completed) continue;
        level_progress[level_id] = LevelProgress{.completed = true};
    }
    save_level_data();
}

std::string run_save_update_command() {
    try {
        save_all_design_changes();
        return SAVE_UPDATE_DONE;
    } catch (const FileError& error) {
        return std::string("Failed to save the design changes: ") + error.what();
    }
}

std::string run_complete_all_levels_command(const ModelContext& model_ctx, PresenterContext& presenter_ctx,
                                            ComponentMenuReload reload_component_menu) {
    cheat_complete_all_levels();
    // Has to follow the completion above, because the rebuilt menu is meant to show what the
    // completed levels unlock.
    reload_component_menu(model_ctx, presenter_ctx, true);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
    return COMPLETE_ALL_DONE;
}

std::string request_factory_reset() {
    try {
        factory_reset();
        // The empty text stands for success, so the failure text must never be empty.
        return "";
    } catch (const FileError& error) {
        return translate(TEXT_FACTORY_RESET_FAILED, {{"reason", error.what()}});
    }
}

}  // namespace korvella
