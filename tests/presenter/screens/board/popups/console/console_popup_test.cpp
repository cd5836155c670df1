// The board's console popup: its window over the top-right quarter, the console inside laid out with the
// window's size of the frame before, the close by `q`, the first frame's focus; then the console opened
// with the board's own key and popup hooks, and a wait begun on the board finished in the main menu's console.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "popup_fixture.hpp"
#include "presenter/input/widget_fixture.hpp"
#include "presenter/screens/board/popups/console/console.hpp"
#include "presenter/screens/console/console.hpp"
#include "presenter/screens/console/console_services.hpp"

namespace korvella {
namespace {

std::vector<ServerRequest>& sent_requests() {
    static std::vector<ServerRequest> requests;
    return requests;
}

template <class Base>
class ConsolePopupFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        console_popup::state = {};
        sent_requests().clear();
        console_services.send_request = [](const ServerRequest& request) { sent_requests().push_back(request); };
    }
    void TearDown() override {
        console_services = {};
        console_popup::state = {};
        Base::TearDown();
    }
};

class ConsolePopup : public ConsolePopupFixture<test::PopupTest> {
protected:
    Popup<Vector2>& slot() { return popups().console; }
    // The console's log inside the window.
    std::optional<test::WindowRect> history() {
        const std::string console = test::child_name(console_popup::WINDOW_ID, "##Console");
        return test::child_rect(console.c_str(), "##History");
    }
    std::string input_text() const {
        return buffer_to_string(std::span<const char>(presenter_ctx.console.input_buffer));
    }
};

TEST_F(ConsolePopup, TheTopRightQuarterOfTheScreen) {
    slot().is_open = true;
    EXPECT_EQ(slot().data, Vector2{}) << "nothing recorded before the first build";
    frame();
    const std::optional<test::WindowRect> window = test::window_rect(console_popup::WINDOW_ID);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->pos, (ImVec2{960.0f, 0.0f}));
    EXPECT_EQ(window->size, (ImVec2{960.0f, 540.0f}));
    EXPECT_EQ(slot().data, (Vector2{960.0f, 540.0f}));
    const std::optional<test::WindowRect> console = test::child_rect(console_popup::WINDOW_ID, "##Console");
    ASSERT_TRUE(console.has_value());
    EXPECT_EQ(console->size.x, 960.0f) << "a width of 0 in the first frame takes the window's";
}

TEST_F(ConsolePopup, TheConsoleFollowsAResizedWindowOneFrameLater) {
    slot().is_open = true;
    idle();
    const float first = history()->size.y;
    ImGui::SetWindowSize(console_popup::WINDOW_ID, {800.0f, 450.0f});
    frame();
    EXPECT_EQ(test::window_rect(console_popup::WINDOW_ID)->size, (ImVec2{800.0f, 450.0f}));
    EXPECT_EQ(history()->size.y, first) << "laid out with the size of the frame before";
    EXPECT_EQ(slot().data, (Vector2{800.0f, 450.0f}));
    frame();
    EXPECT_EQ(history()->size.y, first - 90.0f);
    EXPECT_EQ(history()->size.x, 800.0f);
}

TEST_F(ConsolePopup, TheWindowKeepsAtLeastAThirdOfTheScreenEachWay) {
    slot().is_open = true;
    idle();
    ImGui::SetWindowSize(console_popup::WINDOW_ID, {100.0f, 100.0f});
    frame();
    EXPECT_EQ(test::window_rect(console_popup::WINDOW_ID)->size, (ImVec2{576.0f, 324.0f}));
}

TEST_F(ConsolePopup, AMovedWindowStaysUntilTheScreenSizeChanges) {
    slot().is_open = true;
    idle();
    test::move_window(console_popup::WINDOW_ID, {100.0f, 100.0f});
    idle();
    EXPECT_EQ(test::window_rect(console_popup::WINDOW_ID)->pos, (ImVec2{100.0f, 100.0f}));
    screen = {1280.0f, 1024.0f};
    frame();
    EXPECT_EQ(test::window_rect(console_popup::WINDOW_ID)->pos, (ImVec2{640.0f, 0.0f}));
    EXPECT_EQ(test::window_rect(console_popup::WINDOW_ID)->size, (ImVec2{640.0f, 512.0f}));
}

TEST_F(ConsolePopup, TheFirstFrameGivesTheInputTheKeyboard) {
    presenter_ctx.console.input_buffer.assign(CONSOLE_INPUT_BYTES, '\0');  // kept from an earlier opening
    slot().is_open = true;
    frame();
    EXPECT_FALSE(console_popup::state.has_just_opened) << "for one build only";
    frame();
    type("abc");
    EXPECT_EQ(input_text(), "abc");
    EXPECT_TRUE(presenter_ctx.console.input_active);
}

class ConsolePopupSound : public ConsolePopupFixture<test::PopupSoundTest> {};

TEST_F(ConsolePopupSound, QClosesItWithTheButtonSound) {
    popups().console.is_open = true;
    idle();
    type("q");
    const long before = sounds_played();
    press(ImGuiKey::Enter);
    EXPECT_FALSE(popups().console.is_open);
    EXPECT_EQ(sounds_played() - before, 1);
    EXPECT_TRUE(presenter_ctx.console.logs.empty());
    frame();
    EXPECT_FALSE(test::window_drawn(console_popup::WINDOW_ID));
}

// A wait begun in the popup goes on while no console shows and ends in the next console drawn, here the one
// the main menu draws at its top right.
TEST_F(ConsolePopup, AWaitBegunOnTheBoardFinishesInTheMainMenusConsole) {
    set_progress_string(setting_server_token, "tok");
    set_progress_string(setting_language, "German");
    slot().is_open = true;
    idle();
    type("check_translation");
    press(ImGuiKey::Enter);
    ASSERT_EQ(sent_requests().size(), 1u);
    ASSERT_TRUE(presenter_ctx.console.waiting);
    slot().is_open = false;
    idle();
    ServerResponse answer{.success = true, .kind = req_check_translation};
    answer.check_count_missing = 4;
    presenter_ctx.console.response = answer;
    EXPECT_TRUE(presenter_ctx.console.waiting) << "no console drew";

    begin_headless_frame();
    igSetCursorPos({920.0f, 0.0f});
    igBegin("Main menu", nullptr, ImGuiWindowFlags_NoTitleBar);
    bool open = true;
    build_console(model_ctx, presenter_ctx, open, false, {1000.0f, 600.0f}, {1920.0f, 1080.0f}, test::SCALE);
    igEnd();
    ASSERT_EQ(end_headless_frame(), "");
    EXPECT_FALSE(presenter_ctx.console.waiting);
    EXPECT_EQ(presenter_ctx.console.logs.back(),
              (ConsoleLog{"Checking translation progress with server\n4 missing entries", clk_info}));
}

// The console key on the board as the game runs it: the board's input opens the popup, and the game's own
// hook table draws the console, whose input takes a typed command.
class ConsoleOnTheBoard : public ConsolePopupFixture<input_test::WidgetBoardTest> {
protected:
    void SetUp() override {
        ConsolePopupFixture::SetUp();
        draw_scene = [this] {
            build_popups(model_ctx, presenter_ctx, presenter_ctx.board.popups, {1920.0f, 1080.0f}, 1.0,
                         board_popup_hooks());
        };
    }
};

TEST_F(ConsoleOnTheBoard, TheConsoleKeyOpensAConsoleThatTakesACommand) {
    const std::vector<input_test::FrameResult> pressed = run({input_test::keys_held({ImGuiKey::Q}), {}});
    EXPECT_EQ(pressed[0].sounds, std::vector<Sound>{snd_start});
    ASSERT_TRUE(presenter_ctx.board.popups.console.is_open);
    // While the console's input holds the keyboard, the scene reports the board unfocused.
    const input_test::ScriptFrame typing{.gui_flags = 0, .typed = "frobnicate"};
    run({{.gui_flags = 0}, typing, input_test::keys_held({ImGuiKey::Enter}, 0)});
    EXPECT_TRUE(test::window_drawn(console_popup::WINDOW_ID));
    EXPECT_EQ(presenter_ctx.console.logs,
              (std::vector<ConsoleLog>{{"frobnicate", clk_command}, {"Command not recognized.", clk_error}}));
    EXPECT_TRUE(presenter_ctx.board.popups.console.is_open);
}

}  // namespace
}  // namespace korvella
