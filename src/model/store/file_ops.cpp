/*
 * Carries out folder and file operations on disk: an entry point turns its path into an absolute
 * one, tests what stands there, then acts. type_at looks at the exact path and waits for saves
 * there first, so code that acts right after it needs no wait of its own. find_entry_any_case
 * scans the parent folder instead, to catch names that differ only in letter case. File creation
 * and rename_file end in a call that refuses an existing target, since a test alone leaves a gap
 * in which the name could be taken.
 */
#include "model/store/file_ops.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/core/globals.hpp"
#include "model/store/saver.hpp"
#include "model/store/text_files.hpp"
#include "model/store/unicode_text.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr int CLONE_CANDIDATES = 128;

// Links are neither folders nor files here: following one could leave the root.
fs::file_type type_at(const std::string& path) {
    wait_for_saves_at(path);
    std::error_code error;
    // A missing path gives not_found and a failed query gives none, so both tests below answer
    // false instead of throwing.
    return fs::symlink_status(path, error).type();
}

bool is_folder_at(const std::string& path) { return type_at(path) == fs::file_type::directory; }
bool is_file_at(const std::string& path) { return type_at(path) == fs::file_type::regular; }

// The name of an entry of parent that equals name in any letter case.
std::optional<std::string> find_entry_any_case(const std::string& parent, const std::string& name) {
    wait_for_saves_at(parent);
    std::error_code error;
    // A parent that is missing or cannot be opened ends the loop at once, so the name counts as
    // free.
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (equal_ignoring_case(entry, name)) return entry;
    }
    return std::nullopt;
}

// Puts the number before the extension: "a/b.asm" with 0 gives "a/b_0.asm". A dot that belongs to
// a folder does not count, so "a.b/c" gives "a.b/c_0".
std::string clone_candidate(const std::string& absolute, int n) {
    size_t dot = absolute.rfind('.');
    size_t slash = absolute.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = absolute.size();
    return absolute.substr(0, dot) + "_" + std::to_string(n) + absolute.substr(dot);
}

std::optional<std::string> clone_into_free_name(const std::string& source, const std::string& content) {
    for (int n = 0; n < CLONE_CANDIDATES; ++n) {
        std::string candidate = clone_candidate(source, n);
        if (check_exists(as_sanitized_folder_name(candidate, true))) continue;
        // False means the name was taken after the check above, so the loop goes on to the next
        // number.
        if (create_file_exclusively(candidate, content)) return candidate;
    }
    log("Clone count exceeded, ", source);
    return std::nullopt;
}

// A move across file systems becomes a copy of the tree and a removal.
RenameResult move_tree(const std::string& from, const std::string& to) {
    wait_for_saves_at(from);
    wait_for_saves_at(to);
    try {
        if (rename_no_replace(from, to)) return rename_done;
        return rename_target_exists;
    } catch (const FileError&) {
        std::error_code error;
        // The failed rename may be due to a target that exists, and copying would merge the source
        // into it. symlink_status makes a dangling link count as taken too.
        if (fs::exists(fs::symlink_status(to, error))) return rename_target_exists;
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (error) {
            log("Failed to move", from, "to", to);
            return rename_failed;
        }
        // Reached only after a copy without error, so a failed copy leaves the source in place.
        fs::remove_all(from, error);
        return rename_done;
    }
}

}  // namespace

FolderListing list_dir(const SanitizedFolder& folder) {
    std::string absolute = to_absolute_path(folder);
    wait_for_saves_at(absolute);
    FolderListing listing;
    if (!is_folder_at(absolute)) {
        make_folders(absolute);
        return listing;
    }
    std::error_code error;
    for (fs::directory_iterator it(absolute, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        fs::file_type type = it->symlink_status(error).type();
        // The listing builds a SanitizedFolder straight from the raw name, so a folder whose name
        // sanitizing would change is left out.
        if (type == fs::file_type::directory && as_sanitized_folder_name(name, false).value == name) {
            listing.folders.push_back(SanitizedFolder{name});
        } else if (type == fs::file_type::regular) {
            listing.files.push_back(name);
        }
    }
    if (error) throw FileError("Failed to list folder " + absolute + ": " + error.message());
    std::sort(listing.folders.begin(), listing.folders.end());
    std::sort(listing.files.begin(), listing.files.end());
    return listing;
}

bool check_exists_text(const std::string& value) {
    SanitizedFolder path{value};
    std::string parent_folder = to_absolute_path(parent(path));
    std::string name = file_name(path);
    if (name.empty()) return false;
    return find_entry_any_case(parent_folder, name).has_value();
}

// Makes missing parents as well. A FileError from make_folders passes to the caller, whereas
// create_file logs it and returns false.
bool create_folder(const SanitizedFolder& folder) {
    if (check_exists(folder)) return false;
    make_folders(to_absolute_path(folder));
    return true;
}

bool create_file(const AsmRelativePath& path, const std::string& content) {
    // Catches names that differ in case, so "Boss.asm" blocks "boss.asm"; the exclusive creation
    // below covers a file that appears after this test.
    if (check_exists(path)) return false;
    try {
        return create_file_exclusively(to_absolute_path(path), content);
    } catch (const FileError& error) {
        log(error.what());
        return false;
    }
}

std::optional<std::string> clone_file(const AsmRelativePath& path) {
    std::string source = to_absolute_path(path);
    if (!is_file_at(source)) {
        log("File does not exist, ", source);
        return std::nullopt;
    }
    try {
        return clone_into_free_name(source, read_text_or_default(source, ""));
    } catch (const ModelError&) {
        log("Clone error, ", source);
        return std::nullopt;
    }
}

RenameResult rename_file(const AsmRelativePath& old_path, const AsmRelativePath& new_path,
                         const SanitizedFolder& root) {
    AsmRelativePath target = root / new_path;
    std::string target_absolute = to_absolute_path(target);
    std::optional<std::string> taken = find_entry_any_case(to_absolute_path(parent(target)), file_name(target));
    // The source itself can be the match, so changing only the letter case of a name gives
    // rename_target_exists. A taken target is reported even when the source is missing, because
    // this test comes first.
    if (taken && is_file_at(to_absolute_path(parent(target)) + "/" + *taken)) return rename_target_exists;
    std::string source = to_absolute_path(root / old_path);
    if (!is_file_at(source)) return rename_source_missing;
    try {
        return rename_no_replace(source, target_absolute) ? rename_done : rename_target_exists;
    } catch (const FileError& error) {
        log(error.what());
        return rename_failed;
    }
}

RenameResult rename_folder(const SanitizedFolder& old_folder, const SanitizedFolder& new_folder,
                           const SanitizedFolder& root) {
    SanitizedFolder source = root / old_folder;
    SanitizedFolder target = root / new_folder;
    // The root never moves, and no folder moves into itself.
    if (source.value == root.value || target.value == root.value) return rename_failed;
    if (is_parent_or_above(source, target)) return rename_failed;
    // Looks for a folder under the spelling given; anything else that stands there is left to the
    // no-replace rename in move_tree.
    if (is_folder_at(to_absolute_path(target))) return rename_target_exists;
    if (!is_folder_at(to_absolute_path(source))) return rename_source_missing;
    return move_tree(to_absolute_path(source), to_absolute_path(target));
}

bool remove_file(const AsmRelativePath& path, const SanitizedFolder& root) {
    std::string absolute = to_absolute_path(root / path);
    if (!is_file_at(absolute)) return false;  // waits for the saves there
    std::error_code error;
    fs::remove(absolute, error);
    // fs::remove reports no error for a file that is already gone, so the second test, which waits
    // for saves again, settles the result.
    return !error && !is_file_at(absolute);
}

bool remove_folder(const SanitizedFolder& folder, const SanitizedFolder& root) {
    SanitizedFolder target = root / folder;
    // Without this, a folder that joins to the root itself would make remove_all delete everything
    // below it.
    if (target.value == root.value) return false;
    std::string absolute = to_absolute_path(target);
    if (!is_folder_at(absolute)) return false;
    std::error_code error;
    // Links inside are deleted, not followed. On failure part of the tree may already be gone.
    fs::remove_all(absolute, error);
    return !error;
}

std::string read_text_or_default(const std::string& absolute_path, const std::string& default_text) {
    std::optional<std::string> text = read_text_file(absolute_path);
    return text ? *text : default_text;
}

void write_text_replacing(const std::string& absolute_path, const std::string& content) {
    write_file_atomically(absolute_path, content);
}

// Parents are made too, and a folder that already exists is no error, so callers need not test
// first.
void make_folders(const std::string& absolute_path) {
    wait_for_saves_at(absolute_path);
    std::error_code error;
    fs::create_directories(absolute_path, error);
    if (error) throw FileError("Failed to create folder " + absolute_path + ": " + error.message());
}

}  // namespace korvella
