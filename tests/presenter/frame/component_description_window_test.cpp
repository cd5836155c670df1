// The component description under an X server (scripts/test starts Xvfb) with Mesa's llvmpipe, in whole game
// frames with the game's fonts and the previews rendered on the first frame: a running AND gate shows its
// truth table with the column of its inputs highlighted, and a keyboard its manual button, picture and note.
// The screenshots are left in the build folder.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/frame/frame_loop.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/bottom_panel/component_description/demo_tables.hpp"
#include "presenter/screens/board/bottom_panel/component_description/panel_frame.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/services/sound/openal/openal.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr float S = 720.0f / 1080.0f;
constexpr int PANEL_TOP = HEIGHT - int(300.0f * S);

void put_state(int64_t offset, uint64_t value) { std::memcpy(shared_areas().simulation_state + offset, &value, 8); }

struct ComponentDescriptionWindow : testing::Test {
    // A whole frame feeds the music: the audio starts as the game starts it (silent without a device).
    static void SetUpTestSuite() {
        open_window_session({false, 40, 30, WIDTH, HEIGHT}, "English");
        load_openal();
        audio_initialize();
    }
    static void TearDownTestSuite() {
        audio_destroy();
        close_window_session();
    }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        ASSERT_TRUE(init_shared_areas());
        restart_shared_areas();
        campaign = {};
        campaign.levels["sandbox"] = Level{.kind = LevelKind::architecture};
        loaded_level = "sandbox";
        presenter_ctx.scene = Scene::SceneBoard;
        presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
        model_ctx.schematic.components.emplace_back();
    }
    void TearDown() override {
        campaign = {};
        loaded_level = "no_level";
    }

    void select(Component component) {
        component.permanent_id = PermanentId{5};
        model_ctx.schematic.components.push_back(component);
        const int64_t index = int64_t(model_ctx.schematic.components.size()) - 1;
        presenter_ctx.board.selected_component_panel = ComponentPanel{index, component.kind, PermanentId{5}};
    }
    // Whole frames, the last one saved as `name`.
    Pixels shoot(const std::string& name, int frames) {
        const std::string path = std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name;
        std::filesystem::remove(path);
        for (int k = 0; k < frames; ++k) {
            if (k == frames - 1) request_window_screenshot(path);
            EXPECT_TRUE(run_one_frame(model_ctx, presenter_ctx, window_session().renderer, {}, loop));
        }
        return read_png(path);
    }

    // The cost list's box in the box's colour: the longest run on the panel's top right and the row it lies on.
    struct Run {
        int left = WIDTH;
        int right = -1;
        int y = -1;
    };
    static Run cost_box(const Pixels& pixels) {
        Run box{};
        for (int y = PANEL_TOP; y < PANEL_TOP + int(60 * S); ++y) {
            Run run{.y = y};
            for (int x = WIDTH / 2; x < WIDTH; ++x) {
                if (pixels_near(pixels, x, y, x + 1, y + 1, {0x25, 0x25, 0x2A}, 2) == 0) continue;
                run.left = std::min(run.left, x);
                run.right = std::max(run.right, x);
            }
            if (run.right - run.left > box.right - box.left) box = run;
        }
        return box;
    }

    ModelContext model_ctx{};
    PresenterContext presenter_ctx{};
    FrameLoopState loop{};
};

TEST_F(ComponentDescriptionWindow, RunningAndGateHighlightsTheColumnOfItsInputs) {
    put_state(300, 1);
    put_state(301, 1);
    const ValueStructure high{.index = Allocation{300, Bytes{1}, false}, .word_size = Bits{1}};
    const ValueStructure also_high{.index = Allocation{301, Bytes{1}, false}, .word_size = Bits{1}};
    select(Component{.kind = com_and_bit, .inputs = {high, also_high}});
    const Pixels pixels = shoot("component_description_and_gate.png", 3);
    ASSERT_EQ(pixels.width, WIDTH);
    const Rgb highlight = rgb_of(DEMO_HIGHLIGHT_COLOR);
    // The four value columns are centred on the panel: both inputs high is the last, right of the middle.
    const int right = pixels_near(pixels, WIDTH / 2 + 20, PANEL_TOP, WIDTH / 2 + 200, HEIGHT, highlight, 8);
    const int left = pixels_near(pixels, WIDTH / 2 - 200, PANEL_TOP, WIDTH / 2 - 20, HEIGHT, highlight, 8);
    EXPECT_GT(right, 500) << "the highlighted column";
    EXPECT_EQ(left, 0) << "no other column lit";
    EXPECT_EQ(pixels_near(pixels, 300, 60, WIDTH, PANEL_TOP, highlight, 8), 0) << "none on the board";
    EXPECT_GT(pixels_near(pixels, 500, PANEL_TOP + 5, 780, PANEL_TOP + 40, {255, 255, 255}, 30), 20) << "the title";
}

TEST_F(ComponentDescriptionWindow, KeyboardShowsItsManualButtonPictureAndNote) {
    select(Component{.kind = com_keyboard, .settings = {0}});
    const Pixels pixels = shoot("component_description_keyboard.png", 3);
    ASSERT_EQ(pixels.width, WIDTH);
    const Rgb panel = rgb_of(palette_rrggbbaa(COLOR_UI_BG_TOP_BAR));
    auto not_panel = [&](int x0, int y0, int x1, int y1) {
        return (x1 - x0) * (y1 - y0) - pixels_near(pixels, x0, y0, x1, y1, panel, 6);
    };
    // The manual button at (80 s, H / 30): a rounded box in the panel's lighter colour.
    EXPECT_GT(pixels_near(pixels, int(85 * S), PANEL_TOP + 10, int(150 * S), PANEL_TOP + 25,
                          rgb_of(palette_rrggbbaa(COLOR_UI_BG)), 6),
              100)
        << "the manual button";
    EXPECT_GT(not_panel(WIDTH / 2 - 60, PANEL_TOP + int(110 * S), WIDTH / 2 + 60, PANEL_TOP + int(200 * S)), 1000)
        << "the keyboard's picture in the middle";
    EXPECT_GT(not_panel(int(WIDTH * 32 / 48), PANEL_TOP + int(150 * S), int(WIDTH * 45 / 48),
                        PANEL_TOP + int(220 * S)),
              200)
        << "the note right of it";
    EXPECT_GT(not_panel(int(VALUE_COLUMN_SHARE * WIDTH) - 5, PANEL_TOP + int(125 * S), int(VALUE_COLUMN_SHARE * WIDTH) + 20,
                        PANEL_TOP + int(145 * S)),
              20)
        << "the location mode's box";
}

// The memory's cost list draws its items in the bold font and must be as wide as they are there: measured in the
// regular font, a cost of 1 KiB (delay 10) put the "M" of "SRAM" under the box's arrow.
TEST_F(ComponentDescriptionWindow, TheCostListIsWideEnoughForItsBoldItemsAndItsArrow) {
    Component ram{.kind = com_ram, .settings = {0, 0}};
    ram.buffer.size = Bytes{1024};
    select(ram);
    const Pixels pixels = shoot("component_description_memory_cost.png", 3);
    ASSERT_EQ(pixels.width, WIDTH);
    const Run box = cost_box(pixels);
    ASSERT_GT(box.right, box.left) << "the cost list's box";
    // The items' line at the box's scale (the cost rows' 1.3 and the rows' 0.9), in pixels.
    const float line = float(FONT_LOAD_PIXELS * 0.9 * 1.3 * S / igGetFontPremultipliedScale(font_bold));
    float widest = 0.0f;
    for (uint64_t type = 0; type < 2; ++type) {
        Component choice = ram;
        choice.settings[0] = type;
        const std::string item = get_gate_delay_string(get_component_cost(choice)) + (type == 0 ? " SRAM" : " DRAM");
        widest = std::max(widest, igGetFont(font_bold)->CalcTextSizeA(line, FLT_MAX, 0.0f, item.c_str()).x);
    }
    // The text, a frame padding on its left and the arrow's square (a line high) on its right.
    EXPECT_GE(float(box.right - box.left + 1), widest + 10.0f * 1.3f * S + line);
}

// An open list is as tall as its items. Its padding of a third of a pixel past a whole one made the list a
// fraction taller than the window the library fits to whole pixels, and a scroll bar took the room of the text.
TEST_F(ComponentDescriptionWindow, TheOpenCostListHasNoScrollBar) {
    Component ram{.kind = com_ram, .settings = {0, 0}};
    ram.buffer.size = Bytes{1024};
    select(ram);
    const Run box = cost_box(shoot("component_description_memory_cost_closed.png", 3));
    ASSERT_GT(box.right, box.left) << "the cost list's box";
    gui_queue_mouse_move({float(box.left + box.right) / 2.0f, float(box.y)});
    gui_queue_mouse_button(0, true);
    gui_queue_mouse_button(0, false);
    shoot("component_description_memory_cost_open.png", 5);
    const ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(list != nullptr && list->Active) << "the open list";
    EXPECT_FALSE(list->ScrollbarY) << "content " << list->ContentSize.y << " in a window of " << list->Size.y;
}

TEST_F(ComponentDescriptionWindow, MemorySizeAboveOneGibibyteIsConfirmedInTheMiddle) {
    select(Component{.kind = com_ram, .settings = {0, 0, 1}});
    ComponentPanel& panel = *presenter_ctx.board.selected_component_panel;
    panel.input_buffer.assign(18, '\0');
    std::memcpy(panel.input_buffer.data(), "99999999999", 11);
    // The pointer leaves the window, so that the GUI sees it enter again.
    ASSERT_EQ(std::system("xdotool mousemove 1270 1010"), 0);
    shoot("component_description_memory_first.png", 2);
    // "Save" right of the size field on row -1 (0.3 H), the window at (40, 30) on the screen.
    const int save_x = 40 + int(VALUE_COLUMN_SHARE * WIDTH + 0.138 * WIDTH + 10.0f * S) + 12;
    const int save_y = 30 + PANEL_TOP + int(0.3f * 300.0f * S) + 4;
    ASSERT_EQ(std::system(
                  ("xdotool mousemove " + std::to_string(save_x) + " " + std::to_string(save_y) + " click 1").c_str()),
              0);
    const Pixels pixels = shoot("component_description_memory_size.png", 4);
    ASSERT_EQ(pixels.width, WIDTH);
    EXPECT_EQ(model_ctx.schematic.components.back().buffer_info.size, Bytes{}) << "nothing before the answer";
    // The dialog's message, 0.3 of the display wide and centred on it; nothing of it beyond that width.
    const int half = int(0.15 * WIDTH);
    EXPECT_GT(
        pixels_near(pixels, WIDTH / 2 - half, HEIGHT / 2 - 40, WIDTH / 2 + half, HEIGHT / 2 + 40, {255, 255, 255}, 40),
        30)
        << "the message's text in the middle";
    EXPECT_EQ(pixels_near(pixels, WIDTH / 2 + half + 2, HEIGHT / 2 - 40, WIDTH / 2 + half + 80, HEIGHT / 2 + 40,
                          {255, 255, 255}, 40),
              0)
        << "the text wraps inside the dialog";
}

}  // namespace
}  // namespace korvella
