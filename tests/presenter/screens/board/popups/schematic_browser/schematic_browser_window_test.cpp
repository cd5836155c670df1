// The schematic browser in the real window under an X server, at 1920 x 1080 and 1280 x 720: the browser on
// a sandbox level with a few saved schematics, a delete question, and the share and export dialogs. The
// screenshots are left in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "model/core/model_state.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/screens/board/popups/gui_probe.hpp"
#include "presenter/screens/board/popups/popup.hpp"
#include "presenter/screens/board/popups/schematic_browser/file_browser.hpp"
#include "presenter/screens/board/popups/schematic_browser/item_description.hpp"
#include "presenter/screens/board/popups/schematic_browser/schematic_browser.hpp"
#include "presenter/services/window/frame.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

constexpr int32_t BROWSER_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar |
                                  ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoCollapse;

// One suite per display size; the window session is the suite's.
template <int Width, int Height>
class BrowserWindow : public test::HelperTest {
protected:
    static constexpr ImVec2 SCREEN{float(Width), float(Height)};
    static constexpr double SCALE = std::min(Width / 1920.0, Height / 1080.0);

    static void SetUpTestSuite() { open_window_session(WindowSettings{false, 0, 0, Width, Height}, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        HelperTest::SetUp();
        add_campaign_level("sandbox", LevelKind::architecture);
        loaded_level = "sandbox";
        global_save_level_path = global_save_base_path + "/schematics/architecture/";
        loaded_architecture = "cpu/adder";
        set_progress_string(setting_server_token, "token");
        write_schematic("cpu/adder", "Adds two bytes and a carry.");
        write_schematic("cpu/alu", "");
        write_schematic("cpu/[b]bold", "");
        std::filesystem::create_directories(global_save_level_path + "cpu/parts");
        presenter_ctx.window_size = {SCREEN.x, SCREEN.y};
        open(presenter_ctx.board.popups.schematic_browser, SchematicBrowserData{});
    }

    void TearDown() override {
        if (!has_display()) return;
        global_save_level_path.clear();
        loaded_architecture.clear();
        HelperTest::TearDown();
    }

    static void write_schematic(const std::string& relative, const std::string& description) {
        const std::string folder = global_save_level_path + relative;
        std::filesystem::create_directories(folder);
        SchematicState state{.schematic = board_test::empty_schematic(16), .custom_id = 9};
        state.description = description;
        const ByteString bytes = state_to_binary(state);
        std::ofstream(folder + "/circuit.data", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Frames of the board's popups, `first` inside the browser's window before it in the first frame; the
    // last frame's picture.
    Pixels shoot(const std::string& name, const std::function<void()>& first = {}) {
        const std::string screenshot =
            std::string(KORVELLA_SCREENSHOT_FOLDER) + "/" + name + "_" + std::to_string(Width) + ".png";
        std::filesystem::remove(screenshot);
        constexpr int FRAMES = 5;
        for (int frame = 0; frame < FRAMES; ++frame) {
            if (frame == FRAMES - 1) request_window_screenshot(screenshot);
            EXPECT_EQ(pre_render(), SUCCESS);
            if (frame == 2 && first) {
                igBegin(schematic_browser::WINDOW_NAME, nullptr, BROWSER_FLAGS);
                first();
                igEnd();
            }
            build_popups(model_ctx, presenter_ctx, presenter_ctx.board.popups, SCREEN, SCALE);
            EXPECT_EQ(post_render(VIEWPORT_COLOR, false), SUCCESS);
        }
        return read_png(screenshot);
    }

    // A dialog of the details opened in their child's scope.
    std::function<void()> open_detail_dialog(const char* id) {
        return [id] {
            igBeginChild_Str("##FileDescription", {0.4f * igGetWindowWidth(), 0.0f}, 0, 0);
            igOpenPopup_Str(id);
            igEndChild();
        };
    }

    // The browser's body around the display's centre and the tree's darker column in its left part.
    void expect_browser(const Pixels& pixels) const {
        ASSERT_EQ(pixels.width, Width);
        ASSERT_EQ(pixels.height, Height);
        const int x0 = int(0.2f * SCREEN.x);
        const int y0 = int(0.2f * SCREEN.y);
        EXPECT_GT(pixels_near(pixels, x0, y0, int(0.8f * SCREEN.x), int(0.8f * SCREEN.y), rgb_of(0x303036FF)), 1000);
        EXPECT_GT(pixels_near(pixels, x0, y0, int(0.5f * SCREEN.x), int(0.8f * SCREEN.y), rgb_of(0x383841FF)), 1000)
            << "the tree";
        EXPECT_EQ(pixels_near(pixels, 0, 0, x0 - 10, y0 - 10, rgb_of(0x303036FF)), 0) << "60 % of the display";
    }
    // A dialog's window in the middle of the display.
    static void expect_dialog(const char* id) {
        std::optional<test::WindowRect> dialog = test::window_rect(id);
        ASSERT_TRUE(dialog.has_value()) << id;
        EXPECT_NEAR(dialog->pos.x + dialog->size.x / 2.0f, SCREEN.x / 2.0f, 1.0f);
    }
    // The browser, a delete question over it, and the two dialogs of the details.
    void browser_and_dialogs() {
        expect_browser(shoot("schematic_browser"));
        SchematicFileBrowser& state = presenter_ctx.board.popups.schematic_browser.data.file_browser;
        shoot("schematic_browser_delete", [&] {
            schematic_browser::apply_change(model_ctx, presenter_ctx, state,
                                            leaf_change(ExistedFileChangeKind::DeleteLeafNode,
                                                        SanitizedFolder{"cpu/[b]bold"}));
        });
        expect_dialog(schematic_browser::DELETE_FILE_POPUP);
        shoot("schematic_browser_share", open_detail_dialog(schematic_browser::HUB_SHARE_POPUP));
        expect_dialog(schematic_browser::HUB_SHARE_POPUP);
        shoot("schematic_browser_export", open_detail_dialog(schematic_browser::VERILOG_EXPORT_POPUP));
        expect_dialog(schematic_browser::VERILOG_EXPORT_POPUP);
    }
};

using FullHd = BrowserWindow<1920, 1080>;
using Hd = BrowserWindow<1280, 720>;

TEST_F(FullHd, TheBrowserADeleteQuestionAndBothDialogs) { browser_and_dialogs(); }
TEST_F(Hd, TheBrowserADeleteQuestionAndBothDialogs) { browser_and_dialogs(); }

}  // namespace
}  // namespace korvella
