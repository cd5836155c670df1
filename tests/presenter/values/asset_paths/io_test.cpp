/*
 * Checks how asset, sound, music and preview paths are built below the "asset" folder of the
 * current directory. The fixture moves the process into a temporary folder and works out the
 * expected root there, and the tests compare whole strings against it. A name that would leave the
 * asset folder, or that holds a NUL, gives an empty path.
 */
#include "presenter/values/asset_paths/io.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace korvella {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh current directory and restores the old one afterwards.
class AssetPaths : public testing::Test {
protected:
    void SetUp() override {
        saved = fs::current_path();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("korvella_io_test_" + std::to_string(getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);
        // The root is read back from the system instead of built from folder, since the two
        // spellings can differ when the temporary path goes through a symbolic link.
        root = fs::current_path().string() + "/asset/";
    }
    void TearDown() override {
        // Leave the folder before deleting it, so that later tests do not run in a directory that
        // is gone.
        fs::current_path(saved);
        fs::remove_all(folder);
    }
    fs::path saved{};
    fs::path folder{};
    std::string root{};
};

struct AssetPathCase {
    const char* relative;
    const char* below_root;
};

TEST_F(AssetPaths, LeadingSeparatorsGoTrailingOnesStay) {
    const AssetPathCase cases[] = {
        {"shader/bit_watchee.vert", "shader/bit_watchee.vert"},
        {"/shader/bit_watchee.vert", "shader/bit_watchee.vert"},
        {"\\shader/bit_watchee.vert", "shader/bit_watchee.vert"},
        {"/\\//shader/bit_watchee.vert", "shader/bit_watchee.vert"},
        {"backgrounds/", "backgrounds/"},
        {"", ""},
        {"///", ""},
        {"font/a..b.ttf", "font/a..b.ttf"},  // dots inside a name are no parent folder
    };
    for (const AssetPathCase& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(get_asset_path(c.relative), root + c.below_root);
    }
}

TEST_F(AssetPaths, APartThatLeavesTheAssetFolderNamesNoFile) {
    // The last entry gives its length of 14, because a plain literal would end at the NUL and
    // become the acceptable "image.png". Backslashes count as separators here, and "images/.." is
    // refused although it goes no higher than the asset folder itself.
    const std::string refused[] = {
        "..",        "../settings.txt", "images/../../secret.png",          "images\\..\\..\\secret.png",
        "/../x.png", "images/..",       std::string("image.png\0.txt", 14),
    };
    for (const std::string& relative : refused) {
        SCOPED_TRACE(relative);
        EXPECT_EQ(get_asset_path(relative), "");
    }
    EXPECT_EQ(get_sound_path("../../x"), "");
    EXPECT_EQ(get_sound_path(std::string("click\0", 6)), "");
}

TEST_F(AssetPaths, SoundsTrimBothEndsAndMusicIsAFolder) {
    EXPECT_EQ(get_sound_path("click"), root + "audio/sound/click.wav");
    // Unlike get_asset_path, which keeps a trailing separator, this trims both ends before adding
    // the folder and ".wav".
    EXPECT_EQ(get_sound_path("\\/click/\\"), root + "audio/sound/click.wav");
    EXPECT_EQ(get_sound_path(""), root + "audio/sound/.wav");
    EXPECT_EQ(get_music_path(), root + "audio/music/");
}

TEST_F(AssetPaths, PreviewNames) {
    EXPECT_EQ(get_captured_path(com_and_bit, false), root + "?snapshot/com_and_bit.png");
    EXPECT_EQ(get_captured_path(com_and_bit, true), root + "?snapshot_imm/com_and_bit.png");
    EXPECT_EQ(get_captured_path(42), root + "?snapshot_cc/com_custom_42.png");
    EXPECT_EQ(get_captured_path(-7), root + "?snapshot_cc/com_custom_-7.png");
    // The custom form ignores the immutable flag; other kinds ignore the id.
    EXPECT_EQ(get_captured_path(com_custom, 42, false), get_captured_path(42));
    // With com_custom the id picks the file and the flag changes nothing; with com_and_bit it is
    // the other way round.
    EXPECT_EQ(get_captured_path(com_custom, 42, true), get_captured_path(42));
    EXPECT_EQ(get_captured_path(com_and_bit, 42, true), get_captured_path(com_and_bit, true));
}

TEST_F(AssetPaths, FollowTheCurrentDirectory) {
    fs::create_directories(folder / "elsewhere");
    // Moving after SetUp shows that the directory is looked up on every call and not remembered
    // from an earlier one.
    fs::current_path(folder / "elsewhere");
    std::string moved = fs::current_path().string() + "/asset/";
    EXPECT_EQ(get_asset_path("font/x.ttf"), moved + "font/x.ttf");
    EXPECT_EQ(get_music_path(), moved + "audio/music/");
    EXPECT_EQ(get_captured_path(42), moved + "?snapshot_cc/com_custom_42.png");
}

TEST_F(AssetPaths, AnUnreadableCurrentDirectoryNamesNoFile) {
    fs::create_directories(folder / "gone");
    fs::current_path(folder / "gone");
    // Removing the directory the process stands in makes the lookup fail; the functions then
    // return empty text instead of throwing. TearDown still works because it goes back to the
    // saved absolute path.
    fs::remove(folder / "gone");
    EXPECT_EQ(get_asset_path("font/x.ttf"), "");
    EXPECT_EQ(get_music_path(), "");
    EXPECT_EQ(get_sound_path("click"), "");
}

}  // namespace
}  // namespace korvella
