// The bottom panel's level bodies on the board screen in the real window under an X server (scripts/test starts
// Xvfb), in the game's fonts and with the build's pictures: the NAND gate lesson with one cell uncovered, and
// the foundry editor after a rectangle was painted, its picture rendered again as the foundry's frame renders
// it. The screenshots are left in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/frame/snapshots.hpp"
#include "presenter/screens/board/board_screen_shot.hpp"
#include "presenter/screens/board/bottom_panel/foundry/foundry.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/window_session.hpp"

namespace korvella {
namespace {

const WindowSettings STORED_WINDOW{false, 40, 30, 1280, 720};
// Pixels per design unit: the stored window is 1280 x 720 against a design of 1920 x 1080, so both
// directions give 2/3.
constexpr float S = 720.0f / 1080.0f;
constexpr int64_t PAINTED_ID = 7'700'063;

// One window session serves the whole suite, while contexts belong to the single test. Whatever a
// test registers outside its contexts must be taken back in TearDown.
class BottomPanelWindow : public test::HelperTest {
protected:
    static void SetUpTestSuite() { open_window_session(STORED_WINDOW, "English"); }
    static void TearDownTestSuite() { close_window_session(); }

    void SetUp() override {
        // A skip in SetUp still lets TearDown run, which is why TearDown repeats this check: the
        // base class was never set up in that case.
        if (!has_display()) GTEST_SKIP() << NO_DISPLAY;
        HelperTest::SetUp();
        presenter_ctx.scene = Scene::SceneBoard;
    }
    void TearDown() override {
        if (!has_display()) return;
        // The custom prototype list and the selected colour are not part of the fixture, so they
        // would leak into the next test.
        custom_prototypes_del(PAINTED_ID);
        set_selected_custom_component_color(0);
        HelperTest::TearDown();
    }
    void story_level(const std::string& level_id) {
        Level& level = add_campaign_level(level_id, LevelKind::misc);
        level.title = level_id;
        level.no_score = true;
        // Loading comes last, once the campaign entry it refers to exists and is filled in.
        load(level_id);
    }

    Pixels shoot(const std::string& name, int frames) {
        return test::shoot_board_screen(model_ctx, presenter_ctx, name, frames);
    }
};

TEST_F(BottomPanelWindow, TheNandGateLesson) {
    story_level("nand_gate");
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::NandGateGuidance;
    // Each of the four low bits stands for one cell. The mask 0b0010 uncovers one of them, which
    // leaves the three covered cells counted below.
    presenter_ctx.board.bottom_panel_level.nand_gate = {.revealed = 0b0010, .answer = 0b0010};
    const Pixels pixels = shoot("bottom_panel_nand_gate.png", 10);
    ASSERT_EQ(pixels.height, 720);
    // 300 design units are 200 pixels, so the panel starts at row 520.
    const int top = 720 - int(300.0f * S);
    // The band has 196 rows of 1280 pixels. Asking for 100 rows' worth of background leaves room
    // for the lesson drawn over it.
    EXPECT_GT(pixels_near(pixels, 0, top + 4, 1280, 720, rgb_of(palette_rrggbbaa(COLOR_UI_BG_TOP_BAR))), 1280 * 100)
        << "the panel across the bottom";
    // Columns 400 to 880 are the middle of the window, where the table is expected. The threshold
    // asks for 200 pixels per covered cell on average.
    EXPECT_GT(pixels_near(pixels, 400, top + 60, 880, 720, {0x98, 0x98, 0x98}, 6), 3 * 200) << "three covered cells";
    EXPECT_GT(pixels_near(pixels, 400, top + 60, 880, 720, {0xE4, 0x9F, 0x44}, 30), 100) << "the input rows' labels";
}

TEST_F(BottomPanelWindow, TheFoundryEditorAfterARectangleWasPainted) {
    story_level("foundry");
    Schematic circuit = board_test::empty_schematic();
    board_test::place(circuit, com_cc_input, {-16, -8});
    board_test::place(circuit, com_cc_input, {-16, 8});
    board_test::place(circuit, com_and_bit, {0, 0});
    board_test::place(circuit, com_cc_output, {16, 0});
    // Registers the circuit as a custom component under the id that painting and snapshot refer
    // to, so a failure here must end the test.
    ASSERT_TRUE(reload_custom_prototype(PAINTED_ID, circuit, {}, scratch.path() + "/", "Painted", "", true, 0));
    model_ctx.schematic = circuit;
    model_ctx.custom_id = PAINTED_ID;
    set_selected_custom_component_color(5);
    ASSERT_TRUE(paint_design_rect(presenter_ctx, {PAINTED_ID, 6, {13, 13}, {16, 17}}));
    Renderer& renderer = window_session().renderer;
    // The snapshot is stored under the captured path of this id. It has to come after the
    // painting, or the picture would lack the rectangle, and before the screenshot, which shows
    // it.
    update_state_snapshot(model_ctx, presenter_ctx, {com_custom, PAINTED_ID, false, get_captured_path(PAINTED_ID)},
                          renderer.tbos, renderer.snapshot_meshes);
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::FoundryPreview;
    presenter_ctx.board.bottom_panel_level.foundry = true;

    const Pixels pixels = shoot("bottom_panel_foundry_editor.png", 10);
    ASSERT_EQ(pixels.height, 720);
    // The editor's 465 units are 310 pixels, so it starts at row 410.
    const int top = 720 - int(465.0f * S);
    EXPECT_GT(pixels_near(pixels, int(400.0f * S), top, int(560.0f * S), 720, {0x1F, 0xA6, 0xAD}, 6), 200)
        << "the picker's first colour";
    // The search starts at column 512, well to the right of the picker checked above, so the
    // picker's own colours cannot satisfy it.
    EXPECT_GT(pixels_near(pixels, int(0.4f * 1280), top, 1280, 720, {0x5C, 0x5C, 0xEB}, 30), 50)
        << "the painted rectangle on the component's picture";
}

}  // namespace
}  // namespace korvella
