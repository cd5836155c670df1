// dialogue_fixture: the popups' fixture with the dialogue's outside calls recorded: the sounds it plays, the
// levels it loads (a load of a campaign level switches `loaded_level` and puts the board kept for it, if
// any) and a camera of the test's own. The title bar's own sound goes to an OpenAL without a device. The screen size and UI scale of the frame before are the fixture's, as
// if a board frame had recorded them; the dialogue's and its pages' module state starts empty.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "popup_fixture.hpp"
#include "presenter/screens/board/popups/dialogue/dialogue.hpp"
#include "presenter/screens/board/popups/dialogue/info_page.hpp"
#include "presenter/screens/board/popups/dialogue/mentor_page.hpp"
#include "presenter/services/sound/fake_openal.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella::test {

inline constexpr ImVec2 PORTRAIT_PIXELS{320.0f, 440.0f};
// The window the page tests draw one page into.
inline constexpr const char* PAGE_WINDOW = "##Page";
inline constexpr ImVec2 PAGE_POS{100.0f, 100.0f};
inline constexpr ImVec2 PAGE_SIZE{600.0f, 400.0f};

struct DialogueCalls {
    std::vector<Sound> sounds{};
    std::vector<std::string> loads{};         // level ids, in order
    std::map<std::string, Schematic> boards{};  // what loading a level puts on the board
    ViewModel camera{};
};

inline DialogueCalls*& dialogue_calls() {
    static DialogueCalls* calls = nullptr;
    return calls;
}

inline dialogue::DialogueServices recording_dialogue_services() {
    dialogue::DialogueServices services;
    services.play_sound = [](Sound sound) { dialogue_calls()->sounds.push_back(sound); };
    services.load_level_frontend = [](ModelContext& model_ctx, PresenterContext&, const std::string& level_id,
                                      const SanitizedFolder&, bool) {
        dialogue_calls()->loads.push_back(level_id);
        if (!campaign.levels.contains(level_id)) return false;
        loaded_level = level_id;
        auto board = dialogue_calls()->boards.find(level_id);
        if (board != dialogue_calls()->boards.end()) model_ctx.schematic = board->second;
        return true;
    };
    services.board_camera = []() -> ViewModel& { return dialogue_calls()->camera; };
    return services;
}

class DialogueTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The title bar plays its sound itself: into no device.
        install_fake_openal();
        fake_openal().has_device = false;
        reset_dialogue_modules();
        dialogue_calls() = &calls;
        dialogue::dialogue_services() = recording_dialogue_services();
        presenter_ctx.window_size = {SCREEN.x, SCREEN.y};
        presenter_ctx.ui_scale = SCALE;
        load("adder");
        for (const char* portrait : {"dialogue/mentor_neutral.png", "dialogue/mentor_smile.png"}) {
            fake_platform().images[get_asset_path(portrait)] = {uint32_t(PORTRAIT_PIXELS.x), uint32_t(PORTRAIT_PIXELS.y)};
        }
    }

    void TearDown() override {
        dialogue::dialogue_services() = dialogue::default_dialogue_services();
        dialogue_calls() = nullptr;
        reset_dialogue_modules();
        PopupTest::TearDown();
    }

    static void reset_dialogue_modules() {
        dialogue::state = {};
        info_page::state = {};
        mentor_page::state = {};
    }

    Popup<DialogueData>& dialogue_popup() { return popups().dialogue; }

    // The entries as the level flow opens them: shown in the order given, after the initialize entry.
    void open_dialogue(std::vector<DialogueEntry> shown) {
        std::reverse(shown.begin(), shown.end());
        shown.push_back({dia_initialize, ""});
        open(dialogue_popup(), DialogueData{shown, false});
    }

    std::string window_name() const { return dialogue::dialogue_window_name(); }
    std::optional<WindowRect> dialogue_window() const { return window_rect(window_name().c_str()); }
    // Whether the last frame drew the dialogue's window.
    bool dialogue_shown() const { return window_drawn(window_name().c_str()); }
    std::string text_drawn() const { return drawn_text(window_name().c_str()); }

    // The page's button: 150 × 40, centred at the bottom of an info page, 10 above the edge.
    void click_info_button() {
        std::optional<WindowRect> window = dialogue_window();
        ASSERT_TRUE(window.has_value());
        click({window->pos.x + window->size.x * 0.5f, window->pos.y + window->size.y - 30.0f});
    }

    // "Onwards" of the level-complete page: 150 × 40, centred in the right panel (0.45 of the window), 70 above
    // the window's bottom.
    void click_onwards() {
        std::optional<WindowRect> window = dialogue_window();
        ASSERT_TRUE(window.has_value());
        click({window->pos.x + window->size.x * 0.775f, window->pos.y + window->size.y - 50.0f});
    }

    // One frame of a page, page(is_open) → finished, in a window of its own at PAGE_POS of PAGE_SIZE without
    // padding, as the dialogue draws it; what the page returned.
    template <typename Page>
    bool page_frame(Page&& page, const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        igSetNextWindowPos(PAGE_POS);
        igSetNextWindowSize(PAGE_SIZE);
        igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
        igBegin(PAGE_WINDOW, nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        const bool finished = page(page_open);
        igEnd();
        igPopStyleVar();
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        return finished;
    }
    // Hover, press and release at a point of the page window; whether a frame finished the page.
    template <typename Page>
    bool page_click(Page&& page, ImVec2 point) {
        HeadlessInput over;
        over.mouse_pos = PAGE_POS + point;
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        bool finished = page_frame(page, over);
        finished = page_frame(page, down) || finished;
        return page_frame(page, over) || finished;
    }
    std::string page_child(const char* child) const { return child_name(PAGE_WINDOW, child); }

    DialogueCalls calls{};
    bool page_open = true;  // the open flag the page windows get
};

}  // namespace korvella::test
