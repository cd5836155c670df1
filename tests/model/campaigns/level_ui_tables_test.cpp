/*
 * Feeds [table] and [disassembly_table] blocks to parse_level_ui and compares grid sizes, error
 * texts, values and buffer offsets. Offsets follow the order in which the parser hands out slots:
 * small values take 8 bytes each from the front, cell texts take 10000 each starting at 10000, and
 * both run on from one element to the next. A new attribute or a changed order therefore shifts
 * the expected numbers behind it. The last test calls the body reader directly to see the cells
 * before they get slots.
 */
#include "model/campaigns/level_ui.hpp"

#include <gtest/gtest.h>

#include "model/campaigns/level_ui_tables.hpp"

namespace korvella {
namespace {

// The three numbers of a dimension are rows, one-cell rows and columns, so rows of 3, 3 and 1
// cells give {3, 1, 3}.
struct GridCase {
    const char* name;
    std::string text;
    UiTableDimension dimension;  // when error is empty
    std::string error;
};

const GridCase TABLE_CASES[] = {
    {"one row of three", "[table]\n\"a\", \"b\", \"c\"\n[/table]", {1, 0, 3}, ""},
    {"single cell", "[table]\"a\"\n[/table]", {1, 1, 1}, ""},
    {"rows of 3, 3, 1", "[table]\n\"a\",\"b\",\"c\"\n\"d\",\"e\",\"f\"\n\"g\"\n[/table]", {3, 1, 3}, ""},
    {"rows of 3, 3, 1 with full_history", "[table full_history]\n\"a\",\"b\",\"c\"\n\"d\",\"e\",\"f\"\n\"g\"\n[/table]",
     {3, 1, 3}, ""},
    {"rows of 3, 1, 3", "[table]\n\"a\",\"b\",\"c\"\n\"d\"\n\"e\",\"f\",\"g\"\n[/table]", {},
     "Line 5: All rows must have the same number of columns"},
    {"rows of 3, 1, 3 with full_history", "[table full_history]\n\"a\",\"b\",\"c\"\n\"d\"\n\"e\",\"f\",\"g\"\n[/table]",
     {3, 1, 3}, ""},
    {"rows of 3 and 2", "[table full_history]\n\"a\",\"b\",\"c\"\n\"d\",\"e\"\n[/table]", {},
     "Line 4: All rows must have the same number of columns"},
    {"rows of 1 and 3", "[table]\n\"a\"\n\"b\",\"c\",\"d\"\n[/table]", {}, "Line 4: All rows must have the same number of columns"},
    {"empty body", "[table]\n[/table]", {}, "Line 2: Expected at least one cell in table"},
    {"blank and comment lines between rows", "[table]\n\"a\",\"b\" // note\n\n; row comment\n\"c\",\"d\"\n[/table]",
     {2, 0, 2}, ""},
    {"comma before the closing [", "[table]\n\"a\",[/table]", {1, 1, 1}, ""},
    {"comma then line break", "[table]\n\"a\",\n\"b\"\n[/table]", {}, "Line 2: Expected an opening quote (one of \", ' or `)"},
    {"closing tag on the cell's line", "[table]\n\"a\" [/table]", {},
     "Line 2: Expected ',' or '\\n' at the end of the UI table cell content"},
    {"ends after a cell", "[table]\n\"a\"", {}, "Line 2: Expected '[' at the end of the UI table"},
    {"ends after a line break", "[table]\n\"a\"\n", {}, "Line 3: Expected an opening quote (one of \", ' or `)"},
    {"other closing kind", "[table]\n\"a\"\n[/image]", {}, "Line 3: Closing kind must match opening kind, got image instead of table"},
    {"blank before /", "[table]\n\"a\"\n[ /table]", {}, "Line 3: Expected closing kind starting with / here"},
    {"attribute on the next line", "[table\nx=1]\n\"a\"\n[/table]", {}, "Line 1: Expected ']' at the start of the UI table"},
    {"bold with a value", "[table bold=1]\n\"a\"\n[/table]", {}, "Line 1: Expected ']' at the start of the UI table"},
    {"blank before =", "[table x =1]\n\"a\"\n[/table]", {}, "Line 1: Was expecting '=' here"},
    {"bad remap keys", "[table _x=\"a\"]\n\"a\"\n[/table]", {}, "Line 1: '_x' is not valid for table"},
    {"bare _", "[table _=\"a\"]\n\"a\"\n[/table]", {}, "Line 1: '_' is not valid for table"},
    {"remap key with a dot", "[table _1.5=\"a\"]\n\"a\"\n[/table]", {}, "Line 1: '_1.5' is not valid for table"},
    {"missing ] after the closing kind", "[table]\n\"a\"\n[/table", {}, "Line 3: Expected a closing ] here"},
    {"CR LF line ends", "[table]\r\n\"a\",\"b\"\r\n\"c\"\r\n[/table]", {2, 1, 2}, ""},
};

TEST(ParseUiTable, GridsAndErrors) {
    for (const GridCase& c : TABLE_CASES) {
        SCOPED_TRACE(c.name);
        LevelUi ui = parse_level_ui(c.text);
        EXPECT_EQ(ui.error, c.error);
        // An expected error leaves no element to inspect.
        if (!c.error.empty()) continue;
        // Guards the index below. A failed ASSERT leaves the whole test, so the remaining cases
        // would not run.
        ASSERT_EQ(ui.ui_elements.size(), 1u);
        EXPECT_EQ(ui.ui_elements[0].table.dimension, c.dimension);
    }
}

TEST(ParseUiTable, DefaultsAndSlots) {
    LevelUi ui = parse_level_ui("[table]\n\"A\", \"B\"\n\"0\", \"1\"\n[/table]");
    ASSERT_EQ(ui.error, "");
    const UiTable& t = ui.ui_elements[0].table;
    EXPECT_EQ(ui.ui_elements[0].kind, ui_table);
    // The table's own values take the slots from 8 to 80 in steps of 8, in the order checked here.
    EXPECT_EQ(t.position, (UiShared<Point>{Point{0, 0}, 8}));
    EXPECT_EQ(t.h_align, (UiShared<UiHorizontalAlignment>{ui_center, 16}));
    EXPECT_EQ(t.v_align, (UiShared<UiVerticalAlignment>{ui_middle, 24}));
    EXPECT_EQ(t.font, (UiShared<UiFont>{UiFont::font_normal, 32}));
    EXPECT_EQ(t.size, (UiShared<uint32_t>{30, 40}));
    EXPECT_EQ(t.color, (UiShared<uint32_t>{0xFFFFFFFF, 48}));
    EXPECT_EQ(t.size_row_header, (UiShared<uint32_t>{30, 56}));
    EXPECT_EQ(t.color_row_header, (UiShared<uint32_t>{0xE49F44FF, 64}));
    EXPECT_EQ(t.spacing, (UiShared<Point>{Point{10, 8}, 72}));
    EXPECT_EQ(t.full_history, (UiShared<bool>{false, 80}));
    // Even without a remap attribute the map has one entry, which gives high impedance the text Z.
    EXPECT_EQ(t.output_remap, (std::unordered_map<int64_t, std::string>{{UI_HIGH_IMPEDANCE_KEY, "Z"}}));
    // Cells are numbered row by row, and each takes one small slot and one text slot. The fourth
    // cell thus has 80 + 4 * 8 = 112 and 4 * 10000 = 40000.
    const std::vector<std::vector<UiTableText>> cells = {
        {{{false, 88}, {"A", 10000}}, {{false, 96}, {"B", 20000}}},
        {{{false, 104}, {"0", 30000}}, {{false, 112}, {"1", 40000}}},
    };
    EXPECT_EQ(t.cells, cells);
}

TEST(ParseUiTable, AttributesAndRemap) {
    LevelUi ui = parse_level_ui(
        "[table size=20 x=70000 y=-5 spacing_x=1 spacing_y=2 _7=\"seven\" _z=\"floating\" _1_0=\"ten\" bold "
        "full_history h_align=left]\n\"a\\tb\"\n[/table]");
    ASSERT_EQ(ui.error, "");
    const UiTable& t = ui.ui_elements[0].table;
    // Without its own attribute, the row header size follows size.
    EXPECT_EQ(t.size_row_header.value, 20u);
    // Coordinates are cut to 16 signed bits: 70000 becomes 4464, while -5 fits and stays.
    EXPECT_EQ(t.position.value, (Point{4464, -5}));
    EXPECT_EQ(t.spacing.value, (Point{1, 2}));
    // The underscore inside _1_0 is skipped, which gives the key 10. The _z text replaces the
    // default Z.
    EXPECT_EQ(t.output_remap, (std::unordered_map<int64_t, std::string>{
                                  {7, "seven"}, {UI_HIGH_IMPEDANCE_KEY, "floating"}, {10, "ten"}}));
    EXPECT_EQ(t.font.value, UiFont::font_bold);
    EXPECT_TRUE(t.full_history.value);
    EXPECT_EQ(t.h_align.value, ui_left);
    EXPECT_EQ(t.cells[0][0].text.value, "a\tb");
    EXPECT_EQ(parse_level_ui("[table size=20 size_row_header=12]\n\"a\"\n[/table]").ui_elements[0].table.size_row_header.value,
              12u);
    // A row header size of 0 counts as not given, so it falls back to the 20 of size.
    EXPECT_EQ(parse_level_ui("[table size=20 size_row_header=0]\n\"a\"\n[/table]").ui_elements[0].table.size_row_header.value,
              20u);
}

// The first row is the header and sets the width. One-cell rows may stand anywhere below it, with
// no need for full_history: 3, 1, 3, 1 gives {4, 2, 3}. A header on its own has no output row,
// even when it is a single cell.
const GridCase DISASSEMBLY_CASES[] = {
    {"header of 2, two output rows", "[disassembly_table]\n\"h1\",\"h2\"\n\"r1\"\n\"r2\"\n[/disassembly_table]", {3, 2, 2}, ""},
    {"header of 3, output, full, output",
     "[disassembly_table]\n\"a\",\"b\",\"c\"\n\"r1\"\n\"x\",\"y\",\"z\"\n\"r2\"\n[/disassembly_table]", {4, 2, 3}, ""},
    {"header only", "[disassembly_table]\n\"a\",\"b\",\"c\"\n[/disassembly_table]", {1, 0, 3}, ""},
    {"single cell", "[disassembly_table]\n\"a\"\n[/disassembly_table]", {1, 0, 1}, ""},
    {"one-cell header and rows", "[disassembly_table]\n\"a\"\n\"b\"\n\"c\"\n[/disassembly_table]", {3, 3, 1}, ""},
    {"row of 2 under 3", "[disassembly_table]\n\"a\",\"b\",\"c\"\n\"x\",\"y\"\n[/disassembly_table]", {},
     "Line 4: All rows must have the same number of columns"},
    {"empty body", "[disassembly_table]\n[/disassembly_table]", {}, "Line 2: Expected at least one cell in table"},
    {"closed as table", "[disassembly_table]\n\"a\"\n[/table]", {},
     "Line 3: Closing kind must match opening kind, got table instead of disassembly_table"},
    {"closing on the cell's line", "[disassembly_table]\n\"a\" [/disassembly_table]", {},
     "Line 2: Expected ',' or '\\n' at the end of the UI disassembly table cell content"},
    {"comma then line break", "[disassembly_table]\n\"a\",\n[/disassembly_table]", {},
     "Line 2: Expected an opening quote (one of \", ' or `)"},
    {"block comment before a comma", "[disassembly_table]\n\"a\" /* c */, \"b\"\n[/disassembly_table]", {1, 0, 2}, ""},
    {"unknown escape", "[disassembly_table]\n\"\\q\"\n[/disassembly_table]", {}, "Line 2: Invalid escape character 'q'"},
    {"bold with a value", "[disassembly_table bold=1]\n\"a\"\n[/disassembly_table]", {},
     "Line 1: Expected ']' at the start of the UI disassembly table"},
    {"field name is no key", "[disassembly_table color_address=1]\n\"a\"\n[/disassembly_table]", {},
     "Line 1: 'color_address' is not valid for disassembly_table"},
    {"ends after a cell", "[disassembly_table]\n\"a\"", {}, "Line 2: Expected '[' at the end of the UI disassembly table"},
};

TEST(ParseUiDisassemblyTable, GridsAndErrors) {
    for (const GridCase& c : DISASSEMBLY_CASES) {
        SCOPED_TRACE(c.name);
        LevelUi ui = parse_level_ui(c.text);
        EXPECT_EQ(ui.error, c.error);
        if (!c.error.empty()) continue;
        ASSERT_EQ(ui.ui_elements.size(), 1u);
        const UiDisassemblyTable& t = ui.ui_elements[0].disassembly_table;
        EXPECT_EQ(t.dimension, c.dimension);
        // Each output row gets one instruction for every column after the first. Three columns and
        // two output rows give (3 - 1) * 2 = 4, and a one-column table gives none.
        EXPECT_EQ(static_cast<int64_t>(t.instructions.size()), (c.dimension.column - 1) * c.dimension.row_output);
    }
}

TEST(ParseUiDisassemblyTable, DefaultsSlotsAndInstructionsLast) {
    // Two elements in one text show that the slot counters carry on, and the second one sets
    // attributes that the first leaves at their defaults.
    LevelUi ui = parse_level_ui(
        "[disassembly_table]\n\"h1\",\"h2\"\n\"r1\"\n\"r2\"\n[/disassembly_table]\n"
        "[disassembly_table size=18 color=0xE49F44FF address_color=0 x=-5 y=70000]\n\"a\"\n[/disassembly_table]");
    ASSERT_EQ(ui.error, "");
    const UiDisassemblyTable& t = ui.ui_elements[0].disassembly_table;
    EXPECT_EQ(ui.ui_elements[0].kind, ui_disassembly_table);
    EXPECT_EQ(t.size, (UiShared<uint32_t>{30, 40}));
    EXPECT_EQ(t.color_address, (UiShared<uint32_t>{0xFFFFFFFF, 56}));
    EXPECT_EQ(t.color_instruction, (UiShared<uint32_t>{0xFFFFFFFF, 64}));
    // The column header size is derived from size: 30 gives 36 here and 18 gives 22 in the second
    // table, which matches a factor of 1.2 with 21.6 rounded.
    EXPECT_EQ(t.size_column_header, (UiShared<uint32_t>{36, 72}));
    EXPECT_EQ(t.color_column_header, (UiShared<uint32_t>{0xE49F44FF, 80}));
    EXPECT_EQ(t.size_row_header, (UiShared<uint32_t>{30, 88}));
    EXPECT_EQ(t.spacing, (UiShared<Point>{Point{10, 8}, 104}));
    EXPECT_EQ(t.cells[0][1], (UiTableText{{false, 120}, {"h2", 20000}}));
    EXPECT_EQ(t.cells[2][0], (UiTableText{{false, 136}, {"r2", 40000}}));
    // Instruction slots are handed out after all cells. The last cell has 136, so the two
    // instructions take the pairs 144, 152 and 160, 168.
    EXPECT_EQ(t.instructions, (std::vector<UiInstruction>{{{144}, {152}}, {{160}, {168}}}));
    const UiDisassemblyTable& second = ui.ui_elements[1].disassembly_table;
    // The second element begins right after the last instruction slot, 168 + 8 = 176.
    EXPECT_EQ(ui.ui_elements[1].hidden.offset, 176);
    EXPECT_EQ(second.size_column_header.value, 22u);
    EXPECT_EQ(second.size_row_header.value, 18u);
    // An address_color of 0 counts as not given, so the address takes the table's color, as the
    // instruction does without an attribute.
    EXPECT_EQ(second.color_address.value, 0xE49F44FFu);
    EXPECT_EQ(second.color_instruction.value, 0xE49F44FFu);
    EXPECT_EQ(second.position.value, (Point{-5, 4464}));
    // The first table used four texts, up to 40000, so the fifth text starts at 50000.
    EXPECT_EQ(second.cells[0][0].text.offset, 50000);
}

TEST(GetUiTable, RawCellsWithRowFlags) {
    // The body reader expects the stream at the ] that ends the opening tag, after the attributes
    // have been read.
    StreamSlice s = new_stream_slice("]\n\"a\",\"b\"\n\"c\"\n[/table]", false);
    UiTableBody body = get_ui_disassembly_table(s);
    EXPECT_EQ(body.error, "");
    // The first flag marks the first cell of a row and the second a row with more than one cell,
    // so c has true and false.
    EXPECT_EQ(body.cells, (std::vector<UiTableCell>{{true, true, "a"}, {false, true, "b"}, {true, false, "c"}}));
    // The [ of the closing tag has been consumed, which leaves the check of the closing kind to
    // the caller.
    EXPECT_EQ(peek(s), '/');
}

}  // namespace
}  // namespace korvella
