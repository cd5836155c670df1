// The main menu's frame and home page: the button column, hovers and their sound, the button actions, the
// resolution log line, the page switch.
#include <gtest/gtest.h>

#include "menu_fixture.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/screens/main_menu/common.hpp"
#include "presenter/screens/main_menu/home_actions.hpp"

namespace korvella::test {
namespace {

// Fixture for the home page. Button positions are computed from the expected layout and not read
// back from the frame, so a shifted column makes the hover and click tests fail.
class HomePage : public MainMenuTest {
protected:
    // Both conditions are needed for the hub and profile buttons. The token holds a space and an
    // ampersand so that the profile test can see them encoded.
    void unlock_hub() {
        level_progress["xor_gate"].completed = true;
        set_progress_string(setting_server_token, "tok en&1");
    }
    // The home buttons' text line with its spacing, at the UI scale (13-pixel font at 1.2 s, plus 5 s).
    static float line(float s) { return 13.0f * 1.2f * s + 5.0f * s; }
    // The middle of button i of n, at the screen's height and UI scale.
    static ImVec2 button(int i, int n, float height = SCREEN.y, float s = 1.0f) {
        // The last line's own spacing of 5 is part of n lines, so 20 more put the end of the text
        // 25 above the bottom. For five buttons at full size the top is 1080 - (103 + 20) = 957,
        // and the first button's middle is 7.8, half a text line, below that.
        const float top = height - (line(s) * float(n) + 20.0f * s);
        return {38.0f * s + 5.0f, top + line(s) * float(i) + 7.8f * s};
    }
    // A bit mask in which bit i stands for the i-th button shown, 0 when the mouse is on none.
    uint16_t hovered() const { return presenter_ctx.main_menu_home.hover_state.previous; }
};

struct ButtonCase {
    bool complete;
    const char* token;
    // The expected column from top to bottom.
    std::vector<HomeButton> shown;
};

TEST_F(HomePage, FiveOrSevenButtonsByTheXorGateAndTheToken) {
    const ButtonCase cases[] = {
        {false, "", {hb_play_campaign, hb_sandbox, hb_options, hb_credits, hb_exit}},
        {true, "", {hb_play_campaign, hb_sandbox, hb_options, hb_credits, hb_exit}},
        {false, "token", {hb_play_campaign, hb_sandbox, hb_options, hb_credits, hb_exit}},
        {true, "token", {hb_play_campaign, hb_sandbox, hb_schematic_hub, hb_profile, hb_options, hb_credits, hb_exit}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.token) + (c.complete ? " complete" : " not complete"));
        // Both values are set in every case, since progress and settings carry over from the case
        // before.
        level_progress["xor_gate"].completed = c.complete;
        set_progress_string(setting_server_token, c.token);
        EXPECT_EQ(shown_home_buttons(), c.shown);
    }
}

// The GUI puts each line at a whole pixel, so the column's end may lie a few pixels higher than 25 s.
TEST_F(HomePage, TheColumnEndsTwentyFiveUnitsAboveTheBottomAndHoverIndicesCountShownButtons) {
    idle(1);  // the GUI knows the window from its second frame on
    // Five comes first because unlock_hub only adds buttons and nothing in the loop takes them
    // away again.
    for (int n : {5, 7}) {
        SCOPED_TRACE(n);
        if (n == 7) unlock_hub();
        for (int i = 0; i < n; ++i) {
            hover(button(i, n));
            // Bits follow the shown column and not the button's identity: Options is bit 2 among
            // five buttons and bit 4 among seven.
            EXPECT_EQ(hovered(), 1u << i) << "button " << i;
        }
        // The last line's text spans about 1039.4 to 1055 for five buttons. 1050 lies inside it,
        // and 1056 in the check below is already past its end.
        hover({43.0f, SCREEN.y - 25.0f - 5.0f});
        EXPECT_EQ(hovered(), 1u << (n - 1)) << "the last line's bottom";
        hover({43.0f, SCREEN.y - 25.0f + 1.0f});
        EXPECT_EQ(hovered(), 0u);
    }
}

TEST_F(HomePage, TheColumnScalesWithTheWindow) {
    start_headless_gui({1280.0f, 720.0f});
    idle(1);
    // With s = 2/3 a line is 13.73 high and the column of five starts at 638, so the last button's
    // middle is near 698.
    const float s = 720.0f / 1080.0f;
    hover(button(4, 5, 720.0f, s));
    EXPECT_EQ(hovered(), 1u << 4);
    hover({43.0f * s, 720.0f - 25.0f * s - 4.0f});
    EXPECT_EQ(hovered(), 1u << 4);
    EXPECT_NEAR(presenter_ctx.ui_scale, 2.0 / 3.0, 1e-6);
}

TEST_F(HomePage, ButtonOverPlaysOncePerNewHoverAndNeverWhileResting) {
    idle(1);
    hover(button(0, 5));
    // The mouse rests on the same button, which must add no second sound.
    hover(button(0, 5));
    EXPECT_EQ(menu_calls().sounds, std::vector<Sound>{snd_button_over});
    hover(button(1, 5));
    // Empty space is silent but ends the hover, so coming back to the same button counts as new.
    // The sounds are for button 0, button 1 and button 1 again.
    hover({900.0f, 300.0f});
    hover(button(1, 5));
    EXPECT_EQ(menu_calls().sounds, (std::vector<Sound>{snd_button_over, snd_button_over, snd_button_over}));
}

TEST_F(HomePage, OneResolutionLinePerSizeChange) {
    testing::internal::CaptureStdout();
    idle();
    start_headless_gui({1280.0f, 720.0f});
    idle();
    // A line is logged when the window's size differs from the one stored in the presenter
    // context, which is then updated; the frames that follow at the same size log nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Resolution:  1920.0 x 1080.0\nResolution:  1280.0 x 720.0\n");
    EXPECT_EQ(presenter_ctx.window_size, (Vector2{1280.0f, 720.0f}));
}

TEST_F(HomePage, ReturningFromTheBoardWithoutResizingLogsNothing) {
    presenter_ctx.window_size = {1920.0f, 1080.0f};  // stored by the board's frames
    testing::internal::CaptureStdout();
    idle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// One start of the campaign: the level in memory, the level stored as current, the loads expected
// in order, and the scene reached.
struct CampaignCase {
    const char* loaded;
    const char* current;
    std::vector<std::string> loads;
    Scene scene;
};

TEST_F(HomePage, PlayCampaignContinuesTheLoadedLevelOrLoadsTheStoredOne) {
    const CampaignCase cases[] = {
        {"sandbox", "nand_gate", {"nand_gate"}, Scene::SceneBoard},
        {"preview_foundry", "nand_gate", {"nand_gate"}, Scene::SceneBoard},
        {"preview_architecture", "", {"main"}, Scene::SceneLevelMap},             // nothing stored: the map
        {"sandbox", "gone_level", {"gone_level", "main"}, Scene::SceneLevelMap},  // refused: the map
        {"main", "nand_gate", {}, Scene::SceneLevelMap},
        {"nand_gate", "xor_gate", {}, Scene::SceneBoard},
    };
    for (const CampaignCase& c : cases) {
        SCOPED_TRACE(std::string(c.loaded) + " / " + c.current);
        // The call record, the scene and the loaded level outlive a case, so each is put back
        // before the next one.
        menu_calls().level_loads.clear();
        presenter_ctx.scene = Scene::SceneMainMenu;
        loaded_level = c.loaded;
        set_progress_string(setting_current_level, c.current);
        play_campaign(model_ctx, presenter_ctx);
        EXPECT_EQ(menu_calls().level_loads, c.loads);
        EXPECT_EQ(presenter_ctx.scene, c.scene);
    }
}

TEST_F(HomePage, AClickPlaysButtonThenActs) {
    // With the map already loaded the first click causes no load, so the record further down holds
    // the sandbox alone.
    loaded_level = "main";
    click(button(0, 5));
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneLevelMap);
    // The mouse arrives before it presses, so the hover sound precedes the click sound.
    EXPECT_EQ(menu_calls().sounds, (std::vector<Sound>{snd_button_over, snd_button}));
    presenter_ctx.scene = Scene::SceneMainMenu;
    click(button(1, 5));
    EXPECT_EQ(menu_calls().level_loads, std::vector<std::string>{"sandbox"});
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneBoard);
}

TEST_F(HomePage, OptionsAndCreditsSwitchThePage) {
    click(button(2, 5));
    EXPECT_EQ(presenter_ctx.main_menu_page, MAIN_MENU_OPTIONS_PAGE);
    // The click has left the home page, and the column takes clicks only there.
    presenter_ctx.main_menu_page = MAIN_MENU_HOME_PAGE;
    click(button(3, 5));
    EXPECT_EQ(presenter_ctx.main_menu_page, MAIN_MENU_CREDITS_PAGE);
}

TEST_F(HomePage, ExitFinishesItsFrame) {
    // The click is spelled out as three frames, hover, press and release, so that the state can be
    // changed between them.
    HeadlessInput over;
    over.mouse_pos = button(4, 5);
    frame(over);
    // Both values are cleared after the hover frame, so what is read at the end was written by the
    // press or release frame.
    presenter_ctx.window_size = {};
    presenter_ctx.ui_scale = 0.0;
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    frame(down);
    testing::internal::CaptureStdout();
    frame(over);  // the release clicks
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(presenter_ctx.main_menu_flags.quit_requested);
    EXPECT_EQ(presenter_ctx.window_size, (Vector2{1920.0f, 1080.0f}));
    EXPECT_EQ(presenter_ctx.ui_scale, 1.0);
}

TEST_F(HomePage, TheHubButtonSizesTheSearchOnceAndAsksForTheListEachTime) {
    unlock_hub();
    click(button(2, 7));
    EXPECT_EQ(presenter_ctx.main_menu_page, MAIN_MENU_HUB_PAGE);
    ASSERT_EQ(presenter_ctx.hub.hub_search.size(), 50u);
    // This mark shows whether the second click fills the buffer anew. It must survive, while the
    // list is requested on each click.
    presenter_ctx.hub.hub_search[0] = 'x';
    presenter_ctx.main_menu_page = MAIN_MENU_HOME_PAGE;
    click(button(2, 7));
    EXPECT_EQ(presenter_ctx.hub.hub_search.size(), 50u);
    EXPECT_EQ(presenter_ctx.hub.hub_search[0], 'x');
    EXPECT_EQ(menu_calls().hub_lists, 2);
}

TEST_F(HomePage, TheProfileOpensThroughTheOpenerWithoutAShell) {
    unlock_hub();
    set_progress_string(setting_profile_page_address, "https://scores.example.org");
    click(button(3, 7));
    ASSERT_EQ(menu_calls().programs.size(), 1u);
    // The program and the address are separate arguments, so no shell splits or expands them. In
    // the token the space becomes %20 and the ampersand %26; left as it is, the ampersand would
    // start a new query parameter.
    EXPECT_EQ(menu_calls().programs[0],
              (std::vector<std::string>{"xdg-open", "https://scores.example.org/auth?token=tok%20en%261"}));
}

TEST_F(HomePage, AProfileWithoutAnHttpsSiteOpensNothingAndLogsNoToken) {
    unlock_hub();
    set_progress_string(setting_profile_page_address, "http://scores.example.org");
    testing::internal::CaptureStdout();
    // The action is called directly, without a drawn frame, so the captured output is its own.
    press_home_button(model_ctx, presenter_ctx, hb_profile);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(menu_calls().programs.empty());
    // "tok" begins both the token and the name of its query parameter, so neither the bare token
    // nor the full address can slip into the log.
    EXPECT_EQ(out.find("tok"), std::string::npos) << out;
}

TEST_F(HomePage, TheConsoleIsDrawnWhileOpen) {
    idle(1);
    EXPECT_EQ(menu_calls().consoles, 0);
    presenter_ctx.main_menu_flags.main_menu_console_open = true;
    idle(1);
    EXPECT_EQ(menu_calls().consoles, 1);
}

TEST_F(HomePage, APageAboveThreeShowsOnlyTheFootnote) {
    // The logo is available, so the empty image list below means that the page skips it and not
    // that it was missing.
    add_image("common/logo.png", 400, 200);
    presenter_ctx.main_menu_page = 4;
    // This is where Exit stands on the home page; here the click must reach nothing.
    click(button(4, 5));
    EXPECT_FALSE(presenter_ctx.main_menu_flags.quit_requested);
    EXPECT_TRUE(images_drawn("Main menu").empty());
    const std::vector<Drawn> texts = runs_in_color("Main menu", COLOR_TEXT_NORMAL);
    ASSERT_FALSE(texts.empty());
    // The version label is centred at 1830, while the home column starts at 38.
    for (const Drawn& text : texts) EXPECT_GT(text.min.x, 1700.0f) << "only the version label";
}

TEST_F(HomePage, TheLogoPairIsCentredWithAFixedGap) {
    add_image("common/logo_header.png", 200, 40);  // drawn at 0.6125 the pixel size
    add_image("common/logo.png", 400, 160);
    for (ImVec2 screen : {SCREEN, ImVec2{1280.0f, 720.0f}}) {
        SCOPED_TRACE(screen.x);
        start_headless_gui(screen);
        idle(1);
        // Both sizes are 16 to 9, so the height alone gives the UI scale.
        const float s = screen.y / 1080.0f;
        const std::vector<std::pair<uint32_t, Drawn>> images = images_drawn("Main menu");
        ASSERT_EQ(images.size(), 2u);
        const Drawn& header = images[0].second;
        const Drawn& logo = images[1].second;
        // The sizes come from the images: 200 * 0.6125 = 122.5 for the header's width and 160 *
        // 0.6125 = 98 for the logo's height, both times s.
        EXPECT_NEAR(header.max.x - header.min.x, 122.5f * s, 0.01f);
        EXPECT_NEAR(logo.max.y - logo.min.y, 98.0f * s, 0.01f);
        EXPECT_NEAR(logo.min.y - header.max.y, 20.0f, 0.01f);
        // The pair is centred as one block. At full size it is 24.5 + 20 + 98 = 142.5 high, so it
        // runs from 468.75 to 611.25 around 540. The gap of 20 is not scaled, the images are.
        EXPECT_NEAR((header.min.y + logo.max.y) / 2.0f, screen.y / 2.0f, 0.01f);
        EXPECT_NEAR(logo.centre().x, screen.x / 2.0f, 0.01f);
    }
}

}  // namespace
}  // namespace korvella::test
