/*
 * Writes unpacked files into a fresh staging folder, then renames them to their destinations,
 * logging each change so that a failure part-way can be rolled back. install_files checks the
 * disk, stages every file, creates missing parent folders and moves the files one by one. Replaced
 * files wait in the same staging folder, so it may be deleted only once the moves have all worked
 * or have been undone. find_path_collision compares the paths with each other alone and is a
 * separate step for the caller.
 */
#include "model/files/pk_save_monger/pk_versions/staged_install.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "model/core/random.hpp"
#include "model/files/save_monger/file_access.hpp"

namespace korvella {

namespace {

namespace fs = std::filesystem;

// What one install has changed so far, undone in reverse when a later step fails.
struct InstallLog {
    // Parents are logged before their children, so the reverse walk in undo removes the children
    // first.
    std::vector<fs::path> created_folders{};
    struct Move {
        std::string destination{};
        std::string replaced{};  // where the file it replaced waits; empty when there was none
    };
    std::vector<Move> moves{};
};

std::string random_suffix() {
    char text[17] = {};
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(random_int(0, std::numeric_limits<int64_t>::max())));
    return text;
}

// A new folder of our own: an existing one of the same name is never reused.
std::string make_staging_folder(const std::string& parent) {
    fs::create_directories(parent);
    for (;;) {
        std::string folder = join_path(parent, ".unpacking-" + random_suffix());
        // create_directory returns false for a folder that already exists, and the loop then draws
        // another name.
        if (fs::create_directory(folder)) return folder;
    }
}

std::vector<std::string> stage_files(const std::vector<PackageFile>& files, const std::string& staging) {
    std::vector<std::string> staged{};
    for (size_t i = 0; i < files.size(); ++i) {
        // The index serves as the name, so two files with the same path do not clash here, nor
        // with the "replaced-" names.
        staged.push_back(join_path(staging, std::to_string(i)));
        write_file_bytes(staged.back(), files[i].bytes);
    }
    return staged;
}

std::string with_slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Every folder above path, nearest first.
std::vector<std::string> folders_above(const std::string& path) {
    std::vector<std::string> folders{};
    // "a/b/c" gives "a/b", then "a". A slash at index 0 ends the walk, so the root is not listed.
    for (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0; slash = path.rfind('/', slash - 1)) {
        folders.push_back(path.substr(0, slash));
    }
    return folders;
}

// A destination that is a folder on disk, or that needs a folder where a file is.
void check_against_disk(const std::vector<PackageFile>& files) {
    std::set<std::string> checked{};
    for (const PackageFile& file : files) {
        std::error_code error;
        if (fs::is_directory(file.path, error)) throw FileError("Cannot install " + file.path + ": it is a folder");
        for (const std::string& folder : folders_above(with_slashes(file.path))) {
            // A folder seen before had everything above it checked then, so the rest of this chain
            // can be skipped.
            if (!checked.insert(folder).second) break;
            fs::file_status status = fs::status(folder, error);
            if (fs::exists(status) && !fs::is_directory(status)) {
                throw FileError("Cannot install " + file.path + ": " + folder + " is not a folder");
            }
        }
    }
}

void make_folders(const fs::path& folder, InstallLog& log) {
    if (folder.empty() || fs::is_directory(folder)) return;
    make_folders(folder.parent_path(), log);
    fs::create_directory(folder);
    log.created_folders.push_back(folder);
}

// A file the destination replaces waits in the staging folder until every move has worked.
void move_into_place(const std::string& staged, const std::string& destination, const std::string& aside,
                     InstallLog& log) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link also counts as something to set
    // aside.
    bool replaces = fs::exists(fs::symlink_status(destination, error));
    if (replaces) fs::rename(destination, aside);
    // Logged before the second rename: if that one fails, undo still knows where the replaced file
    // waits.
    log.moves.push_back({destination, replaces ? aside : ""});
    fs::rename(staged, destination);
}

std::vector<std::string> move_all_into_place(const std::vector<PackageFile>& files,
                                             const std::vector<std::string>& staged, const std::string& staging,
                                             InstallLog& log) {
    for (const PackageFile& file : files) make_folders(fs::path(file.path).parent_path(), log);
    std::vector<std::string> stored{};
    for (size_t i = 0; i < files.size(); ++i) {
        move_into_place(staged[i], files[i].path, join_path(staging, "replaced-" + std::to_string(i)), log);
        stored.push_back(with_slashes(files[i].path));
    }
    return stored;
}

// The reverse order matters when two files share a destination: the second move set the first file
// aside, so undoing it puts that file back, and undoing the first move then restores what was
// there before. Errors are ignored so that the remaining steps still run and the caller sees the
// failure that started the undo.
void undo(const InstallLog& log) {
    std::error_code ignored;
    for (auto move = log.moves.rbegin(); move != log.moves.rend(); ++move) {
        fs::remove(move->destination, ignored);
        if (!move->replaced.empty()) fs::rename(move->replaced, move->destination, ignored);
    }
    for (auto folder = log.created_folders.rbegin(); folder != log.created_folders.rend(); ++folder) {
        // A folder is removed only if empty, so one that has gained other content stays.
        fs::remove(*folder, ignored);
    }
}

}  // namespace

std::optional<std::string> find_path_collision(const std::vector<PackageFile>& files,
                                               const std::vector<std::string>& folders) {
    std::set<std::string> needed_folders{};
    for (const std::string& folder : folders) {
        needed_folders.insert(with_slashes(folder));
        for (const std::string& above : folders_above(with_slashes(folder))) needed_folders.insert(above);
    }
    for (const PackageFile& file : files) {
        for (const std::string& above : folders_above(with_slashes(file.path))) needed_folders.insert(above);
    }
    for (const PackageFile& file : files) {
        // Files "a/b" and "a/b/c" need the folders "a/b" and "a", so "a/b" is reported. The same
        // file path twice is no collision.
        if (needed_folders.contains(with_slashes(file.path))) return file.path + " is both a file and a folder";
    }
    return std::nullopt;
}

std::vector<std::string> install_files(const std::vector<PackageFile>& files, const std::string& staging_parent) {
    check_against_disk(files);
    std::string staging = make_staging_folder(staging_parent);
    InstallLog log{};
    try {
        // The arguments are evaluated before the call, so every file is staged before the first
        // folder is made or file moved.
        std::vector<std::string> stored = move_all_into_place(files, stage_files(files, staging), staging, log);
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return stored;
    } catch (...) {
        // The undo comes first because the replaced files are still in the staging folder.
        undo(log);
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    }
}

}  // namespace korvella
