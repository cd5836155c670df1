// The dialogue on the level flow as the game runs it: a level of the test campaign loaded through the level
// flow, with the build worker, the compiler and the network thread running, and the popups built each frame
// from the game's own hook table in the headless GUI. Textures come from the fake engine; sounds go to an
// OpenAL without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "gui_probe.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/levels/current_level_completion.hpp"
#include "presenter/flows/levels/level_flow_play_fixture.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/screens/board/popups/dialogue/dialogue.hpp"
#include "presenter/screens/board/popups/popup.hpp"
#include "presenter/services/sound/fake_openal.hpp"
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

// A completed level: the page shows its tiles and statistics and copies the solution where the level asks (the
// inverter goes to "latch" and "adder_isa"); "Onwards" ends the page.
TEST_F(DialoguePlay, AWonLevelShowsTheLevelCompletePageAndSavesItsCopies) {
    start();
    Level& inverter = campaign.levels[game_test::INVERTER];
    inverter.unlocks_components = {com_not_bit};
    inverter.unlocks_special = {"hex_numbers"};
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, game_test::INVERTER, SanitizedFolder{}, true));
    // As the console completes it: the board holds no solution the win check would accept.
    complete_current_level_from_console(model_ctx, presenter_ctx, true);
    const Popup<DialogueData>& dialogue = presenter_ctx.board.popups.dialogue;
    ASSERT_TRUE(dialogue.is_open);
    ASSERT_EQ(dialogue.data.entries.size(), 3u) << "initialize, the page and the closing entry";
    frame();
    frame();
    const std::string window = dialogue::dialogue_window_name();
    ASSERT_TRUE(test::window_drawn(window.c_str()));
    const std::string text = test::drawn_text(window.c_str());
    for (const char* shown : {"Unlocks", "FF", "Stats", "LevelComplete", "Onwards"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    }
    EXPECT_FALSE(test::child_name(window.c_str(), "##Unlock1").empty());
    ASSERT_TRUE(dialogue.data.save_result.has_value());
    EXPECT_FALSE(dialogue.data.save_result->conflict);
    EXPECT_TRUE(std::filesystem::exists(saved("schematics/latch/Default/circuit.data")));
    EXPECT_TRUE(std::filesystem::exists(saved("schematics/adder_isa/Default/circuit.data")));

    const std::optional<test::WindowRect> rect = test::window_rect(window.c_str());
    HeadlessInput over;
    over.mouse_pos = {rect->pos.x + rect->size.x * 0.775f, rect->pos.y + rect->size.y - 50.0f};
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    frame(over);
    frame(down);
    frame(over);
    EXPECT_TRUE(std::none_of(dialogue.data.entries.begin(), dialogue.data.entries.end(),
                             [](const DialogueEntry& entry) { return entry.kind == dia_unlocks; }));
}

}  // namespace
}  // namespace korvella
