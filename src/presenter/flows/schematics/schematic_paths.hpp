// schematic_paths: what the schematic browser's file operations share: the folder its tree shows, whether a
// folder is a saved schematic, the real sub-folders of a folder (links passed over), modification times, and
// the calls that move, copy and remove whole folders, which tests may replace to make them fail. Failures are
// logged as "Failed to …" lines with the path and never leave as exceptions. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "model/store/sanitized_path.hpp"

namespace korvella {

// A folder is a saved schematic exactly when it directly holds this file, in this letter case.
inline constexpr const char* SCHEMATIC_FILE = "circuit.data";

// The loaded level's folder of schematics (the folder form of global_save_level_path).
SanitizedFolder get_schematic_save_root();
// Whether the foundry is loaded, where every saved schematic is a custom component.
bool is_foundry_loaded();

bool is_schematic_folder(const std::string& absolute_folder);
// Names of the real sub-folders, in byte order; none for a missing folder or one that cannot be listed.
std::vector<std::string> list_real_sub_folders(const std::string& absolute_folder);
// Unix seconds of the last change, 0 for a time before 1970; nothing (logged) when it cannot be read.
std::optional<int64_t> modification_time(const std::string& absolute_path);
// The names of every entry (file, folder or link) of the folder, lower-cased: what a name is compared with
// in any letter case. None for a missing folder or one that cannot be listed (logged).
std::unordered_set<std::string> lower_case_entry_names(const std::string& absolute_folder);

// Whole folders. A rename never replaces what is there; a copy goes into a folder not there yet and keeps
// links as links; removing a missing folder is no error.
struct SchematicFolderOps {
    std::function<std::error_code(const std::string& from, const std::string& to)> rename{};
    std::function<std::error_code(const std::string& from, const std::string& to)> copy_tree{};
    std::function<std::error_code(const std::string& path)> remove_tree{};
};
SchematicFolderOps file_system_folder_ops();
inline SchematicFolderOps schematic_folder_ops = file_system_folder_ops();

// Copies the folder to a new place; on failure the partial copy is removed, the failure logged and false
// answered.
bool copy_folder(const std::string& from, const std::string& to);

}  // namespace korvella
