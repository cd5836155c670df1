// The main menu's keys, through frame scripts.
#include "presenter/input/main_menu_io.hpp"

#include <gtest/gtest.h>

#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {
namespace {

using enum ImGuiKey;

// A page other than the home page, so that Escape has a page to step back from.
constexpr uint8_t OPTIONS_PAGE = 2;

class MainMenuKeys : public FrameScriptTest {
protected:
    void SetUp() override {
        FrameScriptTest::SetUp();
        // Has to follow the base SetUp, which selects the board scene.
        presenter_ctx.scene = Scene::SceneMainMenu;
    }
    bool console_open() const { return presenter_ctx.main_menu_flags.main_menu_console_open; }
};

TEST_F(MainMenuKeys, EscapeStepsBackOncePerPress) {
    presenter_ctx.main_menu_page = OPTIONS_PAGE;
    // Escape works here with Ctrl held, whereas the console shortcut needs an exact match.
    menu_frame({LeftCtrl, Escape});
    EXPECT_EQ(presenter_ctx.main_menu_page, MAIN_MENU_HOME_PAGE);
    // The same keys as in the frame before, so this is no new press although the home page is now
    // showing.
    menu_frame({LeftCtrl, Escape});
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneMainMenu) << "held: no second step";
    // The empty frame releases Escape; the next one is a new press and leaves the home page for
    // the board.
    menu_frame({});
    menu_frame({Escape});
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneBoard);
}

TEST_F(MainMenuKeys, EscapeOnTheCampaignMapOpensTheLevelMap) {
    // The loaded level decides where Escape leads: "main" gives the level map, the fixture's level
    // the board.
    loaded_level = "main";
    menu_frame({Escape});
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneLevelMap);
}

TEST_F(MainMenuKeys, TheConsoleShortcutOnTheHomePageOnly) {
    menu_frame({Q});
    EXPECT_TRUE(console_open());
    // Q must be released between presses, or the next frame would count as holding it.
    menu_frame({});
    menu_frame({LeftShift, Q});
    EXPECT_TRUE(console_open()) << "exact match";
    menu_frame({});
    menu_frame({Q});
    EXPECT_FALSE(console_open());

    menu_frame({});
    presenter_ctx.main_menu_page = OPTIONS_PAGE;
    menu_frame({Q});
    EXPECT_FALSE(console_open());
}

// A "q" typed into the console's input is text, not the shortcut.
TEST_F(MainMenuKeys, TheConsoleShortcutDoesNotCloseAConsoleBeingTypedIn) {
    menu_frame({Q});
    menu_frame({});
    // Set by hand, since menu_frame draws no console that could report an active input.
    presenter_ctx.console.input_active = true;
    menu_frame({Q});
    EXPECT_TRUE(console_open());
    menu_frame({});
    presenter_ctx.console.input_active = false;
    menu_frame({Q});
    EXPECT_FALSE(console_open());
}

TEST_F(MainMenuKeys, EscapeWinsOverTheConsole) {
    menu_frame({Q});
    menu_frame({});
    // Both keys go down in one frame, so the handler has to choose; the console stays as the first
    // Q left it.
    menu_frame({Escape, Q});
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneBoard);
    EXPECT_TRUE(console_open()) << "not flipped in the frame Escape left";
}

TEST_F(MainMenuKeys, ModifiersAloneDoNothing) {
    menu_frame({LeftCtrl});
    menu_frame({LeftCtrl, LeftShift});
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneMainMenu);
    EXPECT_FALSE(console_open());
}

}  // namespace
}  // namespace korvella::input_test
