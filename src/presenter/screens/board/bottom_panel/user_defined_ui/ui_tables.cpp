/*
 * Draws two kinds of grid, each in two passes: a sizing pass measures the texts into a layout,
 * then a drawing pass anchors the grid by its total size and walks a corner from cell to cell.
 * Both passes share the helpers for a cell's text and the number of cells drawn, so a change to
 * one pass must reach the other. A row holding a single cell is a header whose other columns are
 * filled in, from the output history or from instruction words.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_tables.hpp"

#include <algorithm>

#include "model/simulation/worker/build_requests.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr size_t ADDRESS_MEASURE_CHARACTERS = 5;
constexpr float HISTORY_HIGHLIGHT_ROUNDING = 10.0f;

// What a cell is drawn with.
struct UiCellStyle {
    double size = 0.0;
    uint32_t color = 0;
    bool right = false;  // right-aligned, else centred
};

std::string aligned(const std::string& text, bool right) {
    return right ? "[right]" + text + "[/right]" : "[center]" + text + "[/center]";
}

// A cell's text as measured: bold when the table is, never aligned.
std::string cell_text(const UiFrame& frame, const UiTableText& cell, bool bold) {
    const std::string text = sim_ui_get_string(frame.form, cell.text);
    return bold ? ui_bold(text) : text;
}

// Returns the width and raises `height` when the text is taller, so one variable passed through
// many calls ends as the tallest: 14, then texts of 12 and 18, gives 18.
double measure_width_and_height(const UiFrame& frame, UiMeasurer measure, const std::string& text, double size,
                                double& height) {
    const MarkupSize measured =
        measure(UI_TEXT_BOX_WIDTH, to_markup_text(text, frame.folder), size, ui_markup_style(UI_MEASURE_COLOR));
    height = std::max(height, double(measured.size.y));
    return measured.size.x;
}

// The columns of a row that are drawn: at most the table's.
size_t drawn_cells(const std::vector<UiTableText>& row, int64_t columns) {
    // A negative column count is clamped first, as the cast to size_t would make it huge: 5 cells
    // give 3 with 3 columns and 0 with -1.
    return std::min(row.size(), size_t(std::max<int64_t>(columns, 0)));
}

// A cell's markup in a box inset by the spacing from its corner.
void draw_cell(const UiFrame& frame, ImVec2 corner, ImVec2 box, ImVec2 spacing, const std::string& markup, double size,
               uint32_t color) {
    igSetCursorPos(corner + spacing);
    igBeginChild_Str("##Text", box, ImGuiChildFlags_None, UI_TEXT_WINDOW_FLAGS);
    build_markup_inline(to_markup_text(markup, frame.folder), size, ui_markup_style(color), igGetWindowWidth());
    igEndChild();
}

void draw_styled_cell(const UiFrame& frame, ImVec2 corner, ImVec2 box, ImVec2 spacing, const std::string& text,
                      const UiCellStyle& style) {
    draw_cell(frame, corner, box, spacing, aligned(text, style.right), style.size, style.color);
}

// Fractions of the grid's size to step back from its position: with 0.5 and a width of 200, the
// left edge lies 100 left of the position.
ImVec2 table_anchor(const UiFrame& frame, const UiShared<UiHorizontalAlignment>& h_align,
                    const UiShared<UiVerticalAlignment>& v_align) {
    return {float(sim_ui_get_anchor(frame.form, h_align)), float(sim_ui_get_anchor(frame.form, v_align))};
}

// Needs at least two columns, as it reads the widths of columns 0 and 1. `column` counts from the
// first one after the header, and width 1 stands for all of those, which holds because full
// history makes them equal. With spacing 4 and widths 50, 20 and 20, column 1 starts at 8 + 50 +
// 28 = 86 and is 28 wide, ending at the grid's width of 114.
void draw_history_highlight(const UiFrame& frame, const TableLayout& layout, ImVec2 top_left, int64_t column) {
    igSetCursorPos(top_left);
    // The draw list works in screen coordinates, the cursor in window ones; setting the cursor
    // first converts the corner.
    const ImVec2 screen = igGetCursorScreenPos();
    const float sx = layout.spacing.x;
    const float w0 = float(layout.column_widths[0]);
    const float w1 = float(layout.column_widths[1]);
    const float x0 = screen.x + (2.0f * sx + w0) + float(column) * (2.0f * sx + w1);
    ImDrawList_AddRectFilled(igGetWindowDrawList(), {x0, screen.y}, {x0 + 2.0f * sx + w1, screen.y + layout.size.y},
                             igPackedColor32(UI_HISTORY_HIGHLIGHT_COLOR), HISTORY_HIGHLIGHT_ROUNDING * float(frame.scale), 0);
}

// An index outside the list gives empty texts, so a grid with more cells than instructions ends in
// blank ones.
UiDisassembly instruction_texts(const UiFrame& frame, const IsaSpec& spec, const UiDisassemblyTable& table,
                                int64_t index) {
    if (index < 0 || index >= int64_t(table.instructions.size())) return {};
    return get_disassembly(frame.form, table.instructions[size_t(index)], spec);
}

UiCellStyle disassembly_cell_style(const UiFrame& frame, const UiDisassemblyTable& table, size_t i, size_t j) {
    const double scale = frame.scale;
    // The top row is tested first, so the corner cell takes the column header's look, though
    // right-aligned like the row headers below it.
    if (i == 0) {
        return {sim_ui_get_font_size(frame.form, table.size_column_header) * scale,
                sim_ui_get_uint(frame.form, table.color_column_header), j == 0};
    }
    if (j == 0) {
        return {sim_ui_get_font_size(frame.form, table.size_row_header) * scale,
                sim_ui_get_uint(frame.form, table.color_row_header), true};
    }
    return {sim_ui_get_font_size(frame.form, table.size) * scale, sim_ui_get_uint(frame.form, table.color), false};
}

// One row of instruction words after its header cell; `next` indexes the row's first word and moves past it.
void draw_instruction_cells(const UiFrame& frame, const IsaSpec& spec, const UiDisassemblyTable& table,
                            const DisassemblyTableLayout& layout, ImVec2& corner, ImVec2 spacing, int64_t& next) {
    const FontFile font = sim_ui_get_font(frame.form, table.font);
    const double size = sim_ui_get_font_size(frame.form, table.size) * frame.scale;
    // Offset at which addresses end and instructions start, the same for the whole grid so that
    // they line up. A cell of 100 with addresses of 30 and instructions of 50 has 20 to spare:
    // half of that plus the address gives 40.
    const float split = float(layout.cell_width - layout.instruction_width + layout.address_width) / 2.0f;
    const ImVec4 ca = igColor(sim_ui_get_uint(frame.form, table.color_address));
    const ImVec4 ci = igColor(sim_ui_get_uint(frame.form, table.color_instruction));
    for (int64_t l = 0; l + 1 < table.dimension.column; ++l) {
        const UiDisassembly texts = instruction_texts(frame, spec, table, next);
        push_font_at(font, size);
        const ImVec2 address = igCalcTextSize(texts.address.c_str(), nullptr, false, -1.0f);
        const float y = corner.y + spacing.y + (float(layout.cell_height) - address.y) / 2.0f;
        igSetCursorPosX(corner.x + split);
        igSetCursorPosY(y);
        draw_ui_plain_text(ci, texts.instruction);
        // Steps back by this address's own width, which right-aligns it against the instruction.
        igSetCursorPosX(corner.x + split - address.x);
        igSetCursorPosY(y);
        draw_ui_plain_text(ca, texts.address);
        pop_font_at();
        ++next;
        corner.x += float(layout.cell_width) + 2.0f * spacing.x;
    }
}

}  // namespace

// One history entry as centred markup, or none outside the kept range. The table's remap is tried
// first, where high impedance has a key of its own; without a match that shows as "Z" and a number
// as its decimal text, so 3 shows as "3" unless the remap names it.
std::optional<std::string> get_history_text(const UiTable& table, int64_t entry, bool bold) {
    if (entry < 0 || entry >= OUTPUT_HISTORY_ENTRIES) return std::nullopt;
    const auto [is_z, value] = get_output_history(entry);
    const int64_t key = is_z ? UI_HIGH_IMPEDANCE_KEY : static_cast<int64_t>(value);
    const auto remapped = table.output_remap.find(key);
    std::string text = remapped != table.output_remap.end() ? remapped->second : is_z ? "Z" : std::to_string(key);
    if (bold) text = ui_bold(text);
    return "[center]" + text + "[/center]";
}

// Left-pads to 5 characters, so "1F" gets three spaces and a longer address stays whole. The
// sizing pass measures this form to reserve room for short addresses; the drawing pass uses the
// bare address.
std::string padded_address(const std::string& address) {
    if (address.size() >= ADDRESS_MEASURE_CHARACTERS) return address;
    return std::string(ADDRESS_MEASURE_CHARACTERS - address.size(), ' ') + address;
}

// Gives every row the height of the grid's tallest text, as all measuring raises the one
// row_height. A column count of zero or less leaves no column widths.
TableLayout get_table_size(const UiFrame& frame, const UiTable& table, UiMeasurer measure) {
    const int64_t columns = table.dimension.column;
    const int64_t outputs = table.dimension.row_output;
    const bool bold = sim_ui_get_font(frame.form, table.font) == font_bold;
    const double fs = sim_ui_get_font_size(frame.form, table.size) * frame.scale;
    const double hs = sim_ui_get_font_size(frame.form, table.size_row_header) * frame.scale;
    TableLayout layout{.column_widths = std::vector<double>(size_t(std::max<int64_t>(columns, 0)), 0.0)};
    int64_t history_row = 0;
    for (const std::vector<UiTableText>& row : table.cells) {
        for (size_t j = 0; j < drawn_cells(row, columns); ++j) {
            const double width = measure_width_and_height(frame, measure, cell_text(frame, row[j], bold),
                                                          j == 0 ? hs : fs, layout.row_height);
            layout.column_widths[j] = std::max(layout.column_widths[j], width);
        }
        if (row.size() != 1) continue;
        for (int64_t k = 1; k < columns; ++k) {
            // Entries run through all outputs of one column before the next: with 3 outputs,
            // column 2 of the second history row reads (2 - 1) * 3 + 1 = 4. Columns beyond the one
            // the drawing stops at are measured too.
            const std::optional<std::string> text = get_history_text(table, (k - 1) * outputs + history_row, bold);
            if (!text) continue;
            const double width = measure_width_and_height(frame, measure, *text, fs, layout.row_height);
            layout.column_widths[size_t(k)] = std::max(layout.column_widths[size_t(k)], width);
        }
        // Counts single-cell rows only, so other rows between them do not shift the entries.
        ++history_row;
    }
    // Two columns are needed for max_element to have a value to point at. Widths of 50, 12 and 20
    // become 50, 20 and 20, which lets the highlight be placed by one width.
    if (sim_ui_get_bool(frame.form, table.full_history) && columns >= 2) {
        const double widest = *std::max_element(layout.column_widths.begin() + 1, layout.column_widths.end());
        std::fill(layout.column_widths.begin() + 1, layout.column_widths.end(), widest);
    }
    layout.spacing = sim_ui_get_imvec2(frame.form, table.spacing) * float(frame.scale);
    double width = 0.0;
    for (double column : layout.column_widths) width += column;
    layout.size = {float(double(columns) * 2.0 * layout.spacing.x + width),
                   float(double(table.cells.size()) * (2.0 * layout.spacing.y + layout.row_height))};
    return layout;
}

void build_ui_table(const UiFrame& frame, const UiTable& table, UiMeasurer measure) {
    const ImVec2 p = sim_ui_get_pos(frame.form, table.position, frame.panel_height, frame.display, frame.scale);
    const int64_t columns = table.dimension.column;
    const TableLayout layout = get_table_size(frame, table, measure);
    const ImVec2 top_left = p - table_anchor(frame, table.h_align, table.v_align) * layout.size;
    // Last value column to show, counted from 0 after the header and held to the grid: with 6
    // columns, cycle 2 gives 2 and cycle 9 gives 4. One column or none gives a negative number,
    // which turns off both the highlight and the history loop below.
    const int64_t shown_column = std::min(columns - 2, sim_get_cycle());
    if (sim_ui_get_bool(frame.form, table.full_history) && shown_column >= 0) {
        // Drawn before the cells, so their text lies on top.
        draw_history_highlight(frame, layout, top_left, shown_column);
    }
    const bool bold = sim_ui_get_font(frame.form, table.font) == font_bold;
    const UiCellStyle header{sim_ui_get_font_size(frame.form, table.size_row_header) * frame.scale,
                             sim_ui_get_uint(frame.form, table.color_row_header), true};
    const UiCellStyle body{sim_ui_get_font_size(frame.form, table.size) * frame.scale,
                           sim_ui_get_uint(frame.form, table.color), false};
    const ImVec2 spacing = layout.spacing;
    const float row_step = 2.0f * spacing.y + float(layout.row_height);
    ImVec2 corner = top_left;
    int64_t history_row = 0;
    for (size_t i = 0; i < table.cells.size(); ++i) {
        const std::vector<UiTableText>& row = table.cells[i];
        // Row and column ids keep the cells' child windows apart, as all carry the name "##Text".
        igPushID_Int(int32_t(i));
        for (size_t j = 0; j < drawn_cells(row, columns); ++j) {
            const float w = float(layout.column_widths[j]);
            if (!sim_ui_get_bool(frame.form, row[j].hidden)) {
                igPushID_Int(int32_t(j));
                draw_styled_cell(frame, corner, {w, float(layout.row_height)}, spacing, cell_text(frame, row[j], bold),
                                 j == 0 ? header : body);
                igPopID();
            }
            // Also for a hidden cell, which keeps its place so that later ones stay in their
            // columns.
            corner.x += 2.0f * spacing.x + w;
        }
        // The header cell has moved the corner to column 1. With shown_column 2, the loop fills
        // columns 1, 2 and 3 and leaves the rest blank.
        if (row.size() == 1) {
            for (int64_t k = 1; k <= shown_column + 1; ++k) {
                const float w = float(layout.column_widths[size_t(k)]);
                const int64_t entry = (k - 1) * table.dimension.row_output + history_row;
                if (const std::optional<std::string> text = get_history_text(table, entry, bold)) {
                    igPushID_Int(int32_t(k));
                    draw_cell(frame, corner, {w, float(layout.row_height)}, spacing, *text, body.size, body.color);
                    igPopID();
                }
                corner.x += 2.0f * spacing.x + w;
            }
            ++history_row;
        }
        corner = {top_left.x, top_left.y + float(i + 1) * row_step};
        igPopID();
    }
}

// Columns after the first share one width and rows after the first one height. Words are measured
// as plain text, cells as markup, and both raise the same layout fields.
DisassemblyTableLayout get_disassembly_table_size(const UiFrame& frame, const IsaSpec& spec,
                                                  const UiDisassemblyTable& table, UiMeasurer measure) {
    const int64_t columns = table.dimension.column;
    const FontFile font = sim_ui_get_font(frame.form, table.font);
    const bool bold = font == font_bold;
    const double cs = sim_ui_get_font_size(frame.form, table.size) * frame.scale;
    DisassemblyTableLayout layout{};
    for (int64_t m = 0; m < table.dimension.row_output; ++m) {
        push_font_at(font, cs);
        for (int64_t l = 0; l + 1 < columns; ++l) {
            const UiDisassembly texts = instruction_texts(frame, spec, table, m * (columns - 1) + l);
            const std::string address = padded_address(texts.address);
            const ImVec2 a = igCalcTextSize(address.c_str(), nullptr, false, -1.0f);
            const ImVec2 b = igCalcTextSize(texts.instruction.c_str(), nullptr, false, -1.0f);
            layout.cell_height = std::max({layout.cell_height, double(a.y), double(b.y)});
            layout.address_width = std::max(layout.address_width, double(a.x));
            layout.instruction_width = std::max(layout.instruction_width, double(b.x));
        }
        pop_font_at();
    }
    // Starts as room for the widest address beside the widest instruction. The loop below can only
    // widen it, for a long column header, so this must come first.
    layout.cell_width = layout.address_width + layout.instruction_width;
    for (size_t i = 0; i < table.cells.size(); ++i) {
        const std::vector<UiTableText>& row = table.cells[i];
        for (size_t j = 0; j < drawn_cells(row, columns); ++j) {
            const UiCellStyle style = disassembly_cell_style(frame, table, i, j);
            double& height = i == 0 ? layout.header_row_height : layout.cell_height;
            const double width =
                measure_width_and_height(frame, measure, cell_text(frame, row[j], bold), style.size, height);
            double& column_width = j == 0 ? layout.row_header_width : layout.cell_width;
            column_width = std::max(column_width, width);
        }
    }
    return layout;
}

void build_ui_disassembly_table(const UiFrame& frame, const IsaSpec& spec, const UiDisassemblyTable& table,
                                UiMeasurer measure) {
    const ImVec2 p = sim_ui_get_pos(frame.form, table.position, frame.panel_height, frame.display, frame.scale);
    const UiTableDimension dimension = table.dimension;
    const DisassemblyTableLayout layout = get_disassembly_table_size(frame, spec, table, measure);
    const ImVec2 spacing = sim_ui_get_imvec2(frame.form, table.spacing) * float(frame.scale);
    const ImVec2 step{float(layout.cell_width) + 2.0f * spacing.x, float(layout.cell_height) + 2.0f * spacing.y};
    const ImVec2 size{step.x * float(dimension.column - 1) + 2.0f * spacing.x + float(layout.row_header_width),
                      step.y * float(dimension.row - 1) + 2.0f * spacing.y + float(layout.header_row_height)};
    const ImVec2 top_left = p - table_anchor(frame, table.h_align, table.v_align) * size;
    const bool bold = sim_ui_get_font(frame.form, table.font) == font_bold;
    ImVec2 corner = top_left;
    // Runs on across rows, so each single-cell row continues after the last word drawn: with 4
    // columns, the third such row starts at word 6.
    int64_t next_instruction = 0;
    for (size_t i = 0; i < table.cells.size(); ++i) {
        const std::vector<UiTableText>& row = table.cells[i];
        const float row_height = float(i == 0 ? layout.header_row_height : layout.cell_height);
        igPushID_Int(int32_t(i));
        for (size_t j = 0; j < drawn_cells(row, dimension.column); ++j) {
            const float w = float(j == 0 ? layout.row_header_width : layout.cell_width);
            if (!sim_ui_get_bool(frame.form, row[j].hidden)) {
                igPushID_Int(int32_t(j));
                draw_styled_cell(frame, corner, {w, row_height}, spacing, cell_text(frame, row[j], bold),
                                 disassembly_cell_style(frame, table, i, j));
                igPopID();
            }
            corner.x += 2.0f * spacing.x + w;
        }
        if (row.size() == 1) draw_instruction_cells(frame, spec, table, layout, corner, spacing, next_instruction);
        // The top row has a height of its own: with header 20, cell 16 and spacing 2, row 1 starts
        // 24 below the top edge and row 2 at 24 + 20 = 44.
        corner = {top_left.x, top_left.y + 2.0f * spacing.y + float(layout.header_row_height) + float(i) * step.y};
        igPopID();
    }
}

}  // namespace korvella
