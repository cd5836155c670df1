#include "presenter/flows/schematics/schematic_moves.hpp"

#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "model/board/custom_prototype_list.hpp"
#include "model/board/placing.hpp"
#include "model/board/schematics.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/level_loading.hpp"
#include "model/game/utilities/level_records.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/unicode_text.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/levels/schematic_selection.hpp"
#include "presenter/flows/schematics/schematic_paths.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

// Another entry of the target folder bears the new name in some letter case.
bool is_name_taken(const std::string& old_absolute, const std::string& new_absolute) {
    if (to_lower_case(old_absolute) == to_lower_case(new_absolute)) return false;
    const SanitizedFolder target{new_absolute};
    return lower_case_entry_names(to_absolute_path(parent(target))).contains(to_lower_case(file_name(target)));
}

bool move_folder(const std::string& from, const std::string& to) {
    const std::error_code error = schematic_folder_ops.rename(from, to);
    if (!error) return true;
    if (error != std::errc::cross_device_link && error != std::errc::permission_denied) {
        log("Failed to move " + from + " to " + to + ": " + error.message());
        return false;
    }
    if (!copy_folder(from, to)) return false;
    // The copy is whole: the item is at its new place even when the old one cannot go.
    if (std::error_code removal = schematic_folder_ops.remove_tree(from)) {
        log("Failed to delete " + from + ": " + removal.message());
    }
    return true;
}

// The selection moves with the schematic or a folder above it; so do the save folders built from it.
void follow_selection(const SanitizedFolder& old_path, const SanitizedFolder& new_path) {
    auto recorded = level_progress.find(loaded_level);
    if (recorded == level_progress.end()) return;
    const std::string selected = recorded->second.selected_schematic;
    if (selected != old_path.value && !selected.starts_with(old_path.value + "/")) return;
    const std::string moved = new_path.value + selected.substr(old_path.value.size());
    recorded->second.selected_schematic = moved;
    try {
        publish_save_paths(get_loaded_level(), moved);
    } catch (const ModelError& error) {
        log(std::string("Failed to make the schematic's folders: ") + error.what());
    }
    set_progress_string(setting_loaded_architecture, moved);
    save_level_data();
}

// In the foundry a component's prototype is named by its folder below the foundry's.
void rename_custom_prototypes(const std::string& folder, const std::string& foundry) {
    if (!is_schematic_folder(folder)) {
        for (const std::string& name : list_real_sub_folders(folder))
            rename_custom_prototypes(folder + "/" + name, foundry);
        return;
    }
    auto [failed, state] = get_schematic_safe(folder + "/" + SCHEMATIC_FILE, true);
    // An id without a prototype would get an empty one.
    if (failed || !in_custom_prototypes(state.custom_id)) return;
    const std::string prefix = foundry + "/";
    Prototype prototype = get_custom_prototype(state.custom_id);
    prototype.name = {0, folder.starts_with(prefix) ? folder.substr(prefix.size()) : folder};
    prototype.custom_text = folder + "/";
    const std::string refused = custom_prototypes_set(state.custom_id, prototype);
    if (!refused.empty()) log("Failed to rename custom prototype " + folder + ": " + refused);
}

bool remove_folder_logged(const std::string& folder) {
    const std::error_code error = schematic_folder_ops.remove_tree(folder);
    if (!error) return true;
    log("Failed to delete " + folder + ": " + error.message());
    return false;
}

// A component that cannot be read keeps its instances, prototype and preview; its folder still goes.
void forget_custom_component(ModelContext& model_ctx, const std::string& file) {
    auto [failed, state] = get_schematic_safe(file, true);
    if (failed) return;
    std::vector<int64_t> placed{};
    const std::vector<Component>& components = model_ctx.schematic.components;
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].kind == com_custom && components[i].custom_id == state.custom_id) {
            placed.push_back(static_cast<int64_t>(i));
        }
    }
    for (int64_t index : placed) board_delete_component(model_ctx.schematic, index);
    custom_prototypes_del(state.custom_id);
    destroy_texture(get_captured_path(state.custom_id));
}

// Depth first; a folder whose content could not all go is not tried, so one failure is logged once.
bool delete_components_below(ModelContext& model_ctx, const std::string& folder) {
    bool emptied = true;
    if (is_schematic_folder(folder)) {
        forget_custom_component(model_ctx, folder + "/" + SCHEMATIC_FILE);
    } else {
        for (const std::string& name : list_real_sub_folders(folder)) {
            emptied = delete_components_below(model_ctx, folder + "/" + name) && emptied;
        }
    }
    return emptied && remove_folder_logged(folder);
}

}  // namespace

bool rename_schematic_or_dir(const SanitizedFolder& old_path, const SanitizedFolder& new_path) {
    if (old_path.value == new_path.value) return false;
    // The root never moves, and no folder moves into itself (a copy would never end).
    if (old_path.value.empty() || new_path.value.empty() || is_parent_or_above(old_path, new_path)) return false;
    const SanitizedFolder root = get_schematic_save_root();
    const std::string old_absolute = to_absolute_path(root / old_path);
    const std::string new_absolute = to_absolute_path(root / new_path);
    if (is_name_taken(old_absolute, new_absolute)) return false;
    if (!move_folder(old_absolute, new_absolute)) return false;
    follow_selection(old_path, new_path);
    if (is_foundry_loaded()) rename_custom_prototypes(new_absolute, to_absolute_path(root));
    return true;
}

bool delete_schematic_or_dir(ModelContext& model_ctx, const SanitizedFolder& path) {
    if (path.value.empty() || is_parent_or_above(get_current_schematic_name(), path)) return false;
    const std::string full = to_absolute_path(get_schematic_save_root() / path);
    if (is_foundry_loaded()) return delete_components_below(model_ctx, full);
    return remove_folder_logged(full);
}

}  // namespace korvella
