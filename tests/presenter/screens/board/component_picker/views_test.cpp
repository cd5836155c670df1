/*
 * Draws the picker in headless frames and reads tile positions, colours, tooltips and the tutorial
 * focus back from the GUI's windows. Menu state set before a frame decides what it draws, while a
 * mouse hover needs a second frame to show its effect. The GUI keeps windows of past frames in its
 * list, so the readers here accept only those active in the current frame. The tutorial tests also
 * change the global loaded level and have to put it back.
 */
#include <gtest/gtest.h>

#include "model/core/model_state.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/screens/board/component_picker/flat_list.hpp"
#include "presenter/screens/board/component_picker/picker_gui_fixture.hpp"
#include "presenter/state/animations.hpp"

namespace korvella::picker_test {
namespace {

// Written as 0xRRGGBBAA, which vertices_in packs before comparing. An open folder is red, a
// hovered one orange, and one that is neither is dark.
constexpr uint32_t FOLDER_RED = 0xCE4949FF;
constexpr uint32_t FOLDER_ORANGE = 0xCE9449FF;
constexpr uint32_t FOLDER_DARK = 0x353244FF;

TEST(FolderLabel, FirstSixCodePointsUpperCased) {
    EXPECT_EQ(folder_label("Arithmetic"), "ARITHM");
    EXPECT_EQ(folder_label("Memory"), "MEMORY");
    EXPECT_EQ(folder_label("Io"), "IO");
    EXPECT_EQ(folder_label("äöüéßçx"), "ÄÖÜÉSSÇ");  // cut after the sixth code point; ß upper-cases to SS
    // These six characters take three bytes each in UTF-8, so a cut counted in bytes would stop
    // after the second.
    EXPECT_EQ(folder_label("日本語のフォルダ"), "日本語のフォ");
}

TEST_F(PickerGuiTest, DeepTreeRowsAndFolderColours) {
    // Both paths are set by hand, so a single frame shows one open and one hovered folder.
    menu().menu_open_path = {0};
    menu().menu_hovered_path = {1};
    // The asked scale of 0.5 is raised to 0.8: tiles are 48 wide and rows 52 apart.
    build_menu({}, 0.5);  // drawn at 0.8
    const ImGuiWindow* bit = child("Bit");
    const ImGuiWindow* custom = child("Custom");
    ASSERT_NE(bit, nullptr);
    ASSERT_NE(custom, nullptr);
    EXPECT_FLOAT_EQ(bit->Size.x, 60.0f * 0.8f);
    EXPECT_FLOAT_EQ(custom->Pos.y - bit->Pos.y, 65.0f * 0.8f);
    EXPECT_FLOAT_EQ(custom->Pos.x, bit->Pos.x);
    EXPECT_GT(vertices_in(bit, FOLDER_RED), 0);        // open
    EXPECT_GT(vertices_in(custom, FOLDER_ORANGE), 0);  // hovered last frame
    // The open folder's entries run left of its tile in the same row.
    ASSERT_NE(child("com_not_bit"), nullptr);
    EXPECT_FLOAT_EQ(child("com_not_bit")->Pos.y, bit->Pos.y);
    EXPECT_FLOAT_EQ(child("com_not_bit")->Pos.x, bit->Pos.x - 65.0f * 0.8f);
    EXPECT_EQ(child("Exp"), nullptr);  // a closed folder's contents are not drawn

    build_menu({}, 1.25);
    // 65 × 1.25 is 81.25, which no whole-pixel position can meet, hence the tolerance of one
    // pixel.
    EXPECT_NEAR(child("Custom")->Pos.y - child("Bit")->Pos.y, 65.0f * 1.25f, 1.0f);  // windows sit on whole pixels
    // The hover set by hand has not lasted into this frame, so Custom is back to its resting
    // colour.
    EXPECT_GT(vertices_in(child("Custom"), FOLDER_DARK), 0);
}

TEST_F(PickerGuiTest, MiniTreeRowAndHover) {
    menu().menu.roots.pop_back();
    build_menu();
    const char* kinds[] = {"com_not_bit", "com_and_bit", "com_or_bit"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(child(kinds[i]), nullptr);
        // The first tile starts at 1000 - 5 - 60 = 935 and each further one 65 to the left: 935,
        // 870, 805.
        EXPECT_FLOAT_EQ(child(kinds[i])->Pos.x, FIRST_TILE_X - 65.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(child(kinds[i])->Pos.y, ANCHOR.y);
    }
    hover({FIRST_TILE_X - 65.0f + 30.0f, 40.0f});  // and_bit: or_bit is used up and records no hover
    // Paths still begin with the root's index 0, although the row's first tile is already the
    // root's first entry.
    EXPECT_EQ(menu().menu_hovered_path, (Path{0, 1}));
    EXPECT_EQ(menu().menu_open_path, (Path{0}));
}

TEST_F(PickerGuiTest, HoverOpensAndStalePathsDrawWhatTheyCan) {
    menu().menu_open_path = {1, 0};  // Custom, then Exp
    build_menu();
    ASSERT_NE(child("Exp"), nullptr);
    ASSERT_NE(child(std::to_string(CUSTOM_LEAF_ID)), nullptr);
    // Contents of a nested folder go to the row below it.
    EXPECT_FLOAT_EQ(child(std::to_string(CUSTOM_LEAF_ID))->Pos.y, child("Exp")->Pos.y + 65.0f);

    // The menu shrinks under an old hovered path: nothing breaks and the open folders stop at the gap.
    menu().menu_hovered_path_next = {0, 1, 9};  // and_bit is no folder
    build_menu();
    EXPECT_EQ(menu().menu_open_path, (Path{0}));
    menu().menu_hovered_path_next = {1, 0, 9};
    // With one root left, index 1 is out of range at the first step, so no folder stays open.
    menu().menu.roots = {menu().menu.roots[0]};
    build_menu();
    EXPECT_TRUE(menu().menu_open_path.empty());
}

// Only a custom folder whose name is longer than its label gets the full name as a tooltip.
TEST_F(PickerGuiTest, FolderTooltipsForLongCustomNames) {
    struct Case {
        std::string name;
        bool is_custom;
        bool tooltip;
    };
    // "Experiments" is custom and cut to six characters; "Memory" fits its label whole;
    // "Arithmetic" is cut too but is not custom.
    const Case cases[] = {{"Experiments", true, true}, {"Memory", true, false}, {"Arithmetic", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentMenuNodeRef top = make_folder_node(setting_hk_menu_bit, "Top", false);
        top->nodes.push_back(make_folder_node(setting_hk_menu_custom, c.name, c.is_custom));
        menu().menu = ComponentMenu{.roots = {top}};  // the mini tree: the folder is the first tile
        hover(FIRST_TILE_CENTRE);
        bool shown = false;
        for (ImGuiWindow* window : GImGui->Windows) {
            // A tooltip window from an earlier case stays in the list, so its name alone would not
            // prove that it is shown now.
            shown = shown || (window->LastFrameActive == GImGui->FrameCount &&
                              std::string(window->Name).starts_with("##Tooltip"));
        }
        EXPECT_EQ(shown, c.tooltip);
        EXPECT_EQ(menu().menu_hovered_path, (Path{0, 0}));
        // A frame without the mouse on the tile ends the hover before the next case replaces the
        // menu.
        build_menu();
    }
}

class TutorialTest : public PickerGuiTest {
protected:
    void SetUp() override {
        PickerGuiTest::SetUp();
        ComponentMenuNodeRef nand = make_not_custom_node(setting_hk_menu_com_nand_bit, com_nand_bit, -1);
        menu().menu = ComponentMenu{.is_flat = true, .roots = {nand}};
        // Saved after the base set-up and restored before the base tear-down, so the base fixture
        // sees its own level at both ends.
        saved_level_ = loaded_level;
        loaded_level = "not_gate";
    }
    void TearDown() override {
        loaded_level = saved_level_;
        PickerGuiTest::TearDown();
    }
    std::string saved_level_{};
    const std::optional<DarkOverlayFade>& focus() { return presenter_ctx.board.dark_overlay_fade; }
    bool tutorial_tooltip_shown() {
        for (ImGuiWindow* window : GImGui->Windows) {
            if (window->LastFrameActive == GImGui->FrameCount && std::string(window->Name).starts_with("##Tooltip")) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(TutorialTest, FocusesTheGateUntilOneIsHeld) {
    build_menu();
    ASSERT_TRUE(focus().has_value());
    EXPECT_EQ(focus()->source, flat_list::MENU_FOCUS_OWNER);
    EXPECT_EQ(focus()->change.duration, 1.5);
    const ImVec2 tt = flat_list::tooltip_size(1.0);
    // The focus spans the 60 wide tile, 10 more and the tooltip, and is as high as the taller of
    // the two. Its right edge stays 5 left of the anchor, at 995, so a wider tooltip moves the
    // left edge only.
    EXPECT_EQ(focus()->from.size, (Vector2{10.0f + 60.0f + tt.x, std::max(60.0f, tt.y)}));
    EXPECT_EQ(focus()->from.position, (Vector2{ANCHOR.x - 5.0f - (70.0f + tt.x), ANCHOR.y}));
    EXPECT_TRUE(tutorial_tooltip_shown());

    // Holding the gate does not delete the focus: its source changes to the fading-out mark so the
    // darkness can ease away over 0.5, while the tooltip goes at once.
    held().kind = com_nand_bit;
    build_menu();
    ASSERT_TRUE(focus().has_value());
    EXPECT_EQ(focus()->source, OVERLAY_FADING_OUT);
    EXPECT_EQ(focus()->change.duration, 0.5);
    EXPECT_FALSE(tutorial_tooltip_shown());
}

TEST_F(TutorialTest, NoFocusWithThreeComponentsOrAnotherLevel) {
    // The components are added under the fixture's own level; the tutorial's name is put back just
    // for the build.
    loaded_level = saved_level_;
    for (int16_t x : {0, 4, 8}) ASSERT_TRUE(add_component(model_ctx, Component{.kind = com_and_bit, .position = {x, 0}}));
    loaded_level = "not_gate";
    build_menu();
    EXPECT_FALSE(focus().has_value());

    // With the board empty again, the level name is the one thing left that keeps the focus away.
    model_ctx.schematic = {};
    loaded_level = saved_level_;
    build_menu();
    EXPECT_FALSE(focus().has_value());
    EXPECT_FALSE(tutorial_tooltip_shown());
}

TEST_F(TutorialTest, AnotherOwnersFocusIsLeftAlone) {
    // A held gate would make the menu fade out its own focus. Source 7 is not the menu's, so the
    // whole fade must compare equal to the copy taken before.
    held().kind = com_nand_bit;
    target(presenter_ctx.board.dark_overlay_fade, 7, 1.0, {1, 2}, {3, 4}, presenter_ctx.now);
    const DarkOverlayFade before = *focus();
    build_menu();
    EXPECT_EQ(focus(), before);
    EXPECT_FALSE(tutorial_tooltip_shown());
}

}  // namespace
}  // namespace korvella::picker_test
