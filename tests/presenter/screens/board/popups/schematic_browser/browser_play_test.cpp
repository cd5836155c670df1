// The schematic browser on the test campaign with the build worker and the compiler running as in the game:
// a schematic double-clicked in the browser's tree is loaded onto the board.
#include <gtest/gtest.h>

#include "model/game/test_campaign.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/levels/level_flow_play_fixture.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/popups/gui_probe.hpp"
#include "presenter/screens/board/popups/popup.hpp"
#include "presenter/screens/board/popups/schematic_browser/schematic_browser.hpp"
#include "presenter/screens/board/popups/schematic_browser/services.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

// The size is handed both to the headless GUI and to build_popups, so the layout and the mouse
// coordinates share one coordinate space.
constexpr ImVec2 BROWSER_SCREEN{1920.0f, 1080.0f};

// Runs real popup frames over the level flow fixture. SetUp swaps process-wide hooks (engine,
// texture store, sound callbacks) for ones tied to this object, and TearDown puts them back before
// the base class tears down, so a new hook needs a line in both.
class BrowserPlay : public test::LevelFlowPlayTest {
protected:
    void SetUp() override {
        LevelFlowPlayTest::SetUp();
        start_headless_gui(BROWSER_SCREEN);
        // The engine is a member of the fixture and is registered by address, so TearDown has to
        // register nullptr before the object goes away.
        set_game_engine(&engine);
        texture_store() = {};
        // No sound device here: the sounds are counted.
        schematic_browser_services.play_sound = [this](Sound) { ++sounds; };
        explorer_services.play_sound = [this](Sound) { ++sounds; };
    }
    void TearDown() override {
        // The sound callbacks captured this; left in place, they would point into a destroyed
        // fixture when the next test plays a sound.
        schematic_browser_services = default_schematic_browser_services();
        texture_store() = {};
        set_game_engine(nullptr);
        stop_headless_gui();
        explorer_services = {};
        LevelFlowPlayTest::TearDown();
    }

    // Draws one whole GUI frame with the given mouse and time step. The text returned by
    // end_headless_frame must be empty, so a complaint in a frame fails the test at that frame.
    void frame(const HeadlessInput& input = {}) {
        begin_headless_frame(input);
        build_popups(model_ctx, presenter_ctx, presenter_ctx.board.popups, BROWSER_SCREEN, 1.0);
        EXPECT_EQ(end_headless_frame(), "");
    }

    GameEngine engine = fake_game_engine();
    int sounds = 0;
};

TEST_F(BrowserPlay, ASchematicChosenInTheBrowserAppearsOnTheBoard) {
    start();
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, game_test::INVERTER, SanitizedFolder{}, true));
    // The circuit of three NOT gates goes straight to the level's save folder, while the board
    // still has none. The count of 3 at the end can therefore only come from loading this file.
    game_test::write_circuit(global_save_level_path + "three/circuit.data", test::not_gates(3));
    ASSERT_EQ(count_on_board(com_not_bit), 0);

    toggle(presenter_ctx.board.popups.schematic_browser, SchematicBrowserData{});
    frame();
    frame();
    std::optional<test::WindowRect> rows = test::child_rect(schematic_browser::WINDOW_NAME, "##FileBrowser");
    ASSERT_TRUE(rows.has_value());
    // At the root: the new-folder field, "Default", "three".
    HeadlessInput over;
    // The root has no parent row, so the entries start at the top of the list. Two rows of 29 plus
    // 3 give 61 pixels, just inside the third row, "three".
    over.mouse_pos = {rows->pos.x + 60.0f, rows->pos.y + 2.0f * 29.0f + 3.0f};
    // Half a second is longer than ImGui's default double-click time of 0.3 s, so the presses that
    // follow start a fresh click sequence.
    over.delta_time = 0.5f;
    HeadlessInput down = over;
    down.mouse_down[0] = true;
    down.delta_time = 1.0f / 60.0f;
    HeadlessInput up = over;
    up.delta_time = 1.0f / 60.0f;
    // The second press comes two frames of 1/60 s after the first, about 0.03 s, at the same
    // point, which ImGui counts as a double click.
    for (const HeadlessInput& input : {over, down, up, down, up}) frame(input);

    EXPECT_FALSE(presenter_ctx.board.popups.schematic_browser.is_open);
    EXPECT_EQ(level_progress[game_test::INVERTER].selected_schematic, "three");
    EXPECT_EQ(count_on_board(com_not_bit), 3) << "the chosen schematic is on the board";
    EXPECT_TRUE(compile_thread_synced()) << "built before the load returned";
    // Both sound hooks add to the same counter, so a second sound from either the explorer or the
    // browser would show here.
    EXPECT_EQ(sounds, 1) << "button, as the browser closes";
}

}  // namespace
}  // namespace korvella
