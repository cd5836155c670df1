/*
 * Switches the paste preview on and off and refreshes its taken cells; the two are independent, so
 * showing the preview does not rebuild the cells.
 */
#include "presenter/state/clipboard.hpp"

#include "model/board/placing.hpp"

namespace korvella {

void show_clipboard(ClipboardCache& clipboard) { clipboard.visible = true; }

void hide_clipboard(ClipboardCache& clipboard) { clipboard.visible = false; }

bool is_clipboard_visible(const ClipboardCache& clipboard) { return clipboard.visible; }

void update_clipboard_cache(ClipboardCache& clipboard, const Schematic& schematic) {
    clipboard.occupied_cells = gather_occupied_points(schematic);
}

}  // namespace korvella
