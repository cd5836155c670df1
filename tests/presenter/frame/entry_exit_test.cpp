// The game's error exit, seen from outside: the real binary meets a failure it can meet in a player's hands,
// says "Korvella stopped: …" on standard error and exits with 1 in a few seconds, the threads it had started
// stopped and joined (an unjoined thread would end the process by abort, a waiting one would hang it).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

namespace korvella {
namespace {

namespace fs = std::filesystem;

constexpr int TIME_LIMIT_SECONDS = 60;

std::string read_file(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct GameRun {
    int exit_code = -1;  // 124: still running at the time limit
    std::string output{};
    std::string errors{};
};

class EntryExitTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("korvella-exit-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The binary in `install` (which it makes its current folder, where it looks for its assets and campaign)
    // with the save root in our folder; the GL driver keeps allocations to the end, so no leak check.
    GameRun run(const fs::path& install, const std::string& arguments) const {
        const fs::path out = folder_ / "out.txt";
        const fs::path err = folder_ / "err.txt";
        const std::string command = "USERPROFILE=" + folder_.string() + " ASAN_OPTIONS=detect_leaks=0 timeout -k 5 " +
                                    std::to_string(TIME_LIMIT_SECONDS) + " " + (install / "korvella").string() + " " +
                                    arguments + " > " + out.string() + " 2> " + err.string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
    }

    fs::path save_folder() const { return folder_ / "AppData/Roaming/Korvella"; }

    fs::path folder_{};
};

// A file where the save folder belongs: start-up cannot make its folders.
TEST_F(EntryExitTest, ADamagedSaveFolderStopsStartUpWithItsReason) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (scripts/test starts one)";
    fs::create_directories(save_folder().parent_path());
    std::ofstream(save_folder()) << "not a folder";
    for (const char* arguments : {"--no-ui --no-draw", "--no-ui"}) {
        SCOPED_TRACE(arguments);
        const GameRun game = run(KORVELLA_EXECUTABLE_FOLDER, arguments);
        EXPECT_EQ(game.exit_code, 1) << game.output << game.errors;
        EXPECT_EQ(game.errors, "Korvella stopped: Start-up stopped at step 7 (first launch): " +
                                   (save_folder() / "schematics").string() + ": Not a directory\n")
            << game.output;
    }
    EXPECT_EQ(read_file(save_folder()), "not a folder");  // nothing lost
}

// A copy of the install without its window icon: the window cannot open, after the build worker and the
// network thread have started. The program itself is linked, not copied: its folder is the install's.
TEST_F(EntryExitTest, AWindowThatCannotOpenStopsTheStartedThreadsAndExitsWithOne) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (scripts/test starts one)";
    const fs::path install = folder_ / "install";
    fs::create_directories(install / "asset");
    for (const fs::directory_entry& entry : fs::directory_iterator(KORVELLA_EXECUTABLE_FOLDER)) {
        const fs::path name = entry.path().filename();
        if (name == "korvella") {
            std::error_code error;
            fs::create_hard_link(entry.path(), install / name, error);
            if (error) fs::copy_file(entry.path(), install / name);
        } else if (name != "asset") {
            fs::create_symlink(entry.path(), install / name);
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KORVELLA_EXECUTABLE_FOLDER) / "asset")) {
        if (entry.path().filename() != "window") {
            fs::create_symlink(entry.path(), install / "asset" / entry.path().filename());
        }
    }

    const GameRun game = run(install, "--no-ui");
    EXPECT_EQ(game.exit_code, 1) << game.output << game.errors;
    EXPECT_EQ(game.errors, "Korvella stopped: Failed to initialize game engine 1\n") << game.output;
    EXPECT_NE(game.output.find("Campaign loaded:"), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("Failed to load window icon"), std::string::npos) << game.output;
    EXPECT_TRUE(fs::is_directory(save_folder() / "schematics"));
}

}  // namespace
}  // namespace korvella
