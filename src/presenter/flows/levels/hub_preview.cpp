/*
 * Opens circuits from the hub as previews and copies a previewed one into the player's own
 * folders. Opening registers the components under their preview names, then loads the preview
 * level. Saving picks a name free in the target folders, copies the files, registers the copied
 * components under HUB_SAVE_FOLDER and opens the copy in the sandbox or the foundry. It works from
 * the path get_selected_schematic gives, so the preview level must still be loaded.
 */
#include "presenter/flows/levels/hub_preview.hpp"

#include <algorithm>
#include <filesystem>

#include "model/board/board_files.hpp"
#include "model/board/custom_load_order.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/hub_requests.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace fs = std::filesystem;

namespace {

std::string schematics_folder() { return global_save_base_path + "/schematics/"; }

// Names the server or a package chose become folders only as they are.
bool is_confined_folder_name(const std::string& name) {
    const SanitizedFolder folder = as_sanitized_folder_name(name, false);
    // A name that sanitizing would alter is refused rather than corrected, and so is one that
    // comes out empty.
    return !folder.value.empty() && folder.value == name;
}

void load_preview_components(PresenterContext& presenter_ctx, const std::vector<std::string>& names) {
    const std::string root = schematics_folder() + "preview_foundry/";
    for (const std::string& name : names) {
        // A name that isn't confined doesn't reach the disk. One component failing to load doesn't
        // stop the others.
        const CustomLoadResult loaded =
            is_confined_folder_name(name) ? update_custom_prototype(root + name + "/", name) : CustomLoadResult{};
        if (loaded.ok) {
            presenter_ctx.dirty_snapshots.push_back(loaded.custom_id);
        } else {
            log("Failed to load custom prototype " + name);
        }
    }
}

// Every component below the folder, each after the ones it uses, under the saved copy's name.
void load_saved_components(PresenterContext& presenter_ctx, const std::string& folder, const std::string& name) {
    for (const CustomLoadEntry& entry : get_customs_topo_sorted(folder)) {
        // A copy saved as cpu with a component alu is registered as HUB_SAVE_FOLDER/cpu/alu.
        const std::string component_name = std::string(HUB_SAVE_FOLDER) + "/" + name + "/" + entry.name;
        const CustomLoadResult loaded = update_custom_prototype(folder + "/" + entry.name + "/", component_name);
        if (loaded.ok) {
            presenter_ctx.dirty_snapshots.push_back(entry.custom_id);
        } else {
            log("Failed to load custom prototype " + component_name);
        }
    }
}

// A missing source copies nothing; the destination is made all the same.
void copy_hub_folder(const std::string& from, const std::string& to) {
    fs::create_directories(to);
    if (!is_folder_at(from)) return;
    // Merges into the folder made above and replaces files of the same name. Errors are thrown as
    // filesystem_error and caught in save_hub_schematic.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// For pack/math/adder this gives adder. Without a slash rfind returns npos, and npos + 1 wraps to
// 0, so the whole path comes back.
std::string after_last_slash(const std::string& path) { return path.substr(path.rfind('/') + 1); }
// For pack/math/adder this gives math/adder; a path without a slash comes back whole here too.
std::string after_first_slash(const std::string& path) { return path.substr(path.find('/') + 1); }
// For pack/math/adder this gives pack/math/, with the slash, so it can be appended to a folder as
// it is.
std::string up_to_last_slash(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
// For pack/math/adder this gives pack/, and without a slash nothing.
std::string up_to_first_slash(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

void save_architecture_preview(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& path) {
    const std::optional<std::string> sandbox = hub_category_folder(hc_arch);
    if (!sandbox) {
        log("Failed to save the hub schematic: the campaign has no sandbox");
        return;
    }
    const std::string architectures = *sandbox + "/" + HUB_SAVE_FOLDER + "/";
    const std::string components = *hub_category_folder(hc_comp) + "/" + HUB_SAVE_FOLDER + "/";
    // The name has to be free in both folders, because the architecture and its components are
    // saved under the same one.
    const std::optional<std::string> name = free_hub_save_name(after_last_slash(path), {architectures, components});
    if (!name) {
        log("Failed to save the hub schematic: every name for " + after_last_slash(path) + " is taken");
        return;
    }
    copy_hub_folder(schematics_folder() + "preview_architecture/" + path, architectures + *name);
    // For pack/cpu the architecture comes from preview_architecture/pack/cpu and its components
    // from preview_foundry/pack/.
    const std::string preview_components = schematics_folder() + "preview_foundry/" + up_to_last_slash(path);
    // copy_hub_folder makes the destination even without a source, so this test keeps an
    // architecture without components from leaving an empty folder.
    if (is_folder_at(preview_components)) {
        copy_hub_folder(preview_components, components + *name);
        // Done before the sandbox opens, so that the components are known under their saved names
        // when the circuit loads.
        load_saved_components(presenter_ctx, components + *name, *name);
    }
    load_level_frontend(model_ctx, presenter_ctx, bl_sandbox,
                        as_sanitized_folder_name(std::string(HUB_SAVE_FOLDER) + "/" + *name, false), false);
}

void save_component_preview(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& path) {
    const std::string components = *hub_category_folder(hc_comp) + "/" + HUB_SAVE_FOLDER + "/";
    const std::optional<std::string> name = free_hub_save_name(after_last_slash(path), {components});
    if (!name) {
        log("Failed to save the hub schematic: every name for " + after_last_slash(path) + " is taken");
        return;
    }
    // The whole top folder is copied, so the components beside the opened one come along. For
    // pack/math/adder saved as adder, pack/ is copied and HUB_SAVE_FOLDER/adder/math/adder is
    // opened.
    copy_hub_folder(schematics_folder() + "preview_foundry/" + up_to_first_slash(path), components + *name);
    load_saved_components(presenter_ctx, components + *name, *name);
    const std::string opened = std::string(HUB_SAVE_FOLDER) + "/" + *name + "/" + after_first_slash(path);
    load_level_frontend(model_ctx, presenter_ctx, bl_foundry, as_sanitized_folder_name(opened, false), false);
}

}  // namespace

void load_hub_schematic(ModelContext& model_ctx, PresenterContext& presenter_ctx, const SanitizedFolder& main_folder,
                        const std::vector<std::string>& component_names, bool is_architecture) {
    model_ctx.is_logic_gate_racer = false;
    // Loaded before the level, so that the previewed circuit finds its prototypes.
    load_preview_components(presenter_ctx, component_names);
    clear_level_return_stack();
    // The racer flag, the return stack and this flag change before the load, and stay changed if
    // it fails.
    is_campaign = false;
    const LevelName level = is_architecture ? bl_preview_architecture : bl_preview_foundry;
    if (!load_level_frontend(model_ctx, presenter_ctx, level, main_folder, false)) {
        log("Failed to open the hub preview: the campaign has no level " + std::string(to_text(level)));
    }
}

void save_hub_schematic(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    const bool is_architecture = is_level(bl_preview_architecture, loaded_level);
    if (!is_architecture && !is_level(bl_preview_foundry, loaded_level)) return;
    // Read before the saving starts, as the load at the end of either save replaces the level this
    // path depends on.
    const std::string path = get_selected_schematic().value;
    // A failed copy ends in a log line with the preview still open, because opening the saved copy
    // is the last step.
    try {
        if (is_architecture) {
            save_architecture_preview(model_ctx, presenter_ctx, path);
        } else {
            save_component_preview(model_ctx, presenter_ctx, path);
        }
    } catch (const fs::filesystem_error& error) {
        log(std::string("Failed to save the hub schematic: ") + error.what());
    }
}

SanitizedFolder get_selected_schematic() {
    const Level& level = campaign.levels.at(loaded_level);
    const std::vector<std::string> folders =
        architecture_get_all(as_sanitized_folder_name(global_save_base_path, true).value, level,
                             is_level(bl_sandbox, loaded_level), is_complete(to_text(bl_binary_programming)));
    LevelProgress& progress = level_progress[loaded_level];
    const SanitizedFolder selection = as_sanitized_folder_name(progress.selected_schematic, false);
    // With no folders there is nothing to fall back on, so the stored selection stands.
    if (folders.empty() || std::ranges::find(folders, selection.value) != folders.end()) return selection;
    // The fallback is stored in the level's progress, so later calls settle on the same folder.
    progress.selected_schematic = folders.front();
    return as_sanitized_folder_name(folders.front(), false);
}

// Folders must end in a slash, as the name is appended directly. If cpu is taken in one of them,
// cpu 2 is tried next, then cpu 3, up to FREE_NAME_ATTEMPTS.
std::optional<std::string> free_hub_save_name(const std::string& name, const std::vector<std::string>& folders) {
    auto is_taken = [&](const std::string& candidate) {
        return std::ranges::any_of(folders, [&](const std::string& folder) {
            std::error_code error;
            // With an error code exists doesn't throw; on an error it returns false, and the name
            // counts as free in that folder.
            return fs::exists(folder + candidate, error);
        });
    };
    if (!is_taken(name)) return name;
    for (int n = 2; n <= FREE_NAME_ATTEMPTS; ++n) {
        const std::string candidate = name + " " + std::to_string(n);
        if (!is_taken(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace korvella
