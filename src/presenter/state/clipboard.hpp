// clipboard: the paste preview, copied or cut components and wires that follow the mouse until pasted, and
// its cache of the board cells that unselected components take (bodies and visible pins), against which a
// paste at the preview's place is tested. It lives in the presenter context beside the board, so it
// survives loads; the level flow hides or empties it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "model/board/point_set.hpp"
#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

struct ClipboardCache {
    std::vector<Component> components{};  // positions relative to the clipboard's centre
    std::vector<Wire> wires{};            // paths relative to the clipboard's centre
    Point offset{};                       // the grid point where the centre is shown
    uint8_t rotation = 0;                 // quarter turns 0..3, applied when drawn and pasted
    bool visible = false;
    PointSet occupied_cells{};  // as the board stood at the last update_clipboard_cache
};

void show_clipboard(ClipboardCache& clipboard);
void hide_clipboard(ClipboardCache& clipboard);
bool is_clipboard_visible(const ClipboardCache& clipboard);

// Rebuilds occupied_cells from the schematic's components outside the current selection: the same cells
// the board's own placing test counts as taken.
void update_clipboard_cache(ClipboardCache& clipboard, const Schematic& schematic);

}  // namespace korvella
