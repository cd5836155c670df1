/*
 * Reads the two table kinds, whose cells stand between an opening and a closing tag. A read
 * function takes the fixed slots, reads attributes, replaces sizes or colours left at 0, and only
 * then reads the body, builds the grid and checks the closing tag. read_body yields a flat list of
 * cells; the grid builders split it into rows, take slots for each cell and count columns, rows
 * and output rows, which are rows of a single cell. Keep this order: the plain grid depends on
 * full_history, and offsets depend on the sequence of slot calls.
 */
#include "model/campaigns/level_ui_tables.hpp"

#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

constexpr Point DEFAULT_SPACING{10, 8};

// what: "UI table" or "UI disassembly table", as the messages name the body.
UiTableBody read_body(StreamSlice& s, const std::string& what) {
    // Attribute reading stopped at this bracket, which ends the opening tag. Problems are returned
    // as text because only the stream is passed in; body_cells turns them into exceptions.
    if (!matches(s, ']', true, tk_none)) return {"Expected ']' at the start of the " + what, {}};
    skip_newlines(s);
    UiTableBody body;
    bool new_row = true;
    bool first_row = true;
    // The closing tag is looked for only where a cell could start. The lines "A","B" and "1","2"
    // give new_row true, false, true, false and first_row true, true, false, false. A body without
    // cells gives an empty list, which the grid builders reject.
    while (peek(s) != '[') {
        skip_whitespaces(s);
        ReadResult<StreamSlice> quoted = get_string(s, tk_string, tk_string);
        if (!quoted.error.empty()) return {quoted.error, {}};
        ReadResult<std::string> text = descape_string_content(quoted.value);
        if (!text.error.empty()) return {text.error, {}};
        body.cells.push_back({new_row, first_row, text.value});
        new_row = false;
        skip_whitespaces(s);
        char next = peek(s);
        if (next == '\0') return {"Expected '[' at the end of the " + what, {}};
        // Only a line break starts a new row. The closing tag needs one before it too, since a "["
        // right after a cell is an error.
        if (next == '\n') {
            new_row = true;
            first_row = false;
            skip_newlines(s);
        } else if (next == ',') {
            read(s, tk_separator);
        } else {
            return {"Expected ',' or '\\n' at the end of the " + what + " cell content", {}};
        }
    }
    // Takes the "[" of the closing tag, so check_closing_kind starts at the slash.
    read(s, tk_bracket);
    return body;
}

// Expects the slash and the same kind word, and leaves the final "]" for read_element.
void check_closing_kind(UiParse& p, const std::string& kind_word) {
    if (!matches(p.s, '/', true, tk_none)) fail(p, "Expected closing kind starting with / here");
    std::string closing = to_text(get_identifier(p.s, tk_identifier));
    if (closing != kind_word) {
        fail(p, "Closing kind must match opening kind, got " + closing + " instead of " + kind_word);
    }
}

std::vector<UiTableCell> body_cells(UiParse& p, const UiTableBody& body) {
    // The body was read from the parse's own stream, so the error carries the line where reading
    // stopped.
    if (!body.error.empty()) fail(p, body.error);
    return body.cells;
}

constexpr const char* UNEVEN_ROWS = "All rows must have the same number of columns";
constexpr const char* NO_CELLS = "Expected at least one cell in table";

// Rows are checked when the next one begins; full_history lets output rows stand between.
UiTableDimension build_table_grid(UiParse& p, const std::vector<UiTableCell>& cells, UiTable& table) {
    UiTableDimension d{};
    int64_t current = 0;
    for (const UiTableCell& cell : cells) {
        // current is the cell count of the row just ended. At the very first cell it is 0, which
        // counts no output row and leaves column unset.
        if (cell.new_row) {
            table.cells.emplace_back();
            if (current == 1) ++d.row_output;
            ++d.row;
            // The first finished row sets the width. With a width of 2, a one-cell row in the
            // middle passes only under full_history, while a one-cell last row passes without it.
            if (d.column == 0) d.column = current;
            else if (current != d.column && (!table.full_history.value || current != 1)) fail(p, UNEVEN_ROWS);
            current = 1;
        } else {
            ++current;
        }
        // back() has a row to return because read_body marks the first cell as a new row.
        table.cells.back().push_back(as_table_text(p, cell.text));
    }
    // No later row triggers the count for the last one, so it is judged after the loop. "A","B"
    // followed by "C" gives 2 columns, 2 rows and 1 output row.
    if (current == 1) ++d.row_output;
    // Still 0 when the body has a single row, whose cell count then becomes the width.
    if (d.column == 0) {
        if (current == 0) fail(p, NO_CELLS);
        d.column = current;
    } else if (current != d.column && current != 1) {
        fail(p, UNEVEN_ROWS);
    }
    return d;
}

// The header row (the body's first line) never counts as an output row unless more rows follow.
UiTableDimension build_disassembly_grid(UiParse& p, const std::vector<UiTableCell>& cells, UiDisassemblyTable& table) {
    UiTableDimension d{};
    int64_t current = 0;
    bool last_in_first_row = true;
    for (const UiTableCell& cell : cells) {
        if (cell.new_row) table.cells.emplace_back();
        // Cells of the first line are only counted; their number becomes the width when the second
        // row begins.
        if (cell.first_row) {
            if (cell.new_row) {
                ++d.row;
                current = 1;
            } else {
                ++current;
            }
        } else if (cell.new_row) {
            if (current == 1) ++d.row_output;
            ++d.row;
            if (d.column == 0) d.column = current;
            else if (current != d.column && current != 1) fail(p, UNEVEN_ROWS);
            current = 1;
        } else {
            ++current;
        }
        table.cells.back().push_back(as_table_text(p, cell.text));
        last_in_first_row = cell.first_row;
    }
    // last_in_first_row is still true when the body is one line, so a lone "A" gives 1 column, 1
    // row and no output row. "A","B","C" followed by "D" gives 3 columns, 2 rows and 1 output row.
    if (current == 1 && !last_in_first_row) ++d.row_output;
    if (d.column == 0) {
        if (current == 0) fail(p, NO_CELLS);
        d.column = current;
    } else if (current != d.column && current != 1) {
        fail(p, UNEVEN_ROWS);
    }
    return d;
}

// "_z" or "_" and decimal digits (each may be followed by "_"): an output-remap key.
std::optional<int64_t> remap_key(const std::string& key) {
    if (key == "_z") return UI_HIGH_IMPEDANCE_KEY;
    // Needs a non-empty key, which table_attribute ensures by testing for the leading underscore.
    std::string_view digits = std::string_view(key).substr(1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (c == '_') continue;
        if (c < '0' || c > '9') return std::nullopt;
        // A number too large for 64 bits makes the key unknown instead of wrapping. "_1_0" gives
        // 10, and "_07" is the same key as "_7".
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, c - '0', &value)) {
            return std::nullopt;
        }
    }
    return value;
}

bool table_attribute(UiParse& p, UiElement& element, const std::string& key) {
    UiTable& t = element.table;
    // A malformed remap key is answered with false, so read_attributes reports it as not valid.
    // Remap texts are kept in the element and take no slot.
    if (key.starts_with("_")) {
        std::optional<int64_t> remapped = remap_key(key);
        if (!remapped) return false;
        t.output_remap[*remapped] = read_escaped_text(p);
    } else if (key == "x") t.position.value.x = read_coordinate(p);
    else if (key == "y") t.position.value.y = read_coordinate(p);
    else if (key == "v_align") t.v_align.value = parse_vertical_alignment(p);
    else if (key == "h_align") t.h_align.value = parse_horizontal_alignment(p);
    else if (key == "bold") t.font.value = UiFont::font_bold;
    else if (key == "size") t.size.value = read_number(p);
    else if (key == "size_row_header") t.size_row_header.value = read_number(p);
    else if (key == "color") t.color.value = read_number(p);
    else if (key == "color_row_header") t.color_row_header.value = read_number(p);
    else if (key == "spacing_x") t.spacing.value.x = read_coordinate(p);
    else if (key == "spacing_y") t.spacing.value.y = read_coordinate(p);
    else if (key == "full_history") t.full_history.value = true;
    else return false;
    return true;
}

bool disassembly_table_attribute(UiParse& p, UiElement& element, const std::string& key) {
    UiDisassemblyTable& t = element.disassembly_table;
    if (key == "x") t.position.value.x = read_coordinate(p);
    else if (key == "y") t.position.value.y = read_coordinate(p);
    else if (key == "v_align") t.v_align.value = parse_vertical_alignment(p);
    else if (key == "h_align") t.h_align.value = parse_horizontal_alignment(p);
    else if (key == "bold") t.font.value = UiFont::font_bold;
    else if (key == "size") t.size.value = read_number(p);
    else if (key == "size_row_header") t.size_row_header.value = read_number(p);
    else if (key == "size_column_header") t.size_column_header.value = read_number(p);
    else if (key == "color") t.color.value = read_number(p);
    else if (key == "address_color") t.color_address.value = read_number(p);
    else if (key == "instruction_color") t.color_instruction.value = read_number(p);
    else if (key == "color_column_header") t.color_column_header.value = read_number(p);
    else if (key == "color_row_header") t.color_row_header.value = read_number(p);
    else if (key == "spacing_x") t.spacing.value.x = read_coordinate(p);
    else if (key == "spacing_y") t.spacing.value.y = read_coordinate(p);
    else return false;
    return true;
}

void take_table_slots(UiParse& p, UiTable& t) {
    t.position = shared_word(p, Point{});
    t.h_align = shared_word(p, ui_center);
    t.v_align = shared_word(p, ui_middle);
    t.font = shared_word(p, UiFont::font_normal);
    t.size = shared_word(p, UI_DEFAULT_SIZE);
    t.color = shared_word(p, UI_WHITE);
    t.size_row_header = shared_word(p, uint32_t{0});
    t.color_row_header = shared_word(p, UI_ORANGE);
    t.spacing = shared_word(p, DEFAULT_SPACING);
    // With hidden this makes 11 words, or 88 bytes, ahead of the slots of the cells.
    t.full_history = shared_word(p, false);
}

void take_disassembly_table_slots(UiParse& p, UiDisassemblyTable& t) {
    t.position = shared_word(p, Point{});
    t.h_align = shared_word(p, ui_center);
    t.v_align = shared_word(p, ui_middle);
    t.font = shared_word(p, UiFont::font_normal);
    t.size = shared_word(p, UI_DEFAULT_SIZE);
    t.color = shared_word(p, UI_WHITE);
    // 0 marks a value to be replaced by fill_disassembly_defaults. The header colours start orange
    // instead and do not follow the text colour.
    t.color_address = shared_word(p, uint32_t{0});
    t.color_instruction = shared_word(p, uint32_t{0});
    t.size_column_header = shared_word(p, uint32_t{0});
    t.color_column_header = shared_word(p, UI_ORANGE);
    t.size_row_header = shared_word(p, uint32_t{0});
    t.color_row_header = shared_word(p, UI_ORANGE);
    t.spacing = shared_word(p, DEFAULT_SPACING);
}

// A value of 0, given or not, takes the value it follows.
void fill_disassembly_defaults(UiDisassemblyTable& t) {
    // Multiplies first, since 11u / 9u alone would be 1: the default size 30 gives 330 / 9,
    // rounded down to 36.
    if (t.size_column_header.value == 0) t.size_column_header.value = t.size.value * 11u / 9u;
    if (t.size_row_header.value == 0) t.size_row_header.value = t.size.value;
    if (t.color_address.value == 0) t.color_address.value = t.color.value;
    if (t.color_instruction.value == 0) t.color_instruction.value = t.color.value;
}

}  // namespace

UiTableBody get_ui_table(StreamSlice& s) { return read_body(s, "UI table"); }

UiTableBody get_ui_disassembly_table(StreamSlice& s) { return read_body(s, "UI disassembly table"); }

void read_table_element(UiParse& p, UiElement& element) {
    element.kind = ui_table;
    UiTable& t = element.table;
    take_table_slots(p, t);
    read_attributes(p, element, "table", table_attribute);
    // Must wait until the attributes are read, so that the row header follows the size the file
    // gives.
    if (t.size_row_header.value == 0) t.size_row_header.value = t.size.value;
    // emplace keeps a text already given by "_z", so "Z" is only the fallback.
    t.output_remap.emplace(UI_HIGH_IMPEDANCE_KEY, "Z");
    std::vector<UiTableCell> cells = body_cells(p, get_ui_table(p.s));
    t.dimension = build_table_grid(p, cells, t);
    check_closing_kind(p, "table");
}

void read_disassembly_table_element(UiParse& p, UiElement& element) {
    element.kind = ui_disassembly_table;
    UiDisassemblyTable& t = element.disassembly_table;
    take_disassembly_table_slots(p, t);
    read_attributes(p, element, "disassembly_table", disassembly_table_attribute);
    fill_disassembly_defaults(t);
    std::vector<UiTableCell> cells = body_cells(p, get_ui_disassembly_table(p.s));
    t.dimension = build_disassembly_grid(p, cells, t);
    // One instruction for each output row and each column after the first: 3 columns and 2 output
    // rows give 4 instructions, or 8 words behind the slots of all cells. A table of one column
    // gets none. The counts come from the grid, so this cannot run before it is built.
    for (int64_t n = 0; n < (t.dimension.column - 1) * t.dimension.row_output; ++n) {
        t.instructions.push_back(instruction_slots(p));
    }
    check_closing_kind(p, "disassembly_table");
}

}  // namespace korvella
