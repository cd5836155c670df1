// The board popups in the real window under an X server (scripts/test starts Xvfb), in the game's fonts and
// with the build's pictures: a window's title bar with its close button, the small modal editors over the
// board, and a level's dialogue clicked through page by page. The screenshots are left in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "gui_probe.hpp"
#include "model/board/board_fixture.hpp"
#include "model/core/schematic.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/screens/board/popups/dialogue/dialogue.hpp"
#include "presenter/screens/board/popups/dialogue/info_page.hpp"
#include "presenter/screens/board/popups/dialogue/mentor_page.hpp"
#include "presenter/screens/board/popups/dialogue/unlock/level_complete.hpp"
#include "presenter/screens/board/popups/dialogue/unlock/unlocks.hpp"
#include "presenter/screens/board/popups/popup.hpp"
#include "presenter/screens/board/popups/static_value_editor.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const WindowSettings STORED_WINDOW{false, 40, 30, 1280, 720};
constexpr ImVec2 SCREEN{1280.0f, 720.0f};
constexpr double SCALE = 720.0 / 1080.0;  // min(1280 / 1920, 720 / 1080)

// Light pixels: text, the close cross, the toggle's wand.
int light_pixels(const Pixels& pixels, int x0, int y0, int x1, int y1) {
    return count_pixels(pixels, x0, y0, x1, y1, [](Rgb c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; });
}

class PopupWindow : public test::HelperTest {
protected:
    static void SetUpTestSuite() { open_window_session(STORED_WINDOW, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        HelperTest::SetUp();
        static_value_editor::state = {};
    }

    BoardPopups& popups() { return presenter_ctx.board.popups; }

    // Frames of the board's popups with `draw` before them, as the board screen draws its windows first; the
    // last one's picture.
    Pixels shoot(
        const std::string& name, const std::function<void()>& draw = [] {}) {
        const std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name;
        std::filesystem::remove(screenshot);
        // The modals size themselves to their content in the frames after they open.
        constexpr int FRAMES = 4;
        for (int frame = 0; frame < FRAMES; ++frame) {
            if (frame == FRAMES - 1) request_window_screenshot(screenshot);
            EXPECT_EQ(pre_render(), SUCCESS);
            draw();
            build_popups(model_ctx, presenter_ctx, popups(), SCREEN, SCALE);
            EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);  // no GL error
        }
        return read_png(screenshot);
    }

    // The modal's dark body around the screen's centre, with light text on it.
    static void expect_modal_in_the_middle(const Pixels& pixels) {
        ASSERT_EQ(pixels.width, 1280);
        ASSERT_EQ(pixels.height, 720);
        EXPECT_GT(pixels_near(pixels, 560, 320, 720, 400, rgb_of(0x303036FF)), 1000);
        EXPECT_EQ(pixels_near(pixels, 0, 0, 200, 200, rgb_of(0x303036FF)), 0) << "sized to its content";
        EXPECT_GT(light_pixels(pixels, 440, 260, 840, 460), 100) << "the title and the field's text";
    }
};

TEST_F(PopupWindow, ATitleBarWithItsCloseButtonAndCross) {
    constexpr ImVec2 POS{100.0f, 100.0f};
    constexpr float WIDTH = 600.0f;
    // A window of its own: the manual's slot stays closed, so the manual popup does not draw over it.
    Popup<ManualPage> popup{.is_open = true};
    const Pixels pixels = shoot("popup_title_bar.png", [&] {
        igSetNextWindowPos(POS);
        igSetNextWindowSize({WIDTH, 300.0f});
        igBegin("##TitleBarTest", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        PopupArgs<ManualPage> args = initArgs(popup, SCREEN, SCALE);
        build_title_bar(args, [&] { args.popup.is_open = false; });
        igEndChild();
        igText("A window popup below its title bar.");
        igEnd();
    });
    ASSERT_EQ(pixels.width, 1280);
    const float s = float(SCALE);
    const int bar_bottom = int(POS.y + 34.0f * s);
    EXPECT_GT(
        pixels_near(pixels, int(POS.x), int(POS.y), int(POS.x + WIDTH), bar_bottom, rgb_of(TITLE_BAR_COLOR_DEFAULT)),
        int(WIDTH * 34.0f * s * 0.7f))
        << "the bar fills its width";
    // The button at (W − 37, 7), 30 square, red around a light cross.
    const int left = int(POS.x + WIDTH - 37.0f * s);
    const int top = int(POS.y + 7.0f * s);
    const int side = int(30.0f * s);
    EXPECT_GT(pixels_near(pixels, left, top, left + side, top + side, rgb_of(CLOSE_BUTTON_COLOR)), side * side / 3);
    EXPECT_GT(light_pixels(pixels, left, top, left + side, top + side), 20) << "the cross";
    EXPECT_EQ(pixels_near(pixels, int(POS.x), top, left - 2, top + side, rgb_of(CLOSE_BUTTON_COLOR), 10), 0)
        << "one button, in the corner";
}

TEST_F(PopupWindow, TheStaticValueEditorWithItsAutomaticToggle) {
    const int64_t word = add(Component{.kind = com_not_word, .word_size = Bits{16}});
    open(popups().static_value_editor, StaticValueData{{word, NO_ID}, false, "16", {}});
    const Pixels pixels = shoot("popup_static_value.png");
    expect_modal_in_the_middle(pixels);
    std::optional<test::WindowRect> toggle = test::child_rect(static_value_editor::POPUP_ID, "##autosize");
    ASSERT_TRUE(toggle.has_value());
    const ImVec2 end = toggle->pos + toggle->size;
    const int wand = light_pixels(pixels, int(toggle->pos.x), int(toggle->pos.y), int(end.x), int(end.y));
    EXPECT_GT(wand, 6) << "the toggle's wand, at half the UI scale";
    EXPECT_LT(wand, 60) << "and no larger: a wand as large as the toggle lights some 150 pixels";
}

TEST_F(PopupWindow, TheWireCommentEditor) {
    const int64_t wire =
        add_wire(model_ctx.schematic, Wire{.comment = "carry out", .path = board_test::path_through({{0, 0}, {4, 0}})});
    open(popups().wire_comment_editor, WireCommentData{wire, "carry out"});
    expect_modal_in_the_middle(shoot("popup_wire_comment.png"));
}

TEST_F(PopupWindow, TheClockSpeedEditor) {
    open(popups().cycle_speed_editor, std::string("1000"));
    expect_modal_in_the_middle(shoot("popup_cycle_speed.png"));
}

TEST_F(PopupWindow, TheAddressJumperShowsItsHint) {
    const int64_t memory = add(Component{.kind = com_ram});
    open(popups().address_jumper, memory);
    expect_modal_in_the_middle(shoot("popup_address_jumper.png"));
}

TEST_F(PopupWindow, TheLinkRamModalWithItsThreeRows) {
    open(popups().assembler_watchee_linker,
         AssemblerWatcheeLinkerData{.name_prefix = make_text_buffer<LINK_RAM_FIELD_CAPACITY>("reg_"),
                                    .count = make_text_buffer<LINK_RAM_FIELD_CAPACITY>("16"),
                                    .word_size = Bits{8}});
    expect_modal_in_the_middle(shoot("popup_link_ram.png"));
}

class DialogueWindow : public PopupWindow {
protected:
    void SetUp() override {
        PopupWindow::SetUp();
        if (IsSkipped()) return;
        dialogue::state = {};
        info_page::state = {};
        mentor_page::state = {};
        // The page sounds are not this test's; nothing is played.
        dialogue::dialogue_services().play_sound = [](Sound) {};
        presenter_ctx.window_size = {SCREEN.x, SCREEN.y};
        presenter_ctx.ui_scale = SCALE;
        add_campaign_level("adder");
        loaded_level = "adder";
    }
    void TearDown() override {
        dialogue::dialogue_services() = dialogue::default_dialogue_services();
        PopupWindow::TearDown();
    }

    // Frames of the popups; the last one's picture when a name is given.
    Pixels frames(int count, const std::string& name = "") {
        const std::string screenshot = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name;
        for (int frame = 0; frame < count; ++frame) {
            if (!name.empty() && frame == count - 1) request_window_screenshot(screenshot);
            EXPECT_EQ(pre_render(), SUCCESS);
            build_popups(model_ctx, presenter_ctx, popups(), SCREEN, SCALE);
            EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);
        }
        return name.empty() ? Pixels{} : read_png(screenshot);
    }

    // Moves there, presses and lets go, a frame each, as the window hands the mouse to the GUI.
    void click(ImVec2 point) {
        gui_queue_mouse_move(point);
        gui_queue_mouse_button(0, true);
        gui_queue_mouse_button(0, false);
        frames(4);
    }
};

// Three info pages and a mentor page: each is centred on the screen under its title bar, and its button
// leads on; the last closes the dialogue.
TEST_F(DialogueWindow, APageAfterPageCentredUnderItsTitleBar) {
    std::vector<DialogueEntry> entries{{dia_mentor_smile, "That is all. [b]Good luck![/b]"},
                                       {dia_info_left, "Read each page, then press its [b]button[/b]."},
                                       {dia_info_centered, "Wires carry [color=#DEAA22]signals[/color]."},
                                       {dia_info_left, "Welcome to the workshop."},
                                       {dia_initialize, ""}};
    open(popups().dialogue, DialogueData{entries, false});
    const std::string window_name = dialogue::dialogue_window_name();
    const float s = float(SCALE);
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const Pixels pixels = frames(3, "dialogue_page_" + std::to_string(page) + ".png");
        ASSERT_EQ(pixels.width, 1280);
        const std::optional<test::WindowRect> window = test::window_rect(window_name.c_str());
        ASSERT_TRUE(window.has_value());
        // Each page is centred on the last one's centre, in whole pixels.
        EXPECT_NEAR(window->pos.x + window->size.x / 2.0f, SCREEN.x / 2.0f, 2.0f);
        EXPECT_NEAR(window->pos.y + window->size.y / 2.0f, SCREEN.y / 2.0f, 2.0f);
        const int left = int(window->pos.x);
        const int top = int(window->pos.y);
        const int right = int(window->pos.x + window->size.x);
        const int bar_bottom = int(window->pos.y + 34.0f * s);
        EXPECT_GT(pixels_near(pixels, left, top, right, bar_bottom, rgb_of(TITLE_BAR_COLOR_DEFAULT)),
                  int(window->size.x * 34.0f * s * 0.6f))
            << "the title bar across the top";
        EXPECT_GT(pixels_near(pixels, left, bar_bottom, right, int(window->pos.y + window->size.y), rgb_of(0x303036FF)),
                  int(window->size.x * 20.0f))
            << "the window's body";
        EXPECT_GT(light_pixels(pixels, left, bar_bottom, right, int(window->pos.y + window->size.y)), 50) << "text";
        if (page < 4) {
            click({window->pos.x + window->size.x / 2.0f, window->pos.y + window->size.y - 30.0f * s});
            continue;
        }
        // The mentor's button is centred right of the portrait (320 × 440 pixels, 0.9 of the window high less
        // 44 s), 30 s above the lower edge.
        const float portrait = 320.0f * (0.9f * window->size.y - 44.0f * s) / 440.0f;
        click({window->pos.x + (window->size.x + portrait) / 2.0f, window->pos.y + window->size.y - 50.0f * s});
    }
    frames(2);
    EXPECT_FALSE(popups().dialogue.is_open);
}

// A won level's page: the unlocked tiles and the statistics on the left, the badge, "Level Complete" and
// "Onwards" on the right; a manual tile opens the manual over it.
TEST_F(DialogueWindow, TheLevelCompletePageAndTheManualOpenedFromIt) {
    Level& level = campaign.levels["adder"];
    level.title = "Adder";
    level.unlocks_components = {com_and_bit, com_or_bit};
    level.unlocks_pages = {"Circuits/Gates"};
    level.unlocks_special = {"wire_color", "hex_numbers"};
    level_complete::level_complete_services().handle_potential_save =
        [](ModelContext&, int64_t, const std::optional<std::vector<std::string>>&) { return PotentialSave{}; };
    unlocks::idx_hovered = {};
    open(popups().dialogue, DialogueData{{{dia_unlocks, ""}, {dia_initialize, ""}}, true});
    const Pixels page = frames(4, "level_complete.png");
    ASSERT_EQ(page.width, 1280);
    const std::string window_name = dialogue::dialogue_window_name();
    const std::optional<test::WindowRect> window = test::window_rect(window_name.c_str());
    ASSERT_TRUE(window.has_value());
    const int left = int(window->pos.x);
    const int top = int(window->pos.y);
    const int middle = int(window->pos.x + window->size.x * 0.55f);
    const int right = int(window->pos.x + window->size.x);
    const int bottom = int(window->pos.y + window->size.y);
    EXPECT_GT(light_pixels(page, left, top, middle, bottom), 200) << "the headings and statistics";
    EXPECT_GT(light_pixels(page, middle, top, right, bottom), 200) << "\"Level Complete\" and \"Onwards\"";
    EXPECT_GT(pixels_near(page, middle, top, right, bottom, rgb_of(0x1B1B1BFF)),
              int(window->size.x * window->size.y * 0.2f))
        << "the right panel";
    EXPECT_GT(pixels_near(page, int(window->pos.x), int(window->pos.y), int(window->pos.x + window->size.x),
                          int(window->pos.y + window->size.y), rgb_of(0xEAEAEAFF)),
              int(5 * 50 * 50 * SCALE * SCALE * 0.3))
        << "the tiles";
    // The page tile is the third of five.
    const std::optional<test::WindowRect> tile = test::child_rect(window_name.c_str(), "##Unlock2");
    ASSERT_TRUE(tile.has_value());
    click(tile->pos + tile->size * 0.5f);
    const Pixels manual = frames(3, "level_complete_manual.png");
    EXPECT_TRUE(popups().manual.is_open);
    EXPECT_TRUE(popups().dialogue.is_open);
    EXPECT_TRUE(test::window_drawn("##Manual"));
    EXPECT_GT(pixels_near(manual, 200, 200, 1080, 520, rgb_of(0x303036FF)), 100000) << "the manual's body";
    level_complete::level_complete_services() = level_complete::default_level_complete_services();
}

// A copy that could not be written: the page keeps its badge, "Level Complete" and "Onwards", and names the
// failure in red between the title and the button, inside the right panel.
TEST_F(DialogueWindow, AFailedCopyIsNamedOnTheLevelCompletePage) {
    campaign.levels["adder"].title = "Adder";
    level_complete::level_complete_services().handle_potential_save =
        [](ModelContext&, int64_t, const std::optional<std::vector<std::string>>&) -> PotentialSave {
        throw FileError("Failed to write /save/schematics/latch/Default/circuit.data: No space left on device");
    };
    open(popups().dialogue, DialogueData{{{dia_unlocks, ""}, {dia_initialize, ""}}, true});
    const Pixels page = frames(4, "level_complete_copy_failed.png");
    level_complete::level_complete_services() = level_complete::default_level_complete_services();
    ASSERT_EQ(page.width, 1280);
    EXPECT_TRUE(popups().dialogue.is_open);
    const std::string window = dialogue::dialogue_window_name();
    const std::optional<test::WindowRect> panel = test::child_rect(window.c_str(), "##Button");
    ASSERT_TRUE(panel.has_value());
    const std::optional<test::WindowRect> message =
        test::child_rect(test::child_name(window.c_str(), "##Button").c_str(), "##CopyErrors");
    ASSERT_TRUE(message.has_value());
    const int left = int(panel->pos.x);
    const int right = int(panel->pos.x + panel->size.x);
    const int bottom = int(panel->pos.y + panel->size.y);
    const int red = count_pixels(page, left, int(message->pos.y), right, int(message->pos.y + message->size.y),
                                 [](Rgb c) { return c[0] > 180 && c[1] < 140 && c[2] < 140; });
    EXPECT_GT(red, 200) << "the message";
    EXPECT_LT(message->pos.y + message->size.y, float(bottom) - 70.0f * float(SCALE)) << "above Onwards";
    EXPECT_GT(light_pixels(page, left, bottom - int(70.0f * SCALE), right, bottom), 50) << "\"Onwards\"";
}

}  // namespace
}  // namespace korvella
