// panel_frame: what every body and row of the component description reads in one frame: the panel's sizes,
// read when the frame's panel starts, the copy of the selected component taken then, and the grid the rows
// stand on. Every condition reads the copy; edits go to the board.
#pragma once

#include <cstdint>

#include "model/core/model_types.hpp"
#include "platform/gui/gui_values.hpp"

namespace korvella {

// Where the value column of every row starts, as a share of the panel's width; labels end 10 s left of it.
inline constexpr double VALUE_COLUMN_SHARE = 0.10666666666666667;

// What may follow a body or row in the same frame: nothing once it loaded another level, since the board and
// the panel state it drew from are gone then.
enum class PanelFlow : uint8_t { go_on, board_replaced };

struct PanelFrame {
    Component component{};
    double W = 0.0;  // the panel window's width
    double H = 0.0;  // the panel's height, the UI scale included
    ImVec2 D{};      // the display size
    double s = 1.0;  // the UI scale
    double X = 0.0;  // where the value column starts
};

inline PanelFrame make_panel_frame(const Component& component, double W, double H, ImVec2 D, double s) {
    return {component, W, H, D, s, VALUE_COLUMN_SHARE * W};
}

// Row r of the grid lies at (5/12 + 7 r / 60) H: row 0 at 5/12 H, row -1 at 0.3 H.
inline double setting_row_y(int64_t r, double H) { return (5.0 / 12.0 + double(r) * 7.0 / 60.0) * H; }

}  // namespace korvella
