/*
 * Switches the board to another schematic of the loaded level and tells which one is selected.
 * set_selected_schematic clears the old state, makes the folder, seeds it from the template,
 * publishes the save paths and loads the circuit, in that order, because each step prepares what
 * the next one uses. The choice is recorded last, so an exception on the way leaves the earlier
 * record standing. get_current_schematic_name only reads the selection back from the global state.
 */
#include "presenter/flows/levels/schematic_selection.hpp"

#include <string>
#include <string_view>

#include "model/board/board_files.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/game/utilities/level_loading.hpp"
#include "model/game/utilities/level_records.hpp"
#include "model/game/utilities/schematic_switch.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/file_ops.hpp"
#include "model/store/progress_store.hpp"

namespace korvella {

namespace {

constexpr std::string_view BLANKS = " \t\r\n\f\v";

std::string_view trim_blanks(std::string_view text) {
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    // Both ends are inclusive, hence the + 1: in "  ab " the first kept index is 2 and the last is
    // 3, which gives length 2.
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool uses_template(LevelKind kind) {
    return kind != LevelKind::architecture && kind != LevelKind::preview_architecture;
}

// Written whole under a temporary name and moved into place without replacing: a file the player has stays.
void copy_template_once(const Level& level, const std::string& circuit_file) {
    const std::string template_file = campaign_name + "/" + level.level_id + "/" + default_path<CircuitPath>().value;
    // A level without a template file is not an error; its new schematic simply starts with no
    // circuit file.
    if (is_file_at(circuit_file) || !is_file_at(template_file)) return;
    const ByteString bytes = file_get_bytes(template_file, "");
    create_spec_file(circuit_file, std::string(bytes.begin(), bytes.end()));
}

// In the settings and the level's record; "levels.txt" is rewritten so the choice outlives the run.
void record_selection(const std::string& level_id, const std::string& name) {
    set_progress_string(setting_loaded_architecture, name);
    // Indexing creates the record when the level has no progress yet.
    level_progress[level_id].selected_schematic = name;
    save_level_data();
}

}  // namespace

bool set_selected_schematic(ModelContext& model_ctx, const SanitizedFolder& schematic) {
    // A loaded level the campaign does not know makes at() throw here, before anything has
    // changed.
    const Level level = campaign.levels.at(loaded_level);
    const std::string& name = schematic.value;
    const SanitizedFolder folder = as_sanitized_folder_name(global_save_level_path, true) / schematic;
    const std::string circuit_file = to_absolute_path(folder / default_path<CircuitPath>());
    auto recorded = level_progress.find(loaded_level);
    // The file check matters: when the selected schematic's circuit file has gone missing, the
    // full path below runs again and can seed it anew.
    if (recorded != level_progress.end() && recorded->second.selected_schematic == name && is_file_at(circuit_file)) {
        return false;
    }
    clear_on_new_scheamtic_load(model_ctx);
    make_folders(to_absolute_path(folder));
    // Has to come before load_saved_circuit, which would otherwise find no circuit in a new
    // folder.
    if (uses_template(level.kind)) copy_template_once(level, circuit_file);
    publish_save_paths(level, name);
    load_saved_circuit(model_ctx, level, name);
    record_selection(level.level_id, name);
    return true;
}

SanitizedFolder get_current_schematic_name() {
    if (get_loaded_level().kind == LevelKind::architecture) {
        return as_sanitized_folder_name(trim_blanks(loaded_architecture), false);
    }
    auto recorded = level_progress.find(loaded_level);
    // A level without a record has no selection, which is reported as an empty folder name.
    if (recorded == level_progress.end()) return {};
    return as_sanitized_folder_name(trim_blanks(recorded->second.selected_schematic), false);
}

}  // namespace korvella
