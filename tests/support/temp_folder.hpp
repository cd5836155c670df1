// temp_folder: a fresh folder per test below the system's temporary folder,
// removed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "model/core/serialize.hpp"

namespace korvella {

class TempFolder : public testing::Test {
protected:
    void SetUp() override {
        std::random_device source;
        // The random number keeps tests that run at the same time out of each other's folders.
        root_ = std::filesystem::temp_directory_path() / ("korvella-files-" + std::to_string(source()));
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string path(const std::string& name) const { return (root_ / name).string(); }

    std::string write(const std::string& name, const ByteString& bytes) const {
        // A name may hold subfolders, as in "a/b.bin"; ofstream does not create them.
        std::filesystem::create_directories((root_ / name).parent_path());
        std::ofstream file(root_ / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }

    // Set in SetUp and empty before that, so a path asked for in a constructor would be relative
    // to the working folder.
    std::filesystem::path root_{};
};

}  // namespace korvella
