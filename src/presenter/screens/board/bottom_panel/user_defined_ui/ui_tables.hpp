// ui_tables: the two grid kinds of level-defined elements. A table's one-cell rows are history rows, filled
// from the running circuit's output history one column per cycle up to the current one, with the current
// cycle's column highlighted when the table asks for a full history; a disassembly table's one-cell rows are
// filled with disassembled instruction words (address, then instruction). Each is measured first, then drawn,
// in the same frame, from values read again every frame. History entries past the area's 455 are empty cells.
// Main thread, inside the element's id scope that build_ui opens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_frame.hpp"

namespace korvella {

// How a cell's markup is measured: get_markup_size_inline, or a test's stand-in.
using UiMeasurer = MarkupSize (*)(double wrap_width, const MarkupText& text, double scale, MarkupStyle style);

// The highlight of the current cycle's column.
inline constexpr uint32_t UI_HISTORY_HIGHLIGHT_COLOR = 0xDD9B44FF;

struct TableLayout {
    ImVec2 size{};
    ImVec2 spacing{};  // around each cell's text, scaled
    std::vector<double> column_widths{};
    double row_height = 0.0;  // of every row
    bool operator==(const TableLayout&) const = default;
};

struct DisassemblyTableLayout {
    double row_header_width = 0.0;
    double header_row_height = 0.0;
    double cell_width = 0.0;
    double cell_height = 0.0;
    double address_width = 0.0;
    double instruction_width = 0.0;
    bool operator==(const DisassemblyTableLayout&) const = default;
};

// The markup of history entry `entry`: the level's text for the value (or Z), else the value in signed
// decimal, centred; none past the history area.
std::optional<std::string> get_history_text(const UiTable& table, int64_t entry, bool bold);
// An address text padded in front with blanks to five characters, as it is measured.
std::string padded_address(const std::string& address);

TableLayout get_table_size(const UiFrame& frame, const UiTable& table, UiMeasurer measure = get_markup_size_inline);
DisassemblyTableLayout get_disassembly_table_size(const UiFrame& frame, const IsaSpec& spec,
                                                  const UiDisassemblyTable& table,
                                                  UiMeasurer measure = get_markup_size_inline);

void build_ui_table(const UiFrame& frame, const UiTable& table, UiMeasurer measure = get_markup_size_inline);
void build_ui_disassembly_table(const UiFrame& frame, const IsaSpec& spec, const UiDisassemblyTable& table,
                                UiMeasurer measure = get_markup_size_inline);

}  // namespace korvella
