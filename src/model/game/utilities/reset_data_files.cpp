/*
 * One pass over the board's components picks a copy routine by where each memory's initial
 * contents come from; the level's default program is handled once, before that pass. Every routine
 * looks for its source in the level's campaign folder and ends in write_missing_file. All paths
 * are built from the globals for the campaign, the loaded level and the save folders, so these
 * must be set before the call.
 */
#include "model/game/utilities/reset_data_files.hpp"

#include <filesystem>
#include <optional>

#include "model/board/board_files.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/file_ops.hpp"
#include "model/store/localized_files.hpp"
#include "model/store/sanitized_path.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

// Programs keep their translated texts bare: they are program text, not level-file values.
constexpr bool BARE_TEXTS = false;

// Written whole under a temporary name and renamed into place, never over a file that is there.
void write_missing_file(const std::string& path, const std::string& content) {
    if (fs::exists(path)) return;
    make_folders(fs::path(path).parent_path().string());
    create_spec_file(path, content);
}

void copy_default_program(const std::string& level_folder) {
    std::optional<std::string> text = read_localized_file(level_folder, DEFAULT_PROGRAM_NAME, BARE_TEXTS);
    if (!text) return;
    const SanitizedFolder schematic_folder = as_sanitized_folder_name(global_save_schematic_path, true);
    write_missing_file(to_absolute_path(schematic_folder / default_path<AsmRelativePath>()), *text);
}

void copy_selected_program(const std::string& level_folder, const Component& component) {
    // Programs are chosen per level: the key is campaign and level joined by a slash, the same
    // string run control stores under. No entry, or an empty value, means there is nothing to
    // copy.
    auto selected = component.selected_programs.find(level_folder);
    if (selected == component.selected_programs.end() || selected->second.value.empty()) return;
    // The sanitized name serves both the read and the write, so the text stored in the component
    // never enters a path as it stands.
    const AsmRelativePath program = sanitize<AsmRelativePath>(selected->second.value);
    std::optional<std::string> text = read_localized_file(level_folder, program.value, BARE_TEXTS);
    if (!text) return;
    const SanitizedFolder arch_folder = as_sanitized_folder_name(global_save_arch_path, true);
    write_missing_file(to_absolute_path(arch_folder / program), *text);
}

void copy_reset_data(const std::string& level_folder, const Component& component) {
    const std::string name = reset_data_file_name(component);
    const std::string source = level_folder + "/" + name;
    // Joined without a slash, unlike the source above, so the save path must already end in one.
    const std::string target = global_save_schematic_path + name;
    if (fs::exists(target) || !fs::exists(source)) return;
    const ByteString bytes = read_whole_file(source);
    write_missing_file(target, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

std::string reset_data_file_name(const Component& component) {
    // Permanent id 42 gives "42.bin" in both folders, so a component whose id changes no longer
    // finds its file.
    return std::to_string(component.permanent_id.value) + RESET_DATA_EXTENSION;
}

void clone_buffer_reset_data_files(const ModelContext& model_ctx) {
    const std::string level_folder = campaign_name + "/" + loaded_level;
    copy_default_program(level_folder);
    for (const Component& component : model_ctx.schematic.components) {
        switch (initial_data(component)) {
        case ini_zeroes: break;
        case ini_assembler: copy_selected_program(level_folder, component); break;
        case ini_punch_card:
        case ini_file:
        case ini_hex_editor:
        case ini_persistent: copy_reset_data(level_folder, component); break;
        }
    }
}

}  // namespace korvella
