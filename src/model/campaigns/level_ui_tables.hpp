// level_ui_tables: the two element kinds of a level UI file with a body of
// quoted cells, one row per line, and a closing tag: table (output rows shown
// through output_remap) and disassembly_table (output cells filled with
// disassembled instructions from read-only slots).
#pragma once

#include <string>
#include <vector>

#include "model/campaigns/level_ui_frame.hpp"

namespace korvella {

struct UiTableCell {
    bool new_row = false;    // first cell of its row
    bool first_row = false;  // on the body's first line (a disassembly table's header row)
    std::string text{};      // unescaped
    bool operator==(const UiTableCell&) const = default;
};

struct UiTableBody {
    std::string error{};  // empty on success; no line number
    std::vector<UiTableCell> cells{};
};

// Bodies, from the "]" of the opening line up to and including the "[" of the closing tag.
UiTableBody get_ui_table(StreamSlice& s);
UiTableBody get_ui_disassembly_table(StreamSlice& s);

void read_table_element(UiParse& p, UiElement& element);
void read_disassembly_table_element(UiParse& p, UiElement& element);

}  // namespace korvella
