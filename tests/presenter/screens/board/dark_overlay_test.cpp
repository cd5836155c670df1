/*
 * Runs the board screen on a clock moved by hand and checks how the darkness fades in, is removed
 * and lets clicks through. Each test starts a fade, advances the clock and draws a frame; the
 * drawn areas are then found by their exact packed colour, so the expected alpha has to match too.
 */
#include "presenter/screens/board/dark_overlay.hpp"

#include <gtest/gtest.h>

#include "board_screen_fixture.hpp"

namespace korvella::test {
namespace {

class DarkOverlayTest : public BoardScreenTest {
protected:
    void SetUp() override {
        BoardScreenTest::SetUp();
        // Reads the member at every call, so adding to clock is all it takes to move a fade along.
        presenter_ctx.now = [this] { return clock; };
    }
    std::optional<DarkOverlayFade>& fade() { return presenter_ctx.board.dark_overlay_fade; }
    // The darkness bands' colour at an alpha.
    static uint32_t black(float alpha) { return color_to_uint32({0.0f, 0.0f, 0.0f, alpha}); }
    // Red sits in the lowest byte and alpha in the highest: black packed as 0x80000000 becomes
    // 0x00000080.
    static uint32_t rrggbbaa(uint32_t packed) {  // the GUI's packed colour back to 0xRRGGBBAA
        return (packed & 0xFF) << 24 | (packed >> 8 & 0xFF) << 16 | (packed >> 16 & 0xFF) << 8 | packed >> 24;
    }

    double clock = 1000.0;
};

TEST_F(DarkOverlayTest, NoWindowWithoutAFade) {
    frame();
    EXPECT_EQ(window_named(dark_overlay::WINDOW_NAME), nullptr);
}

TEST_F(DarkOverlayTest, TheDarknessEasesInAroundTheRectangle) {
    target(fade(), 0, 1.5, {400.0f, 300.0f}, {100.0f, 40.0f}, presenter_ctx.now);
    // Half of the 1.5 fade: 0.5⁴ is 0.0625, and 0.8 × 0.9375 gives the alpha 0.75 looked for
    // below.
    clock += 0.75;
    frame();
    ASSERT_NE(window_named(dark_overlay::WINDOW_NAME), nullptr);
    // 0.8 × (1 − 0.5⁴) at half time.
    const std::optional<Box> dark = colour_box(rrggbbaa(black(0.75f)));
    ASSERT_TRUE(dark.has_value());
    EXPECT_EQ(dark->min.x, 0.0f);
    EXPECT_EQ(dark->max.x, 1920.0f);
    EXPECT_EQ(dark->max.y, 1080.0f);
    // The picture's nine slices cover exactly the rectangle.
    const std::optional<Box> slices = colour_box(rrggbbaa(color_to_uint32({1.0f, 1.0f, 1.0f, 0.75f})));
    ASSERT_TRUE(slices.has_value());
    EXPECT_EQ(slices->min.x, 400.0f);
    EXPECT_EQ(slices->min.y, 300.0f);
    EXPECT_EQ(slices->max.x, 500.0f);
    EXPECT_EQ(slices->max.y, 340.0f);
}

TEST_F(DarkOverlayTest, AHiddenFadeIsRemovedOnceItHasFadedOut) {
    target(fade(), 0, 1.5, {400.0f, 300.0f}, {100.0f, 40.0f}, presenter_ctx.now);
    // Past the 1.5 fade-in, so hiding starts from full darkness.
    clock += 2.0;
    hide(fade(), 0.5, presenter_ctx.now);
    clock += 0.49;
    frame();
    EXPECT_TRUE(fade().has_value());
    EXPECT_NE(window_named(dark_overlay::WINDOW_NAME), nullptr);
    // Completes the 0.5 fade-out; drawing that frame also clears the stored fade.
    clock += 0.01;
    frame();
    EXPECT_FALSE(fade().has_value());
    EXPECT_EQ(window_named(dark_overlay::WINDOW_NAME), nullptr);
}

TEST_F(DarkOverlayTest, ClicksPassThroughToTheButtonsBelow) {
    // The lit rectangle covers just the top-left 10 × 10, which leaves the clicked point under the
    // darkness, at full strength after 1.0.
    target(fade(), 0, 0.1, {0.0f, 0.0f}, {10.0f, 10.0f}, presenter_ctx.now);
    clock += 1.0;
    click({45.0f, 40.0f});  // the main-menu button, under the darkness
    EXPECT_EQ(presenter_ctx.scene, Scene::SceneMainMenu);
}

}  // namespace
}  // namespace korvella::test
