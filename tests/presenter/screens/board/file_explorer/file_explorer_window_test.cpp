// The file explorer in the real window under an X server (scripts/test starts Xvfb), in the game's fonts and
// with the build's pictures, the mouse moved by xdotool: an open folder below the root with a hovered file row.
// The screenshot is left in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gui/gui.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/file_explorer/file_explorer.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/scratch_folder.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const WindowSettings STORED_WINDOW{false, 0, 0, 1280, 720};
constexpr ImVec2 OWNER_POS{100.0f, 60.0f};
constexpr ImVec2 OWNER_SIZE{560.0f, 420.0f};
constexpr float PADDING = 8.0f;  // the owner window's

bool is_light(Rgb c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool is_program_blue(Rgb c) { return c[2] > 170 && c[2] > c[0] + 60 && c[1] > 110; }
bool is_plus_green(Rgb c) { return c[1] > 150 && c[1] > c[0] + 60 && c[1] > c[2] + 40; }

class ExplorerWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { open_window_session(STORED_WINDOW, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        for (const char* file : {"work/programs/loop.asm", "work/programs/sort.asm", "work/adder.asm", "work/main.asm",
                                 "work/tests/notes.txt"}) {
            scratch.write(file, "");
        }
        open_explorer(state, as_sanitized_folder_name(scratch.path(), true), SanitizedFolder{"work"}, "", true);
    }

    template <SanitizedPath LeafPath>
    static Pixels shoot(const std::string& name, int frames, FileBrowserState<LeafPath>& state,
                        const ListingFilter<LeafPath>& filter) {
        const std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name;
        std::filesystem::remove(screenshot);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == frames - 1) request_window_screenshot(screenshot);
            EXPECT_EQ(pre_render(), SUCCESS);
            igSetNextWindowPos(OWNER_POS);
            igSetNextWindowSize(OWNER_SIZE);
            igBegin("##Owner", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
            igPushFont(font_regular);  // as the owners' windows do
            build_explorer(state, filter, 1.0);
            igPopFont();
            igEnd();
            EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);
        }
        return read_png(screenshot);
    }

    Pixels shoot(const std::string& name, int frames) { return shoot(name, frames, state, filter); }

    ScratchFolder scratch{};
    ProgramFileBrowser state{};
    ListingFilter<AsmRelativePath> filter = [](const SanitizedFolder&, const FolderListing& listing,
                                               FilteredListing<AsmRelativePath>& shown) {
        shown.folders = listing.folders;
        for (const std::string& file : listing.files) {
            if (file.ends_with(".asm")) shown.leaves.push_back({file});
        }
    };
};

TEST_F(ExplorerWindow, AnOpenFolderWithAHoveredRowShowsOurPicturesAndGlyphs) {
    // The pointer leaves the window, so that the GUI sees it enter again.
    ASSERT_EQ(std::system("xdotool mousemove 1270 1010"), 0);
    shoot("file_explorer_first.png", 2);  // listed and drawn once
    state.tree->children.at(0)->expanded = true;
    shoot("file_explorer_open.png", 2);
    // The rows' tops: the parent row is as high as its 30 px icon, the others as their text (the 45 px fonts
    // at 0.6); 4 between rows. Rows: .., programs, loop, sort, tests, the new-folder field, adder, main.
    const ImVec2 top = OWNER_POS + ImVec2{PADDING, PADDING};
    const float adder_top = top.y + 34.0f + 5.0f * (45.0f * 0.6f + 4.0f);
    ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(int(top.x + 150.0f)) + " " +
                           std::to_string(int(adder_top + 8.0f)))
                              .c_str()),
              0);
    const Pixels pixels = shoot("file_explorer.png", 6);
    EXPECT_EQ(state.drop_target, "work/adder.asm") << "the mouse rests on adder.asm";
    ASSERT_EQ(pixels.width, 1280);

    const int left = int(top.x);
    const int right = int(OWNER_POS.x + OWNER_SIZE.x - PADDING);
    const int bottom = int(OWNER_POS.y + OWNER_SIZE.y - PADDING);
    EXPECT_GT(pixels_near(pixels, left, int(top.y), right, bottom, rgb_of(EXPLORER_BACKGROUND)), 50000)
        << "the explorer's own background";
    EXPECT_GT(count_pixels(pixels, left, int(top.y), left + 36, bottom, is_program_blue), 8)
        << "the program files' code lines";
    EXPECT_GT(count_pixels(pixels, left, int(top.y), left + 36, bottom, is_plus_green), 20) << "the new folder's plus";
    EXPECT_GT(count_pixels(pixels, left, int(top.y), left + 36, bottom, is_light), 400) << "folders and the way up";
    const int row = int(adder_top);
    EXPECT_GT(count_pixels(pixels, right - 160, row, right, row + 28, is_light), 40) << "the four glyph buttons";
    EXPECT_EQ(count_pixels(pixels, right - 160, row + 60, right, row + 88, is_light), 0) << "on that row only";
}

// Schematics are folders; outside architecture levels and the foundry each shows a wired circuit.
TEST_F(ExplorerWindow, SchematicsShowTheirLevelsPicture) {
    for (const char* schematic : {"adders/half", "adders/full", "counter"})
        scratch.write(std::string("s/") + schematic + "/circuit.data", "");
    SchematicFileBrowser schematics{};
    open_explorer(schematics, as_sanitized_folder_name(scratch.path("s"), true), SanitizedFolder{}, "", true);
    const ListingFilter<SanitizedFolder> filter = [](const SanitizedFolder&, const FolderListing& listing,
                                                     FilteredListing<SanitizedFolder>& shown) {
        for (const SanitizedFolder& folder : listing.folders) {
            (folder.value == "adders" ? shown.folders : shown.leaves).push_back(folder);
        }
    };
    ASSERT_EQ(std::system("xdotool mousemove 1270 1010"), 0);
    shoot("file_explorer_schematics_first.png", 2, schematics, filter);
    schematics.tree->children.at(0)->expanded = true;
    const Pixels pixels = shoot("file_explorer_schematics.png", 3, schematics, filter);
    ASSERT_EQ(pixels.width, 1280);
    const int left = int(OWNER_POS.x + PADDING);
    EXPECT_GT(count_pixels(pixels, left, int(OWNER_POS.y), left + 80, int(OWNER_POS.y + 200.0f), is_plus_green), 60)
        << "the wires of three schematics and the new folder's plus";
}

}  // namespace
}  // namespace korvella
