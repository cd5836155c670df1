/*
 * Covers the log functions, the choice of the save folder and the search for the game's data
 * folders. The save folder is worked out from a SaveRootEnvironment passed in, so those cases
 * leave the real environment alone. The data search looks at the disk, so its test builds small
 * folder trees below the temporary folder, runs find_game_folders on them and removes them at the
 * end. Both searches return an empty optional when no place fits.
 */
#include "model/core/globals.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>
#include <vector>

namespace korvella {
namespace {

TEST(Log, JoinsArgumentsWithOneSpace) {
    // Capturing has to start before the first log call; GetCapturedStdout ends it and hands over
    // the text.
    testing::internal::CaptureStdout();
    log("Frame", 12);
    log();
    log("Failed to", std::string("open"), "x");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Frame 12\n\nFailed to open x\n");
}

TEST(Log, SilentFormWritesNothing) {
    testing::internal::CaptureStdout();
    log_silent("Frame ended", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Log, LinesFromManyThreadsStayWhole) {
    testing::internal::CaptureStdout();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, because the outer loop goes on changing it while the thread
        // runs.
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) log("thread", t, "line", i, "end");
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::string output = testing::internal::GetCapturedStdout();
    size_t lines = 0;
    for (size_t start = 0; start < output.size();) {
        size_t end = output.find('\n', start);
        std::string line = output.substr(start, end - start);
        // A line mixed with that of another thread would lose its start or its end, so both are
        // checked, and the count must come to 4 * 200.
        EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
        EXPECT_EQ(line.substr(line.size() - 4), " end") << line;
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 800u);
}

struct SaveRootCase {
    const char* name;
    SaveRootEnvironment environment;
    std::optional<std::string> expected;
};

TEST(SavePath, ChoosesTheRootFromTheEnvironment) {
    const SaveRootCase cases[] = {
        {"windows home", {"C:\\Users\\player", {}, "/home/x"}, "C:/Users/player/AppData/Roaming/Korvella"},
        {"doubled separator", {"D:\\home\\", {}, {}}, "D:/home/AppData/Roaming/Korvella"},
        {"test home", {"/tmp/t", "/data", "/home/x"}, "/tmp/t/AppData/Roaming/Korvella"},
        {"xdg", {{}, "/data/", "/home/x"}, "/data/Korvella"},
        {"relative xdg ignored", {{}, "data", "/home/x"}, "/home/x/.local/share/Korvella"},
        {"home", {"", "", "/home/x"}, "/home/x/.local/share/Korvella"},
        {"root home", {{}, {}, "/"}, "/.local/share/Korvella"},
        {"nothing", {{}, {}, {}}, std::nullopt},
    };
    for (const SaveRootCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_game_save_path(c.environment), c.expected);
    }
}

TEST(ExeDir, EndsWithASeparator) {
    std::string folder = get_exe_dir();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // A leading slash means an absolute path in POSIX form, without a drive letter.
    EXPECT_EQ(folder.front(), '/');
}

// The folders a test lays out below a fresh root: "bin/" for the executable, and the given folders.
std::string lay_out_folders(const std::filesystem::path& root, const std::vector<std::string>& folders) {
    // bin is created even when folders is empty, since the search starts from it.
    std::filesystem::create_directories(root / "bin");
    for (const std::string& folder : folders) std::filesystem::create_directories(root / folder);
    return (root / "bin").string() + "/";
}

// A place counts only if it holds both asset and campaign; with one of them missing the search
// moves on. lib/korvella is returned for the installed prefix even where the case creates no such
// folder, so its presence is not a condition.
TEST(GameFolders, TheBuildFolderFirstThenTheInstalledPrefix) {
    struct FolderCase {
        const char* name;
        std::vector<std::string> folders;
        std::optional<GameFolders> expected;  // below the root
    };
    const FolderCase cases[] = {
        {"build folder", {"bin/asset", "bin/campaign"}, GameFolders{"bin/", "bin/"}},
        {"installed prefix",
         {"share/korvella/asset", "share/korvella/campaign"},
         GameFolders{"share/korvella/", "lib/korvella/"}},
        {"both: the build folder",
         {"bin/asset", "bin/campaign", "share/korvella/asset", "share/korvella/campaign"},
         GameFolders{"bin/", "bin/"}},
        {"build folder without its campaign",
         {"bin/asset", "share/korvella/asset", "share/korvella/campaign"},
         GameFolders{"share/korvella/", "lib/korvella/"}},
        {"installed data without its assets", {"share/korvella/campaign", "lib/korvella"}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    // The random number keeps the trees of two runs apart.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("korvella-folders-" + std::to_string(std::random_device{}()));
    int index = 0;
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own root, so folders made for one cannot satisfy the next.
        const std::filesystem::path root = base / std::to_string(index++);
        const std::string exe_dir = lay_out_folders(root, c.folders);
        // The table holds paths below the root, so a copy is completed here. The comparison is
        // exact, and a result such as root/bin/../share/korvella/ would fail.
        std::optional<GameFolders> expected = c.expected;
        if (expected)
            expected = GameFolders{root.string() + "/" + expected->data, root.string() + "/" + expected->library};
        EXPECT_EQ(find_game_folders(exe_dir), expected);
    }
    std::filesystem::remove_all(base);
}

TEST(GameFolders, TheFailureNamesEveryDataFolderTried) {
    // The second folder is found by dropping the last part of the first, bin/, and adding
    // share/korvella/.
    EXPECT_EQ(missing_game_data_text("/opt/game/bin/"),
              "Failed to find the game's data in /opt/game/bin/ or /opt/game/share/korvella/");
}

}  // namespace
}  // namespace korvella
