/*
 * Fills one record for the selected path, branching on whether the folder is a schematic. A plain
 * folder needs only its time and a recursive count; a schematic has its circuit file read first,
 * since the later steps need its state. In the foundry the custom id from that state then drives a
 * search through two folder trees, which reads the circuit file of each schematic found there, so
 * the cost grows with the number of saved schematics.
 */
#include "presenter/flows/schematics/schematic_info.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/board/schematics.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/store/display_format.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/flows/schematics/schematic_paths.hpp"

namespace korvella {

namespace {

// A schematic folder counts as one and is not entered. A folder with the schematics A and B and a
// plain folder that holds C gives 3.
int64_t count_schematics_below(const std::string& folder) {
    int64_t count = 0;
    for (const std::string& name : list_real_sub_folders(folder)) {
        const std::string sub = folder + "/" + name;
        count += is_schematic_folder(sub) ? 1 : count_schematics_below(sub);
    }
    return count;
}

// The folder names of the schematics below folder that place custom_id directly.
void collect_dependants(const std::string& folder, int64_t custom_id, std::vector<std::string>& result) {
    for (const std::string& name : list_real_sub_folders(folder)) {
        const std::string entry = folder + "/" + name;
        // The recursion appends to the same list, so the matches from a plain folder stand where
        // that folder came in the listing.
        if (!is_schematic_folder(entry)) {
            collect_dependants(entry, custom_id, result);
            continue;
        }
        // A damaged user is set aside by the read; the ones after it are still found.
        auto [failed, state] = get_schematic_safe(entry + "/" + SCHEMATIC_FILE, false);
        if (failed) continue;
        if (std::find(state.dependencies.begin(), state.dependencies.end(), custom_id) != state.dependencies.end()) {
            // Only the folder name is kept, without its path, so two users with the same name in
            // different folders give two equal entries.
            result.push_back(name);
        }
    }
}

std::string language() { return get_progress_string(setting_language); }

SchematicInfo plain_folder_info(const std::string& folder) {
    // The time also serves as the test for existence: a folder that is gone has none, and the
    // count is skipped.
    const std::optional<int64_t> changed = modification_time(folder);
    if (!changed) return {};
    return {.last_edit = time_ago(*changed, language()),
            .schematic_count = std::to_string(count_schematics_below(folder))};
}

SchematicInfo read_schematic_info(const std::string& file) {
    auto [failed, state] = get_schematic_safe(file, false);
    // After a failed read no time is asked for, so the single test below covers both a damaged
    // file and one that has vanished.
    const std::optional<int64_t> changed = failed ? std::nullopt : modification_time(file);
    if (!changed) return {};
    KV_CHECK(state.custom_id != 0, "every schematic that was read has a custom id");
    SchematicInfo info{.last_edit = time_ago(*changed, language()),
                       .custom_id = state.custom_id,
                       .description = state.description,
                       .visible_in_menu = state.menu_visible};
    // For a level without scores, gate and delay keep the default values of the record.
    if (is_score_available(loaded_level)) {
        info.gate = get_gate_string(state.gate);
        info.delay = get_delay_string(state.delay);
    }
    if (is_foundry_loaded()) {
        const std::string schematics = global_save_base_path + "/schematics";
        collect_dependants(schematics + "/architecture", state.custom_id, info.used_in_architectures);
        collect_dependants(schematics + "/foundry", state.custom_id, info.used_in_components);
    }
    return info;
}

}  // namespace

SchematicInfo get_schematic_info(const SanitizedFolder& path) {
    const std::string full = to_absolute_path(get_schematic_save_root() / path);
    if (!is_schematic_folder(full)) return plain_folder_info(full);
    return read_schematic_info(full + "/" + SCHEMATIC_FILE);
}

}  // namespace korvella
