/*
 * Tests the small truth tables shown for one-bit components. demo_rows turns a component kind into
 * rows of text, each a label followed by one cell per input combination. demo_index reads the
 * inputs' current bytes from the simulation state and packs them into a combination number.
 * demo_table draws the rows with that number's column highlighted. The first two are checked on
 * plain values, the third by measuring the windows and vertices of a headless frame.
 */
#include "presenter/screens/board/bottom_panel/component_description/demo_tables.hpp"

#include "model/core/allocation.hpp"
#include "presenter/screens/board/bottom_panel/component_description/description_fixture.hpp"

namespace korvella::panel_test {
namespace {

constexpr float PX = 10.0f;  // cell padding across, at s = 1
constexpr float PY = 5.0f;   // and down

// A one-bit input whose value lies at state byte `slot`.
ValueStructure wired_input(int64_t slot, int64_t bits = 1) {
    return {.kind = wck_normal, .index = Allocation{slot, Bytes{1}, false}, .word_size = Bits{bits}};
}

// A bus input: its Z flag lies at the byte before the value.
ValueStructure bus_input(int64_t slot) {
    return {.kind = wck_bus, .index = Allocation{slot, Bytes{1}, true}, .word_size = Bits{1}};
}

using DemoTableTest = DescriptionTest;

TEST_F(DemoTableTest, EveryKindsTable) {
    struct TableCase {
        ComponentKind kind;
        size_t rows;
        size_t columns;
        std::vector<std::string> last_row;
    };
    // A table is as wide as its label plus two to the power of its inputs, and as tall as its
    // inputs plus its outputs. com_and_3_bit has three inputs and one output, so 4 rows of 1 + 8 =
    // 9 cells; com_decoder_1 has one input and two outputs, so 3 rows of 1 + 2 = 3.
    const TableCase cases[] = {
        {com_not_bit, 2, 3, {"Output", "[T]", "[F]"}},
        {com_and_bit, 3, 5, {"Output", "[F]", "[F]", "[F]", "[T]"}},
        {com_nand_bit, 3, 5, {"Output", "[T]", "[T]", "[T]", "[F]"}},
        {com_or_bit, 3, 5, {"Output", "[F]", "[T]", "[T]", "[T]"}},
        {com_nor_bit, 3, 5, {"Output", "[T]", "[F]", "[F]", "[F]"}},
        {com_xor_bit, 3, 5, {"Output", "[F]", "[T]", "[T]", "[F]"}},
        {com_xnor_bit, 3, 5, {"Output", "[T]", "[F]", "[F]", "[T]"}},
        {com_and_3_bit, 4, 9, {"Output", "[F]", "[F]", "[F]", "[F]", "[F]", "[F]", "[F]", "[T]"}},
        {com_or_3_bit, 4, 9, {"Output", "[F]", "[T]", "[T]", "[T]", "[T]", "[T]", "[T]", "[T]"}},
        {com_switch_bit, 3, 5, {"Result", "[Z]", "[Z]", "[F]", "[T]"}},
        {com_decoder_1, 3, 3, {"Bit 1", "[F]", "[T]"}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_TRUE(has_demo_table(c.kind));
        const DemoRows rows = demo_rows(c.kind);
        ASSERT_EQ(rows.size(), c.rows);
        for (const std::vector<std::string>& row : rows) EXPECT_EQ(row.size(), c.columns);
        EXPECT_EQ(rows.back(), c.last_row);
    }
    // Input i's row reads its bit of the combination.
    EXPECT_EQ(demo_rows(com_and_3_bit)[2],
              (std::vector<std::string>{"Input 2", "[F]", "[F]", "[F]", "[F]", "[T]", "[T]", "[T]", "[T]"}));
    // Enable is row 1 and so bit 1 of the combination: low in 0 and 1, high in 2 and 3.
    EXPECT_EQ(demo_rows(com_switch_bit)[1], (std::vector<std::string>{"Enable", "[F]", "[F]", "[T]", "[T]"}));
    for (ComponentKind kind : {com_none, com_and_word, com_decoder_2, com_custom}) EXPECT_FALSE(has_demo_table(kind));
}

TEST_F(DemoTableTest, CombinationFromTheRunningSimulation) {
    put_state(300, 1);
    put_state(301, 0);
    put_state(302, 2);  // a two-bit value whose bit 0 is clear
    put_state(303, 3);
    put_state(309, 0);  // a bus nobody drives, though its value slot holds a 1
    put_state(310, 1);
    struct IndexCase {
        const char* name;
        Component component;
        uint64_t index;
    };
    // Slot 300 reads high and 301 low, so a three-input gate on 300, 301, 300 gives 1 + 4 = 5. A
    // clear Z flag or an allocation of zero bytes makes an input count as low, whatever byte its
    // slot holds. The switch turns the order round: its first input, the enable, is bit 1 and its
    // second is bit 0, so enable on 300 with the input on 301 gives 2.
    const IndexCase cases[] = {
        {"all undriven", Component{.kind = com_and_bit, .inputs = {ValueStructure{}, ValueStructure{}}}, 0},
        {"input 0 high", Component{.kind = com_and_bit, .inputs = {wired_input(300), wired_input(301)}}, 1},
        {"input i is bit i",
         Component{.kind = com_and_3_bit, .inputs = {wired_input(300), wired_input(301), wired_input(300)}}, 5},
        {"a wide value counts its bit 0",
         Component{.kind = com_or_bit, .inputs = {wired_input(302, 2), wired_input(303, 2)}}, 2},
        {"an undriven bus", Component{.kind = com_not_bit, .inputs = {bus_input(310)}}, 0},
        {"no slot since the last ordering",
         Component{.kind = com_not_bit, .inputs = {ValueStructure{.index = Allocation{300, Bytes{0}, false}}}}, 0},
        {"switch enabled, input high",
         Component{.kind = com_switch_bit, .inputs = {wired_input(300), wired_input(300)}}, 3},
        {"switch enabled, input low", Component{.kind = com_switch_bit, .inputs = {wired_input(300), wired_input(301)}},
         2},
        {"switch disabled", Component{.kind = com_switch_bit, .inputs = {wired_input(301), wired_input(300)}}, 1},
        {"decoder high", Component{.kind = com_decoder_1, .inputs = {wired_input(300)}}, 1},
        {"decoder without inputs", Component{.kind = com_decoder_1}, 0},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(demo_index(c.component), c.index);
    }
    // The first 1 steps over the label; the second is combination 1, enable low and input high.
    EXPECT_EQ(demo_rows(com_switch_bit)[2][1 + 1], "[Z]") << "disabled, the result is not driven";
}

class DemoTableDrawing : public DemoTableTest {
protected:
    void draw(uint64_t index, const DemoRows& rows) {
        frame({}, [&] { demo_table(index, rows, H, DISPLAY, 1.0); });
    }
    // Children of the cells, row by row.
    static std::vector<ImGuiWindow*> cells() { return drawn_children("##Text"); }
};

TEST_F(DemoTableDrawing, HighlightCoversTheCombinationsColumn) {
    const DemoRows rows = demo_rows(com_and_bit);
    for (uint64_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        draw(index, rows);
        const std::vector<ImGuiWindow*> drawn = cells();
        // Fatal, since the cells below are found by number: 0 is the first label, 1 to 4 its
        // values.
        ASSERT_EQ(drawn.size(), 15u) << "three rows of five";
        const float w0 = drawn[0]->Size.x;
        const float w1 = drawn[1]->Size.x;
        const float h = drawn[0]->Size.y;
        // A cell's child window starts inside the padding, so stepping back by it gives the
        // table's top left corner.
        const ImVec2 o{drawn[0]->Pos.x - PX, drawn[0]->Pos.y - PY};
        const DrawnBox highlight = drawn_in(DEMO_HIGHLIGHT_COLOR);
        ASSERT_GT(highlight.vertices, 0);
        // Left of the highlight lie the label column, 20 + w0 wide, and index value columns of 20
        // + w1 each; for index 2 the offset is 20 + w0 + 2 * (20 + w1).
        EXPECT_FLOAT_EQ(highlight.min.x, o.x + 2.0f * PX + w0 + float(index) * (2.0f * PX + w1));
        EXPECT_FLOAT_EQ(highlight.max.x - highlight.min.x, 2.0f * PX + w1);
        EXPECT_FLOAT_EQ(highlight.min.y, o.y);
        EXPECT_FLOAT_EQ(highlight.max.y - highlight.min.y, 3.0f * (2.0f * PY + h));
        // The cell of the highlighted column lies on the highlight.
        EXPECT_FLOAT_EQ(drawn[1 + index]->Pos.x - PX, highlight.min.x);
        // With H at 300 the table is centred on 330 / 2 = 165, a little below the panel's middle
        // at 150.
        EXPECT_FLOAT_EQ(o.y, float((1.1 * H - 3.0 * (2.0 * PY + h)) / 2.0));
    }
}

TEST_F(DemoTableDrawing, ValueColumnsStayCentredUnderAWiderLabel) {
    for (const std::string& label : {std::string{"Input 0"}, std::string{"Eingang Nummer null"}}) {
        SCOPED_TRACE(label);
        replace_translation_entries({{3133776120552154698 - TEXT_ID_BASE, label}});
        draw(0, demo_rows(com_and_bit));
        const std::vector<ImGuiWindow*> drawn = cells();
        ASSERT_EQ(drawn.size(), 15u);
        // Cells 1 and 4 are the first and last value of the top row. The label in cell 0 stays out
        // of the measure, so a longer one must not push the values off centre.
        const float left = drawn[1]->Pos.x - PX;
        const float right = drawn[4]->Pos.x + drawn[4]->Size.x + PX;
        EXPECT_FLOAT_EQ((left + right) / 2.0f, DISPLAY.x / 2.0f);
    }
    // The override outlives a frame, so it is emptied before other tests read the label.
    replace_translation_entries({});
}

TEST_F(DemoTableDrawing, CellsLeaveTheMouseToThePanel) {
    draw(0, demo_rows(com_not_bit));
    const ImGuiWindow* cell = cells().at(1);
    const ImVec2 centre{cell->Pos.x + cell->Size.x / 2.0f, cell->Pos.y + cell->Size.y / 2.0f};
    // ImGui picks the hovered window at the start of a frame from the windows it already knows, so
    // the table is drawn again with the mouse in place before the result is read.
    frame(mouse(centre), [&] { demo_table(0, demo_rows(com_not_bit), H, DISPLAY, 1.0); });
    frame(mouse(centre), [&] { demo_table(0, demo_rows(com_not_bit), H, DISPLAY, 1.0); });
    ASSERT_NE(GImGui->HoveredWindow, nullptr);
    EXPECT_EQ(std::string(GImGui->HoveredWindow->Name), "Board");
}

}  // namespace
}  // namespace korvella::panel_test
