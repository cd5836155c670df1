// file_ops: the file and folder operations of the editors and browsers on
// confined paths. Each turns its paths into the file system's form at the
// moment it acts and keeps nothing between calls. Existence tests ignore
// letter case, creation and renames never replace what is there, writes go
// through a temporary file, and the root itself is never moved or removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/store/sanitized_path.hpp"

namespace korvella {

enum RenameResult : uint8_t {
    rename_done = 0,
    rename_target_exists = 1,
    rename_source_missing = 2,
    rename_failed = 3,  // refused (the root, a folder into itself) or the file system failed
};

// Sub-folders and files of one folder, each a single name, in byte order.
struct FolderListing {
    std::vector<SanitizedFolder> folders{};
    std::vector<std::string> files{};
    bool operator==(const FolderListing&) const = default;
};

// Paths already joined below their root. Listing creates a missing folder; a folder that cannot be made or
// read is a FileError, so that a caller keeps what it listed before.
FolderListing list_dir(const SanitizedFolder& folder);
bool check_exists_text(const std::string& value);
template <SanitizedPath P>
bool check_exists(const P& path) {
    return check_exists_text(path.value);
}
// False when anything is there already; FileError when the file system refuses.
bool create_folder(const SanitizedFolder& folder);
bool create_file(const AsmRelativePath& path, const std::string& content);
std::optional<std::string> clone_file(const AsmRelativePath& path);  // the copy's absolute path

// Paths relative to root.
RenameResult rename_file(const AsmRelativePath& old_path, const AsmRelativePath& new_path, const SanitizedFolder& root);
RenameResult rename_folder(const SanitizedFolder& old_folder, const SanitizedFolder& new_folder,
                           const SanitizedFolder& root);
bool remove_file(const AsmRelativePath& path, const SanitizedFolder& root);
bool remove_folder(const SanitizedFolder& folder, const SanitizedFolder& root);

// Whole files. A missing file reads as the default; a file that is there but
// cannot be read is a FileError, so that nobody saves the default over it.
std::string read_text_or_default(const std::string& absolute_path, const std::string& default_text);
void write_text_replacing(const std::string& absolute_path, const std::string& content);

template <SanitizedPath P>
std::string read_from_sanitized_file_path(const P& path, const std::string& default_text) {
    return read_text_or_default(to_absolute_path(path), default_text);
}
template <SanitizedPath P>
std::string read_from_sanitized_file_path(const P& path, const SanitizedFolder& root, const std::string& default_text) {
    return read_from_sanitized_file_path(root / path, default_text);
}
// FileError when the file cannot be written; the old file then stays whole.
template <SanitizedPath P>
void write_to_sanitized_file_path(const P& path, const std::string& content) {
    write_text_replacing(to_absolute_path(path), content);
}
void make_folders(const std::string& absolute_path);
template <SanitizedPath P>
void write_to_sanitized_file_path(const P& path, const std::string& content, const SanitizedFolder& root) {
    make_folders(to_absolute_path(root / parent(path)));
    write_to_sanitized_file_path(root / path, content);
}

}  // namespace korvella
