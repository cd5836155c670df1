#include "presenter/screens/board/hint_box/hint_ui.hpp"

#include <cmath>

#include "presenter/screens/board/bottom_panel/panel_fixture.hpp"

namespace korvella::panel_test {
namespace {

class HintBoxTest : public PanelGuiTest {
protected:
    void hint(const std::function<void()>& hovered = [] {}) {
        frame({}, [&] {
            hovered();
            hint_ui::build(presenter_ctx, {15.0f, 75.0f}, 1.0);
        });
        hint_ui::take_next_hover_text(presenter_ctx);
    }
};

TEST_F(HintBoxTest, NothingWhenEmpty) {
    hint();
    EXPECT_EQ(child("##Hint"), nullptr);
}

TEST_F(HintBoxTest, WrapsTheLongerLine) {
    presenter_ctx.board.hover_text = "short\na longer line";
    frame({}, [&] { hint_ui::build(presenter_ctx, {15.0f, 75.0f}, 1.0); });
    const ImGuiWindow* box = child("##Hint");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Pos.x, 15.0f);
    EXPECT_EQ(box->Pos.y, 75.0f);
    // The text at 1.1 s over the premultiplied scale 5/3: 13 glyphs of 7 pixels on the longer line, two lines
    // of 13 pixels; 10 s of padding across and 5 s above and below.
    const float scale = 1.1f / (5.0f / 3.0f);
    EXPECT_EQ(box->Size.x, std::ceil(13 * 7.0f * scale) + 20.0f);
    EXPECT_NEAR(box->Size.y, 2 * 13.0f * scale + 10.0f, 1.0f);
}

TEST_F(HintBoxTest, ShowsOneFrameLaterForOneFrame) {
    auto hover = [&] { presenter_ctx.board.next_hover_text = "Run"; };
    hint(hover);
    EXPECT_EQ(child("##Hint"), nullptr) << "collected in this frame";
    hint();
    EXPECT_NE(child("##Hint"), nullptr);
    hint();
    EXPECT_EQ(child("##Hint"), nullptr);
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "");
}

}  // namespace
}  // namespace korvella::panel_test
