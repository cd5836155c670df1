#include "model/files/pk_save_monger/pk_versions/staged_install.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "model/core/random.hpp"
#include "model/files/save_monger/file_access.hpp"

namespace korvella {

namespace {

namespace fs = std::filesystem;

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
        if (fs::create_directory(folder)) return folder;
    }
}

std::vector<std::string> stage_files(const std::vector<PackageFile>& files, const std::string& staging) {
    std::vector<std::string> staged{};
    for (size_t i = 0; i < files.size(); ++i) {
        staged.push_back(join_path(staging, std::to_string(i)));
        write_file_bytes(staged.back(), files[i].bytes);
    }
    return staged;
}

std::string with_slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::vector<std::string> move_into_place(const std::vector<PackageFile>& files,
                                         const std::vector<std::string>& staged) {
    for (const PackageFile& file : files) {
        fs::path parent = fs::path(file.path).parent_path();
        if (!parent.empty()) fs::create_directories(parent);
    }
    std::vector<std::string> stored{};
    for (size_t i = 0; i < files.size(); ++i) {
        fs::rename(staged[i], files[i].path);
        stored.push_back(with_slashes(files[i].path));
    }
    return stored;
}

}  // namespace

std::vector<std::string> install_files(const std::vector<PackageFile>& files, const std::string& staging_parent) {
    std::string staging = make_staging_folder(staging_parent);
    try {
        std::vector<std::string> stored = move_into_place(files, stage_files(files, staging));
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        return stored;
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    }
}

}  // namespace korvella
