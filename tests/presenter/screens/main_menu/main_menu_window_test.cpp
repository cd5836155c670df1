// The main menu in a real window under an X server (scripts/test starts Xvfb): the home, credits and both
// options pages at 1920 x 1080, 1280 x 720 and 800 x 600, with the game's fonts and pictures. The screenshots are
// left in the build folder; each is checked for its panel where the layout puts it.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/board/game_state.hpp"
#include "model/store/progress_store.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/main_menu_ui.hpp"
#include "presenter/screens/main_menu/options/general_tab.hpp"
#include "presenter/screens/main_menu/options/page.hpp"
#include "presenter/screens/main_menu/services.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};
constexpr Rgb BACKGROUND{0x25, 0x25, 0x2A};
constexpr Rgb PAGE{0x30, 0x30, 0x36};

// The share of pixels in [x0, x1) x [y0, y1) within 2 of a colour.
double share_near(const Pixels& pixels, Rgb color, int x0, int y0, int x1, int y1) {
    int near = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = pixels.at(x, y);
            near += std::abs(p[0] - color.r) <= 2 && std::abs(p[1] - color.g) <= 2 && std::abs(p[2] - color.b) <= 2;
        }
    }
    return double(near) / double((x1 - x0) * (y1 - y0));
}

class MainMenuWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!has_display()) return;
        progress_values() = default_progress_values();
        for (SettingKey key :
             {setting_community_reddit_address, setting_community_youtube_address, setting_community_discord_address}) {
            set_progress_string(key, "https://community.example.org");
        }
        main_menu_services().play_sound = [](Sound) {};  // no audio device is needed
        main_menu_services().set_music_volume = [](double) {};
        main_menu_services().set_sfx_volume = [](double) {};
        open_window_session({false, 0, 0, 1920, 1080}, "English");
        initialize_main_menu_ui("/home/player/.local/share/Korvella");
    }
    static void TearDownTestSuite() {
        close_window_session();
        main_menu_services() = default_main_menu_services();
        progress_values() = default_progress_values();
    }
    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
    }

    // A few frames of the page, then one with a screenshot.
    Pixels show(uint8_t page, const std::string& name) {
        presenter_ctx.main_menu_page = page;
        for (int f = 0; f < 3; ++f) frame();
        const std::string path = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/main_menu_" + name + ".png";
        std::filesystem::remove(path);
        request_window_screenshot(path);
        frame();
        return read_png(path);
    }
    void frame() {
        ASSERT_EQ(pre_render(), SUCCESS);
        build_main_menu_ui(model_ctx, presenter_ctx);
        EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);  // no GL error
    }
    // Every page at one window size.
    void check_pages(int width, int height) {
        const std::string size = std::to_string(width);
        const Pixels home = show(MAIN_MENU_HOME_PAGE, "home_" + size);
        ASSERT_EQ(home.width, width);
        ASSERT_EQ(home.height, height);
        EXPECT_GT(share_near(home, BACKGROUND, 0, 0, width, height / 4), 0.95);
        EXPECT_LT(share_near(home, BACKGROUND, 0, height * 3 / 4, width / 8, height), 0.97) << "the button texts";
        EXPECT_LT(share_near(home, BACKGROUND, width * 2 / 5, height / 3, width * 3 / 5, height * 3 / 5), 0.9)
            << "the logo pair";
        EXPECT_LT(share_near(home, BACKGROUND, width - width / 16, height - height / 16, width, height), 0.97)
            << "the community buttons";

        const Pixels credits = show(MAIN_MENU_CREDITS_PAGE, "credits_" + size);
        const int cx0 = int(0.35 * width) + 12;
        const int cy0 = int(0.25 * height) + 12;
        EXPECT_GT(share_near(credits, PAGE, cx0, cy0, int(0.65 * width) - 12, int(0.96 * height) - 12), 0.6);
        EXPECT_GT(share_near(credits, BACKGROUND, 0, cy0, int(0.34 * width), int(0.9 * height)), 0.99);

        const Pixels general = show(MAIN_MENU_OPTIONS_PAGE, "options_general_" + size);
        const int ox0 = int(0.2 * width) + 12;
        const int oy0 = int(0.05 * height) + 12;
        EXPECT_GT(share_near(general, PAGE, ox0, oy0, int(0.8 * width) - 12, int(0.95 * height) - 12), 0.5);
        EXPECT_GT(share_near(general, BACKGROUND, 0, oy0, int(0.19 * width), int(0.9 * height)), 0.99);

        options_page.select_tab = 1;
        const Pixels control = show(MAIN_MENU_OPTIONS_PAGE, "options_control_" + size);
        EXPECT_TRUE(options_page.is_open[1]);
        EXPECT_GT(share_near(control, PAGE, ox0, oy0, int(0.8 * width) - 12, int(0.95 * height) - 12), 0.5);
        options_page.select_tab = 0;
        frame();
    }

    ModelContext model_ctx{};
    PresenterContext presenter_ctx{};
};

TEST_F(MainMenuWindow, EveryPageAtFullHd) { check_pages(1920, 1080); }

// The language list shows every language in its own script while the game runs in English: the atlas the
// window draws with has each of their characters, none left to the replacement glyph.
TEST_F(MainMenuWindow, TheLanguageListsNamesHaveAllTheirGlyphs) {
    show(MAIN_MENU_OPTIONS_PAGE, "options_languages");
    for (const LanguageRow& row : LANGUAGES) {
        SCOPED_TRACE(row.name);
        ImFontGlyphRangesBuilder builder;
        builder.AddText(std::string(row.own_name).c_str());
        ImVector<ImWchar> ranges;
        builder.BuildRanges(&ranges);
        for (int k = 0; k + 1 < ranges.Size; k += 2) {
            for (ImWchar c = ranges[k]; c != 0 && c <= ranges[k + 1]; ++c) {
                SCOPED_TRACE(int(c));
                EXPECT_NE(igGetFont(font_regular)->FindGlyphNoFallback(c), nullptr);
                EXPECT_NE(igGetFont(font_bold)->FindGlyphNoFallback(c), nullptr);
            }
        }
    }
}

TEST_F(MainMenuWindow, EveryPageInASmallerWindow) {
    ASSERT_EQ(change_window_mode(false, 0, 0, 1280, 720), SUCCESS);
    for (int f = 0; f < 3; ++f) frame();
    check_pages(1280, 720);
    ASSERT_EQ(change_window_mode(false, 0, 0, 800, 600), SUCCESS);
    for (int f = 0; f < 3; ++f) frame();
    check_pages(800, 600);
    ASSERT_EQ(change_window_mode(false, 0, 0, 1920, 1080), SUCCESS);
}

}  // namespace
}  // namespace korvella
