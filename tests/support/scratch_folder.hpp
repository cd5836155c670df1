// scratch_folder: a fresh folder below the system's temporary folder for one
// test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace korvella {

// Owns one folder for its own lifetime: the initializer of root makes it and the destructor
// removes it. Copying is deleted, as two owners would remove the same folder.
struct ScratchFolder {
    std::filesystem::path root = make_root();

    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code error;
        // A test may have taken away rights on the root, which would block the removal. Both calls
        // report through an error_code, because a throw from a destructor would end the program.
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(root, error);
    }

    // An empty name gives the root itself, without the separator that root / "" would add.
    std::string path(const std::string& name = "") const { return name.empty() ? root.string() : (root / name).string(); }

    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream file(root / name, std::ios::binary);
        file << text;
        return path(name);
    }

    // A missing file reads as empty, just like an empty one; exists tells them apart.
    std::string read(const std::string& name) const {
        std::ifstream file(root / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(root / name); }

    static std::filesystem::path make_root() {
        std::random_device source;
        std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("korvella-store-" + std::to_string(source()) + std::to_string(source()));
        std::filesystem::create_directories(root);
        return root;
    }
};

}  // namespace korvella
