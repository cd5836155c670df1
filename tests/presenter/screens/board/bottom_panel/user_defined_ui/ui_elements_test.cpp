/*
 * Checks how the elements of a level UI file are placed, changed by scripts and shown, first on
 * their own and then through the whole bottom panel. Text is parsed into elements, a frame draws
 * them, and the tests read child windows, glyph counts and textured quads from it. Scripts change
 * an element through memory words at the offsets it carries, so the same parsed list is drawn
 * again after a write. On a level's panel those words count, while solution pages keep to the
 * values in the file.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_elements.hpp"

#include "presenter/drawing/textures/texture.hpp"
#include "presenter/screens/board/bottom_panel/bottom_panel.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_fixture.hpp"

namespace korvella::panel_test {
namespace {

constexpr ImVec2 CENTRE{CENTRE_X, CENTRE_Y};

class UiElementsTest : public UiPanelTest {
protected:
    void TearDown() override {
        // The texture cache is shared by the whole program, so entries made by a test are removed
        // before the next one can find them.
        texture_store().cache.clear();
        UiPanelTest::TearDown();
    }
    std::optional<int64_t> draw(const std::vector<UiElement>& elements, UiPanelForm form = UiPanelForm::level_ui,
                                const PageNavigation& navigation = {}, const HeadlessInput& input = {}) {
        std::optional<int64_t> page{};
        frame(input, [&] { page = build_ui(form, model_ctx, navigation, elements, editor, 300.0, DISPLAY, 1.0); });
        return page;
    }
    LevelUiSourceEditor editor{};
};

TEST_F(UiElementsTest, TextAnchors) {
    struct AnchorCase {
        const char* file;
        float left_of_centre;  // of the text's box, as a share of its width
        float above_centre;    // as a share of its height
    };
    // Each share says how much of the box lies left of or above the position. Without tags a text
    // is centred on it, [right] puts the whole box to its left and [left] puts none there. A
    // missing v_align works like middle.
    const AnchorCase cases[] = {
        {"[text text=\"abc\" v_align=top]", 0.5f, 0.0f},
        {"[text text=\"abc\" v_align=middle]", 0.5f, 0.5f},
        {"[text text=\"abc\" v_align=bottom]", 0.5f, 1.0f},
        {"[text text=\"[right]abc[/right]\"]", 1.0f, 0.5f},
        {"[text text=\"[left]abc[/left]\" v_align=top]", 0.0f, 0.0f},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.file);
        draw(level_ui(c.file));
        const ImGuiWindow* box = child("##Text0");
        ASSERT_NE(box, nullptr);
        // The box is far wider than the screen so that a text does not wrap; centred, it begins
        // 500000 left of the position.
        EXPECT_EQ(box->Size.x, 1000000.0f);
        EXPECT_GT(box->Size.y, 0.0f);
        EXPECT_NEAR(box->Pos.x, CENTRE.x - c.left_of_centre * box->Size.x, 1.0f);
        EXPECT_NEAR(box->Pos.y, CENTRE.y - c.above_centre * box->Size.y, 1.0f);
    }
    draw(level_ui("[text text=\"[right]abc[/right]\" color=0xFF0000FF]"));
    EXPECT_NEAR(drawn_extent(child("##Text0"), RED).Max.x, CENTRE.x, 2.0f) << "a right-aligned text ends on x";
}

TEST_F(UiElementsTest, ScriptValuesMoveAndHide) {
    const std::vector<UiElement> elements = level_ui("[text text=\"a\"]\n[text text=\"b\" color=0xFF0000FF]");
    draw(elements);
    EXPECT_NE(child_in_scope({0}, "##Text0"), nullptr);
    EXPECT_NE(child_in_scope({1}, "##Text0"), nullptr);

    // The hidden word set to 1 removes the first element, and the second gets a new text of 3
    // letters in place of its single one.
    write_ui_word(elements[0].hidden.offset, 1);
    put_text(elements[1].text.text.offset, "bcd");
    draw(elements);
    EXPECT_EQ(children("##Text0").size(), 1u) << "a hidden element pushes no id and draws nothing";
    const ImGuiWindow* shown = child_in_scope({1}, "##Text0");
    ASSERT_NE(shown, nullptr) << "the next element keeps the id of its list position";
    EXPECT_EQ(glyphs_in(shown, RED), 3);

    // The words written above are still in memory, yet the first element is back and the second
    // shows its one letter again.
    EXPECT_EQ(draw(elements, UiPanelForm::solution_pages), std::nullopt);
    EXPECT_EQ(children("##Text0").size(), 2u) << "a page shows its file's values";
    EXPECT_EQ(glyphs_in(child_in_scope({1}, "##Text0"), RED), 1);
}

TEST_F(UiElementsTest, Images) {
    put("pic.png", "picture");
    scratch.write("campaign/x.png", "outside the level");
    // The textures are put into the cache by hand, so the made-up file contents never have to be
    // decoded.
    texture_store().cache[folder() + "/pic.png"] = Texture{.id = 77, .raw_size = {40, 20}};
    texture_store().cache[campaign_name + "/x.png"] = Texture{.id = 78, .raw_size = {40, 20}};
    texture_store().cache[folder() + "/none.png"] = Texture{.id = 79, .raw_size = {40, 20}};

    draw(level_ui("[image file=\"pic.png\" h_align=right v_align=bottom]"));
    const TexturedQuads drawn = drawn_with(board(), 77);
    EXPECT_EQ(drawn.quads, 1);
    // With right and bottom alignment the 40 x 20 picture lies wholly left of and above the
    // position.
    EXPECT_EQ(drawn.extent.Min.x, CENTRE.x - 40.0f);
    EXPECT_EQ(drawn.extent.Min.y, CENTRE.y - 20.0f);
    EXPECT_EQ(drawn.extent.Max.x, CENTRE.x) << "the bottom-right corner on the position";
    EXPECT_EQ(drawn.extent.Max.y, CENTRE.y);

    // One name has a texture but no file, one leads out of the level's folder and one is empty;
    // none of them may draw a picture.
    for (const char* name : {"none.png", "../x.png", ""}) {
        SCOPED_TRACE(name);
        draw(level_ui(std::string("[image file=\"") + name + "\"]"));
        EXPECT_EQ(drawn_with(board(), 78).quads + drawn_with(board(), 79).quads, 0);
    }
}

// Through the bottom panel's frame, as a player meets it.
class UiFrameTest : public UiPanelTest {
protected:
    double panel(const HeadlessInput& input = {}) {
        double taken = 0.0;
        frame(input, [&] { taken = build_bottom_panel(model_ctx, presenter_ctx, camera, DISPLAY, 1.0); });
        return taken;
    }
    void click(ImVec2 at) {
        panel(mouse(at));
        panel(mouse(at, true));
        panel(mouse(at));
    }
    ViewModel camera{};
};

TEST_F(UiFrameTest, LevelTextAndHintPages) {
    // The call also gives the loaded level this UI, so the returned elements are not needed here.
    level_ui("[text text=\"Hello\" color=0xFF0000FF]");
    presenter_ctx.board.bottom_panel_level.kind = BottomPanelLevelKind::UserDefinedLevelUi;
    EXPECT_EQ(panel(), 300.0);
    const ImGuiWindow* text = child("##Text0");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(glyphs_in(text, RED), 5);

    level().hint_uis = {parse_level_ui("[text text=\"one\" color=0xFF0000FF]"),
                        parse_level_ui("[text text=\"second\" color=0xFF0000FF]")};
    // The whole record is replaced, which starts the hints at page 0.
    presenter_ctx.board.bottom_panel_level = {.kind = BottomPanelLevelKind::UserDefinedSolutionUi};
    panel();
    EXPECT_EQ(glyphs_in(child("##Text0"), RED), 3);
    // The panel begins at 1080 - 300 = 780, so the click lands halfway down it, 50 from the right
    // edge, on the button for the next page.
    click({1920.0f - 50.0f, 780.0f + 150.0f});
    EXPECT_EQ(presenter_ctx.board.bottom_panel_level.user_defined_solution_ui, 1);
    // The page number changes during the frame of the release, so another frame is needed to see
    // the second hint with its 6 letters.
    panel();
    EXPECT_EQ(glyphs_in(child("##Text0"), RED), 6);
}

}  // namespace
}  // namespace korvella::panel_test
