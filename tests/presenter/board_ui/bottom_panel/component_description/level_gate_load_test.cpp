// A level gate's "Load" in developer mode, through the whole bottom panel, on the test campaign with the build
// worker, the compiler and the network thread running: the named level opens, and the panel's frame ends
// without touching the board or the panel state that the load replaced.
#include <gtest/gtest.h>

#include "presenter/board_ui/bottom_panel/bottom_panel.hpp"
#include "presenter/board_ui/headless_window.hpp"
#include "presenter/utilities/level_flow/level_flow_play_fixture.hpp"
#include "presenter/utilities/level_flow/level_frontend.hpp"

namespace korvella {
namespace {

class LevelGateLoad : public test::LevelFlowPlayTest {
protected:
    void SetUp() override {
        LevelFlowPlayTest::SetUp();
        start_headless_gui({1920.0f, 1080.0f});
    }
    void TearDown() override {
        if (window.in_frame) window.end_frame();
        stop_headless_gui();
        dev_mode = false;
        LevelFlowPlayTest::TearDown();
    }
    void panel(const HeadlessInput& input) {
        ViewModel camera{};
        window.frame(input, [&] { build_bottom_panel(model_ctx, presenter_ctx, camera, {1920.0f, 1080.0f}, 1.0); });
    }

    test::HeadlessWindow window{"Board", {1920.0f, 1080.0f}, ImVec2{0.0f, 0.0f}};
};

TEST_F(LevelGateLoad, OpensTheNamedLevelAndEndsThePanelsFrame) {
    start();
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, test::SANDBOX, SanitizedFolder{}, true));
    dev_mode = true;
    Component gate{.kind = com_level_gate, .position = {0, 0}, .permanent_id = PermanentId{77}};
    gate.user_label = game_test::INVERTER;
    model_ctx.schematic.components.push_back(gate);
    const int64_t index = int64_t(model_ctx.schematic.components.size()) - 1;
    presenter_ctx.board.selected_component_panel = ComponentPanel{index, com_level_gate, PermanentId{77}};
    // "Load" below the Level row: the panel's top, 0.475 H, a line of the row and the item spacing.
    const ImVec2 on_load{960.0f, 780.0f + 142.5f + 7.02f + 4.0f + 3.0f};
    // The mouse rests on it for a frame before the press: the panel's own button under it lets it go then.
    for (bool down : {false, false, true, false}) panel(test::mouse_input(on_load, down));
    EXPECT_EQ(loaded_level, game_test::INVERTER);
    EXPECT_FALSE(presenter_ctx.board.selected_component_panel.has_value()) << "a fresh board";
    panel({});
    EXPECT_TRUE(outputs.sounds.empty()) << "no refusal";
}

}  // namespace
}  // namespace korvella
