// The game scene on the level map in the headless GUI, built as the frame loop builds it: no window is begun
// around it, so whatever the scene draws outside a window of its own would land in the GUI's fallback window.
#include "presenter/frame/game_scene.hpp"

#include <gtest/gtest.h>

#include "presenter/screens/level_map/level_map_fixture.hpp"

namespace korvella::test {
namespace {

using GameSceneTest = LevelMapTest;

TEST_F(GameSceneTest, TheLevelMapsBarIsDrawnAtTheTopOfTheScenesFullScreenWindow) {
    HeldKeyCombos keys;
    const HeldKeyCodes key_codes;
    for (int frame = 0; frame < 2; ++frame) {
        begin_headless_frame();
        build_game_scene(model_ctx, presenter_ctx, {1.0 + frame, double(frame), false}, keys, key_codes);
        EXPECT_EQ(end_headless_frame(), "");
    }
    const ImGuiWindow* bar = window_named("##MenuBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::string(bar->RootWindow->Name), "Main menu");
    EXPECT_EQ(size_of(bar->RootWindow), (Vector2{SCREEN.x, SCREEN.y}));
    EXPECT_EQ(position_of(bar), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(window_named("Debug##Default"), nullptr);
}

}  // namespace
}  // namespace korvella::test
