/*
 * Checks the foundry panel's preview and edit modes, its colour picker and its back button through
 * simulated clicks and the shapes drawn in the last frame. Swatches are found by their fill colour
 * and the chosen one by the white border around it. The picker gives colour indices, which
 * working_color_code turns into the codes stored in design cells.
 */
#include "presenter/screens/board/bottom_panel/foundry/foundry.hpp"

#include "foundry_fixture.hpp"

namespace korvella::panel_test {
namespace {

constexpr uint32_t FIRST_SWATCH = 0x1FA6ADFF;
constexpr uint32_t SECOND_SWATCH = 0xDBE345FF;
// Both button points lie at y 805 and hold for the 300-high preview panel only; the taller editor
// starts further up.
constexpr ImVec2 EDIT_BUTTON{110.0f, PANEL_TOP + 10.0f + 15.0f};
constexpr ImVec2 BACK_BUTTON{1920.0f - 25.0f, PANEL_TOP + 25.0f};

using FoundryPanel = FoundryTest;

// White vertices (a 4 s border) around the swatch's box.
bool is_bordered(const ColorBox& swatch) {
    for (const ImDrawVert& v : test::drawn_child("##BotomPanel")->DrawList->VtxBuffer) {
        if (v.col != igPackedColor32(0xFFFFFFFF)) continue;
        // A margin of 5 takes in the 4 wide border, yet stays clear of a neighbour's, which begins
        // 16 away across the gap of 20.
        if (v.pos.x >= swatch.min.x - 5.0f && v.pos.x <= swatch.max.x + 5.0f && v.pos.y >= swatch.min.y - 5.0f &&
            v.pos.y <= swatch.max.y + 5.0f) {
            return true;
        }
    }
    return false;
}

TEST_F(FoundryPanel, TheEditButtonSwitchesToTheEditorAndItsHeight) {
    EXPECT_EQ(panel(), 300.0);
    EXPECT_NE(child("##Toggle"), nullptr);
    EXPECT_TRUE(boxes_of(FIRST_SWATCH).empty()) << "no picker in preview mode";
    click(EDIT_BUTTON);
    EXPECT_TRUE(level().foundry);
    EXPECT_EQ(panel(), 465.0);
    EXPECT_EQ(boxes_of(FIRST_SWATCH).size(), 1u);
}

TEST_F(FoundryPanel, ThePickerStartsOnTheFirstColourAndPicksTheDefault) {
    edit();
    panel();
    const ColorBox first = boxes_of(FIRST_SWATCH).front();
    const ColorBox second = boxes_of(SECOND_SWATCH).front();
    EXPECT_FLOAT_EQ(first.min.x, 400.0f);
    EXPECT_FLOAT_EQ(second.min.x - first.min.x, 80.0f) << "two to a row, 20 apart";
    EXPECT_TRUE(is_bordered(first));
    EXPECT_FALSE(is_bordered(second));
    EXPECT_EQ(working_color_code(get_selected_custom_component_color()), 1);

    // The default button sits in the second column, four rows of 80 below the first swatch.
    const ImVec2 default_button = first.centre() + ImVec2{80.0f, 4 * 80.0f};
    click(default_button);
    EXPECT_EQ(get_selected_custom_component_color(), DEFAULT_CUSTOM_COLOR);
    EXPECT_EQ(working_color_code(DEFAULT_CUSTOM_COLOR), 0);
    EXPECT_EQ(outputs.take_sounds(), std::vector<Sound>{snd_button});
    // Draws the panel again so that the borders reflect the new choice.
    panel();
    EXPECT_FALSE(is_bordered(boxes_of(FIRST_SWATCH).front()));
    click(second.centre());
    EXPECT_EQ(get_selected_custom_component_color(), 1);
}

TEST_F(FoundryPanel, TheBackButtonOnlyWithAReturnEntry) {
    panel(mouse(BACK_BUTTON));
    panel(mouse(BACK_BUTTON));
    EXPECT_TRUE(presenter_ctx.board.next_hover_text.empty());
    // The fixture empties this stack before and after each test, so the entry does not leak into
    // others.
    level_return_stack.push_back(LevelReturnEntry{.level = "plain"});
    panel(mouse(BACK_BUTTON));
    EXPECT_EQ(presenter_ctx.board.next_hover_text, "Back");
}

TEST_F(FoundryPanel, ColourCodesAndTheirColours) {
    // Codes are the index plus one, because 0 stands for an unpainted cell: index 0 gives 1 and
    // index 8 gives 9, which still fits the four bits of a cell's high half.
    EXPECT_EQ(working_color_code(0), 1);
    EXPECT_EQ(working_color_code(8), 9);
    EXPECT_EQ(color_of_code(0), igColor(UNPAINTED_CELL_COLOR));
    EXPECT_EQ(color_of_code(9), (ImVec4{0.89f, 0.43f, 0.31f, 1.0f}));
}

}  // namespace
}  // namespace korvella::panel_test
