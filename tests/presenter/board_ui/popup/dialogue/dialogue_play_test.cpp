// The dialogue on the level flow as the game runs it: a level of the test campaign loaded through the level
// flow, with the build worker, the compiler and the network thread running, and the popups built each frame
// from the game's own hook table in the headless GUI. Textures come from the fake engine; sounds go to an
// OpenAL without a device.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gui_probe.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/audio/fake_openal.hpp"
#include "presenter/board_ui/popup/dialogue/dialogue.hpp"
#include "presenter/board_ui/popup/popup.hpp"
#include "presenter/renderer/texture/texture.hpp"
#include "presenter/utilities/level_flow/level_flow_play_fixture.hpp"
#include "presenter/utilities/level_flow/level_frontend.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

constexpr ImVec2 SCREEN{1920.0f, 1080.0f};

class DialoguePlay : public test::LevelFlowPlayTest {
protected:
    void SetUp() override {
        LevelFlowPlayTest::SetUp();
        start_headless_gui(SCREEN);
        fake_platform() = {};
        set_game_engine(&engine);
        texture_store() = {};
        install_fake_openal();
        fake_openal().has_device = false;
    }

    void TearDown() override {
        texture_store() = {};
        set_game_engine(nullptr);
        stop_headless_gui();
        LevelFlowPlayTest::TearDown();
    }

    // One frame of the board's popups, which records the screen at its end as the board screen does.
    void frame(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        build_popups(model_ctx, presenter_ctx, presenter_ctx.board.popups, SCREEN, 1.0, board_popup_hooks());
        EXPECT_EQ(end_headless_frame(), "");
        presenter_ctx.window_size = {SCREEN.x, SCREEN.y};
        presenter_ctx.ui_scale = 1.0;
    }

    // The page's button, centred 30 above the dialogue window's lower edge.
    void click_page_button() {
        std::optional<test::WindowRect> window = test::window_rect(dialogue::dialogue_window_name().c_str());
        ASSERT_TRUE(window.has_value());
        HeadlessInput over;
        over.mouse_pos = {window->pos.x + window->size.x / 2.0f, window->pos.y + window->size.y - 30.0f};
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        frame(over);
        frame(down);
        frame(over);
    }

    GameEngine engine = fake_game_engine();
};

TEST_F(DialoguePlay, ALevelsDialogueShowsItsPagesAndCloses) {
    start();
    campaign.levels[game_test::INVERTER].dialogue = {{dia_info_left, "Build an inverter."},
                                                     {dia_info_centered, "Then run it."}};
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, game_test::INVERTER, SanitizedFolder{}, true));
    const Popup<DialogueData>& dialogue = presenter_ctx.board.popups.dialogue;
    ASSERT_TRUE(dialogue.is_open);
    EXPECT_FALSE(is_all_hidden(presenter_ctx.board.popups));

    frame();
    frame();
    const std::string window = dialogue::dialogue_window_name();
    EXPECT_EQ(window, "##Dialogue_inverter");
    ASSERT_TRUE(test::window_drawn(window.c_str()));
    EXPECT_NE(test::drawn_text(window.c_str()).find("Continue"), std::string::npos);
    click_page_button();
    frame();
    EXPECT_NE(test::drawn_text(window.c_str()).find("Close"), std::string::npos);
    click_page_button();
    frame();
    EXPECT_FALSE(dialogue.is_open);
    EXPECT_TRUE(is_all_hidden(presenter_ctx.board.popups));
    EXPECT_FALSE(test::window_drawn(window.c_str()));
}

}  // namespace
}  // namespace korvella
