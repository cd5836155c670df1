/*
 * Checks how tables of a level-defined panel are measured, laid out and drawn. A fake measuring
 * function replaces real text sizes with character counts, so the expected positions can be worked
 * out by hand, and it logs each text to show what was measured and in which order. The cases
 * either ask for a layout directly or draw a frame and inspect its child windows and vertices.
 * History columns depend on two shared inputs, the current cycle and the output history area,
 * which the cases set first.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_tables.hpp"

#include "model/isa_spec/spec_parser.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_fixture.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella::panel_test {
namespace {

// Every text measured, in order; a text is as wide as its source (tags included) and 10 high.
std::vector<std::string> measured_texts{};

// Tags count towards the width: "[center]0[/center]" is 8 + 1 + 9 = 18 wide.
MarkupSize fake_measure(double, const MarkupText& text, double, MarkupStyle) {
    measured_texts.push_back(text.text);
    return {ImVec2{float(text.text.size()), 10.0f}, -1.0};
}

// Applied on both sides of a cell, so a column takes its width plus 4 and a row its height plus 6.
constexpr ImVec2 SPACING{2.0f, 3.0f};

UiTableText cell(const std::string& text, bool hidden = false) { return {{hidden, 0}, {text, 0}}; }

// A left- and top-anchored table at the panel's centre, as a page's file gives it.
UiTable table_of(std::vector<std::vector<UiTableText>> cells, int64_t columns, bool full_history) {
    UiTable table{};
    table.h_align.value = ui_left;
    table.v_align.value = ui_top;
    table.spacing.value = {int16_t(SPACING.x), int16_t(SPACING.y)};
    table.full_history.value = full_history;
    int64_t outputs = 0;
    // A row with a single cell is an output: that cell is its header and the remaining columns
    // show history. One such row with 6 columns gives the dimension {1, 1, 6} and 5 history
    // columns.
    for (const std::vector<UiTableText>& row : cells) outputs += row.size() == 1;
    table.dimension = {int64_t(cells.size()), outputs, columns};
    table.cells = std::move(cells);
    return table;
}

class UiTablesTest : public UiPanelTest {
protected:
    void SetUp() override {
        UiPanelTest::SetUp();
        // The log is shared by all cases of this file, so it has to start empty for each.
        measured_texts.clear();
    }
    // On a solution page the values come from the table itself and not from the UI buffer, so the
    // offsets of 0 in the cells don't matter.
    static UiFrame page_frame() { return {UiPanelForm::solution_pages, folder() + "/", 300.0, DISPLAY, 1.0}; }
    void draw(const UiTable& table) {
        frame({}, [&] { build_ui_table(page_frame(), table, fake_measure); });
    }
};

TEST_F(UiTablesTest, HistoryColumnsFollowTheCycle) {
    // Cycle 3 shows entries 0 to 3, four cells with the last highlighted. Cycle 1000 is past the 5
    // history columns, so all are shown and the highlight stays on the last, 4. Cycle -1 shows
    // none.
    const UiTable table = table_of({{cell("In")}}, 6, true);
    struct CycleCase {
        int64_t cycle;
        size_t history_cells;
        std::optional<int64_t> highlighted;
    };
    const float w0 = 2.0f;  // "In"
    const float w1 = float(std::string("[center]0[/center]").size());
    for (const CycleCase& c :
         {CycleCase{-1, 0, std::nullopt}, CycleCase{3, 4, 3}, CycleCase{4, 5, 4}, CycleCase{1000, 5, 4}}) {
        SCOPED_TRACE(c.cycle);
        set_cycle(c.cycle);
        measured_texts.clear();
        draw(table);
        EXPECT_EQ(measured_texts.size(), 6u) << "every history column is measured, whatever the cycle";
        EXPECT_EQ(children("##Text").size(), 1 + c.history_cells);
        const ImRect band = drawn_extent(board(), UI_HISTORY_HIGHLIGHT_COLOR);
        // Nothing drawn in the colour leaves the extent at its inverted start, minimum above
        // maximum.
        if (!c.highlighted) {
            EXPECT_GT(band.Min.x, band.Max.x) << "no highlight";
            continue;
        }
        // For cycle 3 this is 960 + 4 + 2 + 3 x (4 + 18) = 1032, the left edge of that column with
        // its spacing; the band then ends at 1032 + 22 = 1054.
        const float x0 = CENTRE_X + 2.0f * SPACING.x + w0 + float(*c.highlighted) * (2.0f * SPACING.x + w1);
        // The fill's own vertices lie half a pixel inside its edges (anti-aliasing).
        EXPECT_NEAR(band.Min.x, x0 + 0.5f, 0.01f);
        EXPECT_NEAR(band.Max.x, x0 + 2.0f * SPACING.x + w1 - 0.5f, 0.01f);
        EXPECT_NEAR(band.Max.y - band.Min.y, 2.0f * SPACING.y + 10.0f - 1.0f, 0.01f);
    }
}

TEST_F(UiTablesTest, HistoryColumnWidths) {
    set_history(0, 5);
    set_history(1, 12345);
    set_history(2, 7);
    const UiFrame frame = page_frame();
    // With their centring tags "5" and "7" are 18 wide and "12345" is 22. The widths add up to 60,
    // so the table is 4 x 4 + 60 = 76 wide and 6 + 10 = 16 high.
    TableLayout own = get_table_size(frame, table_of({{cell("In")}}, 4, false), fake_measure);
    EXPECT_EQ(own.column_widths, (std::vector<double>{2, 18, 22, 18}));
    EXPECT_EQ(own.row_height, 10.0);
    EXPECT_EQ(own.spacing, SPACING);
    EXPECT_EQ(own.size, (ImVec2{4 * 2 * SPACING.x + 60, 2 * SPACING.y + 10}));
    // With the full history set, the history columns share the width of the widest entry, 22.
    TableLayout full = get_table_size(frame, table_of({{cell("In")}}, 4, true), fake_measure);
    EXPECT_EQ(full.column_widths, (std::vector<double>{2, 22, 22, 22})) << "the first column keeps its width";
}

TEST_F(UiTablesTest, HistoryTexts) {
    UiTable table{};
    table.output_remap = {{1, "one"}};
    struct HistoryCase {
        const char* name;
        uint64_t value;
        bool is_z;
        bool bold;
        std::optional<std::string> text;
    };
    // Values are stored as 64 unsigned bits and shown as signed, so the bits of -3 come out as
    // "-3". The Z flag decides before the value does.
    const HistoryCase cases[] = {
        {"Z", 0, true, false, "[center]Z[/center]"},
        {"negative", uint64_t(-3), false, false, "[center]-3[/center]"},
        {"remapped", 1, false, false, "[center]one[/center]"},
        {"bold inside the centring", 5, false, true, "[center][b]5[/b][/center]"},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_history(7, c.value, c.is_z);
        EXPECT_EQ(get_history_text(table, 7, c.bold), c.text);
    }
    // A remap entry under this key replaces the "Z" of the first row.
    table.output_remap[UI_HIGH_IMPEDANCE_KEY] = "off";
    set_history(7, 0, true);
    EXPECT_EQ(get_history_text(table, 7, false), "[center]off[/center]");
    // Entry 454 is the last one in the area; from 455 on there is no text at all, which differs
    // from a text of "0".
    EXPECT_EQ(get_history_text(table, 454, false), "[center]0[/center]");
    EXPECT_EQ(get_history_text(table, 455, false), std::nullopt) << "past the history area";
}

TEST_F(UiTablesTest, HiddenCellLeavesItsGap) {
    set_cycle(-1);
    draw(table_of({{cell("a"), cell("bb", true), cell("c")}}, 3, false));
    EXPECT_EQ(measured_texts, (std::vector<std::string>{"a", "bb", "c"})) << "a hidden cell is measured";
    const std::vector<ImGuiWindow*> cells = children("##Text");
    ASSERT_EQ(cells.size(), 2u);
    // Cells are drawn under the id scopes {row, column}, so this is the third cell. It lies at 960
    // + (4 + 1) + (4 + 2) + 2 = 973, with the hidden "bb" still taking its 6.
    const ImGuiWindow* last = child_in_scope({0, 2}, "##Text");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Pos.x, CENTRE_X + (2 * SPACING.x + 1) + (2 * SPACING.x + 2) + SPACING.x);
}

TEST_F(UiTablesTest, BoldCellsAreMeasuredWithoutAlignment) {
    // Two cells in the row make it a plain one without history, so only the bold tags are added.
    UiTable table = table_of({{cell("h"), cell("x")}}, 2, false);
    table.font.value = UiFont::font_bold;
    get_table_size(page_frame(), table, fake_measure);
    EXPECT_EQ(measured_texts, (std::vector<std::string>{"[b]h[/b]", "[b]x[/b]"}));
}

TEST_F(UiTablesTest, HistoryPastTheAreaIsEmpty) {
    std::vector<std::vector<UiTableText>> rows(92, {cell("r")});
    // Entries run down a column before moving to the next: entry = (column - 1) x 92 + row. Row 86
    // of column 5 is 4 x 92 + 86 = 454, so the last five rows of that column have nothing to show.
    const UiTable table = table_of(rows, 6, false);  // (6 - 1) x 92 = 460 entries
    set_cycle(10);
    draw(table);
    EXPECT_EQ(measured_texts.size(), 92u + 455u);
    EXPECT_EQ(children("##Text").size(), 92u + 455u);
    EXPECT_EQ(child_in_scope({86, 5}, "##Text") != nullptr, true) << "entry 454";
    EXPECT_EQ(child_in_scope({87, 5}, "##Text"), nullptr) << "entry 455";
}

TEST(UiTableAddresses, PaddedToFiveCharacters) {
    // Shorter addresses are filled with spaces on the left; longer ones, such as the seven
    // characters of "65535: ", are left whole.
    const std::pair<const char*, const char*> cases[] = {
        {"0: ", "  0: "}, {"12: ", " 12: "}, {"123: ", "123: "}, {"65535: ", "65535: "}};
    for (const auto& [address, padded] : cases) EXPECT_EQ(padded_address(address), padded);
}

TEST_F(UiTablesTest, DisassemblyTable) {
    const IsaSpec spec = parse_isa_spec("[instructions]\n", true, false).spec;
    UiDisassemblyTable table{};
    table.h_align.value = ui_left;
    table.v_align.value = ui_top;
    table.cells = {{cell("top"), cell("c")}, {cell("row")}};
    // Two rows, one of them with only its header, and two columns: that leaves one cell to be
    // filled by the single instruction.
    table.dimension = {2, 1, 2};
    table.instructions = {UiInstruction{}};
    table.size.value = 45;
    DisassemblyTableLayout layout{};
    float five = 0.0f;
    frame({}, [&] {
        layout = get_disassembly_table_size(page_frame(), spec, table, fake_measure);
        // The address is measured with the real font and not by fake_measure, so the expected
        // width needs the same font and size, inside a frame.
        push_font_at(font_regular, sim_ui_get_font_size(UiPanelForm::solution_pages, table.size));
        five = igCalcTextSize("12345").x;
        pop_font_at();
    });
    EXPECT_EQ(layout.address_width, five) << "\"0: \" is measured as five characters";
    EXPECT_EQ(layout.row_header_width, 3.0);
    EXPECT_EQ(layout.header_row_height, 10.0);
    EXPECT_EQ(layout.cell_width, layout.address_width + layout.instruction_width);
    // Only the cell texts go through the measuring function; address and instruction are absent
    // from the log.
    EXPECT_EQ(measured_texts, (std::vector<std::string>{"top", "c", "row"}));
}

}  // namespace
}  // namespace korvella::panel_test
