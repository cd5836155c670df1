// A level gate's "Load" in developer mode and a custom component's foundry button, through the whole bottom
// panel, on the test campaign with the build worker, the compiler and the network thread running: the level
// opens, and the panel's frame ends without touching the board or the panel state that the load replaced.
#include <gtest/gtest.h>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/flows/levels/level_flow_play_fixture.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/screens/board/bottom_panel/bottom_panel.hpp"
#include "presenter/screens/board/headless_window.hpp"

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

TEST_F(LevelGateLoad, FoundryButtonOpensTheCustomComponentsFoundry) {
    game_test::write_text(campaign_name + "/foundry/meta.txt", "kind = foundry\nsize = 16\n");
    game_test::write_text(campaign_name + "/foundry/test.si", test::NO_TEST);
    start();
    ASSERT_TRUE(load_level_frontend(model_ctx, presenter_ctx, test::SANDBOX, SanitizedFolder{}, true));
    const int64_t custom_id = 90062;
    Prototype prototype{};
    prototype.shape = {{0, 0, 1, 1}};
    prototype.name = {0, "Half adder"};
    ASSERT_EQ(custom_prototypes_set(custom_id, prototype), "");
    Component custom{.kind = com_custom, .position = {0, 0}, .permanent_id = PermanentId{78}, .custom_id = custom_id};
    model_ctx.schematic.components.push_back(custom);
    const int64_t index = int64_t(model_ctx.schematic.components.size()) - 1;
    presenter_ctx.board.selected_component_panel = ComponentPanel{index, com_custom, PermanentId{78}};
    // The corner button: 30 square, its right edge 10 left of the display's, 10 below the panel's top.
    const ImVec2 on_button{1920.0f - 25.0f, 780.0f + 25.0f};
    for (bool down : {false, false, true, false}) panel(test::mouse_input(on_button, down));
    EXPECT_EQ(loaded_level, "foundry");
    EXPECT_EQ(outputs.sounds, std::vector<Sound>{snd_button});
    ASSERT_EQ(level_return_stack.size(), 1u);
    EXPECT_EQ(level_return_stack.back().level, test::SANDBOX);
    EXPECT_EQ(level_return_stack.back().component_index, index);
    EXPECT_EQ(level_return_stack.back().component_id, PermanentId{78});
    panel({});
    custom_prototypes_del(custom_id);
}

}  // namespace
}  // namespace korvella
