// The installed game as a player or a distribution gets it: this build installed into a temporary prefix
// (cmake --install), the prefix moved elsewhere, and the game started from there in an unrelated folder on an X
// server of the test's own. It must find its data, its compiler library and the programs beside it in the moved
// prefix alone; the desktop's own checkers judge its menu entry and AppStream record.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_window.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

constexpr const char* APP_ID = "org.korvella.Korvella";

std::vector<int> icon_sizes() {
    std::istringstream sizes(KORVELLA_ICON_SIZES);
    std::vector<int> result;
    for (int size = 0; sizes >> size;) result.push_back(size);
    return result;
}

// A PNG's width and height from its header chunk; zeros when it is no PNG.
std::pair<uint32_t, uint32_t> png_size(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
        return value;
    };
    return {word(16), word(20)};
}

// The command's exit status, its output kept in `output`.
int run_command(const std::string& command, const fs::path& output) {
    const int status = std::system((command + " > " + output.string() + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One installation for the whole suite, made by its first test: installed, then moved, so that no path of the
// installation stays true. (A failure in SetUpTestSuite would only skip the tests.)
class InstalledGame : public testing::Test {
protected:
    static void TearDownTestSuite() {
        if (!root_.empty()) fs::remove_all(root_);
    }

    void SetUp() override {
        if (root_.empty()) {
            root_ = fs::canonical(fs::temp_directory_path()) /
                    ("korvella-install-" + std::to_string(std::random_device{}()));
            fs::create_directories(unrelated_folder());
            fs::create_directories(prefix().parent_path());
            install_status_ = run_command(std::string("'") + KORVELLA_CMAKE_COMMAND + "' --install '" +
                                              KORVELLA_BUILD_FOLDER + "' --prefix '" + first_prefix().string() + "'",
                                          root_ / "install.log");
            if (install_status_ == 0) fs::rename(first_prefix(), prefix());
        }
        ASSERT_EQ(install_status_, 0) << read_file(root_ / "install.log");
    }

    static fs::path first_prefix() { return root_ / "installed"; }
    static fs::path prefix() { return root_ / "moved" / "prefix"; }
    // A folder that is none of the game's, to start it from.
    static fs::path unrelated_folder() { return root_ / "elsewhere"; }

    static inline fs::path root_{};
    static inline int install_status_ = -1;
};

TEST_F(InstalledGame, StartsFromTheMovedPrefixAndEndsAfterItsFramesAtTheMainMenu) {
    if (!has_virtual_screens()) GTEST_SKIP() << "Xvfb, xdotool and xwd are needed (scripts/install-deps)";
    VirtualScreen screen{1280, 1024};
    ASSERT_TRUE(start_virtual_screen(screen)) << "Xvfb gave no display";
    GameProcess game{root_ / "profile", root_ / "game.log", prefix() / "bin" / "korvella"};
    fs::create_directories(game.profile);
    start_game(game, "--frames 600", unrelated_folder());
    auto shown_or_ended = [&](const Screen& s) { return is_main_menu_shown(s) || wait_for_game_exit(game, 0) != -1; };
    const bool at_main_menu = is_main_menu_shown(wait_for_screen(shown_or_ended, "install/main-menu", 60));
    const int exit_code = wait_for_game_exit(game, 120);
    end_game(game);
    stop_virtual_screen(screen);
    const std::string log = game_log(game);
    EXPECT_TRUE(at_main_menu) << log;
    EXPECT_EQ(exit_code, 0) << log;
    EXPECT_NE(log.find("Simulation compiler loaded: " + (prefix() / "lib/korvella/libsimlang.so").string()),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Campaign loaded:"), std::string::npos) << log;
    EXPECT_EQ(log.find(KORVELLA_BUILD_FOLDER), std::string::npos) << log;
    EXPECT_EQ(log.find(first_prefix().string()), std::string::npos) << log;
}

// Nothing installed leads back to the build or to where the installation first stood.
TEST_F(InstalledGame, NamesNeitherTheBuildNorTheFirstPrefix) {
    for (const char* file : {"bin/korvella", "lib/korvella/libsimlang.so", "lib/korvella/korvella_optimizer",
                             "lib/korvella/korvella_c_compiler"}) {
        SCOPED_TRACE(file);
        const fs::path path = prefix() / file;
        ASSERT_TRUE(fs::is_regular_file(path));
        if (!path.string().ends_with(".so")) {
            EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none);
        }
        const std::string bytes = read_file(path);
        EXPECT_EQ(bytes.find(KORVELLA_BUILD_FOLDER), std::string::npos);
        EXPECT_EQ(bytes.find(first_prefix().string()), std::string::npos);
    }
    for (const char* folder : {"asset", "campaign", "translations"}) {
        EXPECT_TRUE(fs::is_directory(prefix() / "share/korvella" / folder)) << folder;
    }
    // The fonts are the font packages' files.
    EXPECT_GT(read_file(prefix() / "share/korvella/asset/font/ZavuzadIrid_Regular.ttf").size(), 100'000u);
}

TEST_F(InstalledGame, SaysWhereItLookedWhenItsDataIsMissing) {
    const fs::path lone = root_ / "lone";
    fs::create_directories(lone / "bin");
    fs::copy_file(prefix() / "bin/korvella", lone / "bin/korvella");
    const fs::path output = root_ / "lone.log";
    const int status =
        run_command("cd '" + unrelated_folder().string() + "' && USERPROFILE='" + (root_ / "lone-profile").string() +
                        "' '" + (lone / "bin/korvella").string() + "' --frames 1",
                    output);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_file(output), "Failed to find the game's data in " + (lone / "bin").string() + "/ or " +
                                     (lone / "share/korvella").string() + "/\n");
}

TEST_F(InstalledGame, ItsMenuEntryIconsAndAppStreamRecordPassTheDesktopChecks) {
    const fs::path desktop = prefix() / "share/applications" / (std::string(APP_ID) + ".desktop");
    const fs::path metainfo = prefix() / "share/metainfo" / (std::string(APP_ID) + ".metainfo.xml");
    const fs::path output = root_ / "checks.log";
    ASSERT_TRUE(has_tool("desktop-file-validate") && has_tool("appstreamcli"))
        << "desktop-file-utils and appstream are needed (scripts/install-deps)";
    EXPECT_EQ(run_command("desktop-file-validate '" + desktop.string() + "'", output), 0) << read_file(output);
    EXPECT_EQ(run_command("appstreamcli validate --no-net '" + metainfo.string() + "'", output), 0)
        << read_file(output);
    for (int size : icon_sizes()) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        const fs::path icon =
            prefix() / "share/icons/hicolor" / (side + "x" + side) / "apps" / (std::string(APP_ID) + ".png");
        EXPECT_EQ(png_size(read_file(icon)), std::make_pair(uint32_t(size), uint32_t(size)));
    }
}

}  // namespace
}  // namespace korvella
