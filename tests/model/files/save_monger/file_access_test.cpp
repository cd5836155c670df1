/*
 * Checks reading, opening and writing files in a temporary folder, including the wait for a file
 * that cannot be opened yet.
 */
#include "model/files/save_monger/file_access.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/temp_folder.hpp"

namespace korvella {
namespace {

using FileAccess = TempFolder;

TEST_F(FileAccess, GetBytesFallsBackOnlyForAMissingFile) {
    std::string main = write("main.data", {1, 2, 3});
    std::string fallback = write("fallback.data", {9});
    std::string empty = write("empty.data", {});
    std::filesystem::create_directories(path("folder"));
    struct Case {
        const char* name;
        std::string path;
        std::string fallback;
        ByteString expected;
    };
    // Existence decides, not size: an existing empty file returns no bytes and leaves the fallback
    // unused, while a folder counts as missing.
    const Case cases[] = {
        {"existing file", main, fallback, {1, 2, 3}},
        {"missing file, existing fallback", path("missing"), fallback, {9}},
        {"missing file, missing fallback", path("missing"), path("also missing"), {}},
        {"missing file, no fallback", path("missing"), "", {}},
        {"existing empty file", empty, fallback, {}},
        {"a folder is no file", path("folder"), fallback, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file_get_bytes(c.path, c.fallback), c.expected);
    }
}

TEST_F(FileAccess, OpenWaitsForAFileThatBecomesOpenable) {
    std::string target = path("later/file.data");
    // Opening for writing fails until the parent folder exists, so the first attempts must fail
    // and a later one succeed.
    std::thread maker([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::filesystem::create_directories(path("later"));
    });
    // The default limits pause for about five seconds in total (5000 times 1 ms), well beyond the
    // 300 ms delay.
    std::fstream file = open_when_ready(target, fm_write);
    maker.join();
    EXPECT_TRUE(file.is_open());
}

TEST_F(FileAccess, OpenGivesUpWithACatchableError) {
    EXPECT_EQ(OPEN_ATTEMPTS, 5000);
    EXPECT_EQ(OPEN_PAUSE, std::chrono::milliseconds(1));
    std::string target = path("no such folder/file.data");
    try {
        // Twenty short attempts keep the test quick; the default limits would take seconds to give
        // up.
        open_when_ready(target, fm_read, {20, std::chrono::milliseconds(1)});
        FAIL() << "opened a file in a missing folder";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "File locked: " + target);
    }
}

TEST_F(FileAccess, WriteModesEmptyAnExistingFile) {
    for (FileMode mode : {fm_write, fm_read_write}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::string target = write("old.data", {1, 2, 3, 4});
        {
            // The inner block closes the stream, so the byte is on disk before it is read back.
            // Without truncation the file would still hold 'x', 2, 3, 4.
            std::fstream file = open_when_ready(target, mode);
            file.put('x');
        }
        EXPECT_EQ(file_get_bytes(target, ""), (ByteString{'x'}));
    }
    write_file_bytes(path("new.data"), {5, 6});
    EXPECT_EQ(file_get_bytes(path("new.data"), ""), (ByteString{5, 6}));
}

}  // namespace
}  // namespace korvella
