/*
 * Answers the disk questions and does the whole-folder work that schematic moves rest on. The
 * rename, copy and remove operations report failure as an error code and leave through
 * file_system_folder_ops, whose result fills schematic_folder_ops; copy_folder copies and cleans
 * up through that table, so a replaced operation takes effect there too. The queries that touch
 * the disk here wait for saves at their path first, or they could miss a file still being written.
 */
#include "presenter/flows/schematics/schematic_paths.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "model/board/board_files.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/store/saver.hpp"
#include "model/store/unicode_text.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr const char* FOUNDRY_LEVEL = "foundry";

// Each operation first lets the saves in its folders land, so that none races the saver.
bool exists_at(const std::string& path) {
    wait_for_saves_at(path);
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present.
    return fs::exists(fs::symlink_status(path, error));
}

std::error_code rename_without_replacing(const std::string& from, const std::string& to) {
    // fs::rename may replace a file or an empty folder at the target, so anything there is refused
    // first.
    if (exists_at(to)) return std::make_error_code(std::errc::file_exists);
    wait_for_saves_at(from);
    std::error_code error;
    fs::rename(from, to, error);
    return error;
}

std::error_code copy_whole_tree(const std::string& from, const std::string& to) {
    if (exists_at(to)) return std::make_error_code(std::errc::file_exists);
    wait_for_saves_at(from);
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    return error;
}

std::error_code remove_whole_tree(const std::string& path) {
    wait_for_saves_at(path);
    std::error_code error;
    fs::remove_all(path, error);
    return error;
}

}  // namespace

SanitizedFolder get_schematic_save_root() { return as_sanitized_folder_name(global_save_level_path, true); }

bool is_foundry_loaded() { return loaded_level == FOUNDRY_LEVEL; }

bool is_schematic_folder(const std::string& absolute_folder) {
    wait_for_saves_at(absolute_folder);
    std::error_code error;
    // A folder or a link by that name does not make its parent a schematic.
    return fs::symlink_status(absolute_folder + "/" + SCHEMATIC_FILE, error).type() == fs::file_type::regular;
}

std::vector<std::string> list_real_sub_folders(const std::string& absolute_folder) {
    try {
        return list_plain_folders(absolute_folder);
    } catch (const FileError& error) {
        log(error.what());
        return {};
    }
}

std::optional<int64_t> modification_time(const std::string& absolute_path) {
    wait_for_saves_at(absolute_path);
    std::error_code error;
    const fs::file_time_type changed = fs::last_write_time(absolute_path, error);
    if (error) {
        log("Failed to read the time of " + absolute_path + ": " + error.message());
        return std::nullopt;
    }
    // The file clock's epoch is up to the library, so the time is converted to the system clock
    // before its seconds are counted.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(changed).time_since_epoch());
    return std::max<int64_t>(0, seconds.count());
}

std::unordered_set<std::string> lower_case_entry_names(const std::string& absolute_folder) {
    std::unordered_set<std::string> names{};
    wait_for_saves_at(absolute_folder);
    std::error_code error;
    // The error_code forms keep an unreadable folder from throwing; a failed step ends the loop.
    for (fs::directory_iterator it(absolute_folder, error), end; !error && it != end; it.increment(error)) {
        names.insert(to_lower_case(it->path().filename().string()));
    }
    if (error) log("Failed to list " + absolute_folder + ": " + error.message());
    return names;
}

SchematicFolderOps file_system_folder_ops() {
    return {.rename = rename_without_replacing, .copy_tree = copy_whole_tree, .remove_tree = remove_whole_tree};
}

bool copy_folder(const std::string& from, const std::string& to) {
    // Tested here as well as in the operation, because the clean-up below removes whatever is at
    // the target and must find only what this copy made.
    if (exists_at(to)) {
        log("Failed to copy " + from + " to " + to + ": the target is there");
        return false;
    }
    const std::error_code error = schematic_folder_ops.copy_tree(from, to);
    if (!error) return true;
    log("Failed to copy " + from + " to " + to + ": " + error.message());
    // A copy that stopped half-way would look like a schematic of its own.
    if (!exists_at(to)) return false;
    if (std::error_code removal = schematic_folder_ops.remove_tree(to)) {
        log("Failed to delete " + to + ": " + removal.message());
    }
    return false;
}

}  // namespace korvella
