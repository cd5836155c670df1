// Runs under an X server (scripts/test starts Xvfb); the screenshot is left in the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/scratch_folder.hpp"
#include "support/screenshot_pixels.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const WindowSettings STORED_WINDOW{false, 40, 30, 800, 600};

// Pixels in the rectangle much brighter than the window background: drawn text or pictures.
int bright_pixels(const Pixels& pixels, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = pixels.at(x, y);
            count += (p[0] + p[1] + p[2] > 450) ? 1 : 0;
        }
    }
    return count;
}

struct WindowTest : testing::Test {
    static void SetUpTestSuite() { open_window_session(STORED_WINDOW, "Japanese"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
    }

    template <typename Build>
    void frame(Build build) {
        ASSERT_EQ(pre_render(), SUCCESS);
        build();
        ASSERT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);
        clear_key_coordinates_recorded();
    }
};

TEST_F(WindowTest, OpensAtTheStoredSizeWithTheNineTextureBuffers) {
    frame([] {});
    EXPECT_EQ(igGetIO().DisplaySize, (ImVec2{800.0f, 600.0f}));
    EXPECT_EQ(get_window_position(), (std::array<int32_t, 2>{40, 30}));
    for (const TboRow& row : TBO_ROWS) {
        SCOPED_TRACE(row.name);
        const Tbo& tbo = window_session().renderer.tbos.*row.field;
        EXPECT_NE(tbo.id, 0u);
        EXPECT_EQ(game_engine().tbo_find(row.name), tbo.id);
        EXPECT_EQ(tbo.internal_format, row.format);
    }
}

TEST_F(WindowTest, ScreenshotShowsEnglishAndJapaneseTextAndIcons) {
    std::optional<Texture> icon = create_texture("window/korvella.png", FILTER_LINEAR, WRAP_CLAMP_TO_EDGE);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->raw_size, (std::array<uint32_t, 2>{64, 64}));
    std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/window_text.png";
    std::filesystem::remove(screenshot);
    auto build = [&] {
        igSetNextWindowPos({50.0f, 50.0f});
        igSetNextWindowSize({700.0f, 320.0f});
        igBegin("Korvella", nullptr, ImGuiWindowFlags_NoCollapse);
        igPushFont(font_regular);
        igPushFontScale(0.6);
        igText("Build a computer from NAND gates");
        igText("%s", "\xE5\x9B\x9E\xE8\xB7\xAF\xE3\x82\x92\xE4\xBD\x9C\xE3\x82\x8D\xE3\x81\x86");  // 回路を作ろう
        igPopFontScale();
        igPopFont();
        igPushFont(font_icon);
        igPushFontScale(0.8);
        igText("%s", "\xEE\xA0\xA3 \xEF\x80\x82 \xEF\x89\x93");  // close, gate, delay
        igPopFontScale();
        igPopFont();
        igImage(icon->id, {64.0f, 64.0f});
        igEnd();
    };
    frame(build);
    request_window_screenshot(screenshot);
    frame(build);
    Pixels pixels = read_png(screenshot);
    ASSERT_EQ(pixels.width, 800);
    ASSERT_EQ(pixels.height, 600);
    // Title bar, then three lines of 27 pixel text, then the picture, all inside the window.
    EXPECT_GT(bright_pixels(pixels, 58, 75, 600, 102), 300);   // English
    EXPECT_GT(bright_pixels(pixels, 58, 104, 300, 134), 300);  // Japanese
    EXPECT_GT(bright_pixels(pixels, 58, 134, 300, 172), 100);  // icons
    EXPECT_EQ(bright_pixels(pixels, 0, 400, 800, 600), 0);     // below the window: the viewport colour only
}

TEST_F(WindowTest, APreviewFramebufferEncodesToAPngOfItsSize) {
    std::string preview = "/asset/?snapshot/com_test.png";
    uint32_t texture = 0;
    uint32_t framebuffer = create_framebuffer(preview, texture, 60, 40);
    ASSERT_NE(framebuffer, 0u);
    EXPECT_EQ(render_framebuffer(60, 40), SUCCESS);
    EXPECT_EQ(destroy_framebuffer(framebuffer), SUCCESS);
    std::string png = encode_texture_as_png(create_texture_unsafe(preview, FILTER_LINEAR, WRAP_CLAMP_TO_EDGE)->id);
    Pixels decoded = decode_png(png);
    EXPECT_EQ(decoded.width, 60);
    EXPECT_EQ(decoded.height, 40);
}

TEST(GameStart, AFailedEngineStartEndsTheProgramWithCodeOne) {
    if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
    // The game reads from its own folder, so a copy of it runs from a folder without assets: the engine cannot
    // find its icon and fonts.
    ScratchFolder folder;
    const std::filesystem::path game = folder.path("korvella");
    // The game and the compiler library it loads at start-up beside it, linked where the file system allows.
    for (const char* name : {"korvella", "libsimlang.so"}) {
        const std::string built = std::string(KORVELLA_EXECUTABLE_FOLDER) + "/" + name;
        std::error_code linked;
        std::filesystem::create_hard_link(built, folder.path(name), linked);
        if (linked) std::filesystem::copy_file(built, folder.path(name));
    }
    // An empty asset folder and a campaign of one level folder: the folder counts as the game's data and the
    // model's start-up, which comes first, gets through.
    std::filesystem::create_directories(folder.path("asset"));
    std::filesystem::create_directories(folder.path("campaign/main"));
    // A game that does start is stopped rather than left running.
    std::string command = "cd '" + folder.path() + "' && USERPROFILE='" + folder.path() + "' timeout 120 '" +
                          game.string() + "' 2>&1";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string output;
    char chunk[512];
    for (size_t n; (n = fread(chunk, 1, sizeof(chunk), program)) > 0;) output.append(chunk, n);
    int status = pclose(program);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("Failed to initialize game engine 1"), std::string::npos) << output;
}

}  // namespace
}  // namespace korvella
