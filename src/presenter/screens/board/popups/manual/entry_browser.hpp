// entry_browser: the manual's left pane, a tree of the unlocked entries with folders that open and close.
// It keeps the selected entry valid (falling back to the first unlocked one), reads an entry's title and
// text when its row is chosen, and says how wide it must be for its widest row. Paths compare without
// regard to letter case. The tree itself is read only when the manual opens. Main thread, inside the
// manual's window.
#pragma once

#include "presenter/state/popups.hpp"

namespace korvella::entry_browser {

// Reads the tree again, keeping the folders the old tree had open.
void on_open(ManualPage& page);

struct BrowserFrame {
    bool changed = false;  // a row read a text other than the one shown
    double width = 0.0;    // the pane's width for its widest row, design pixels
};
BrowserFrame build(ManualPage& page, double scale);

// Whether the selected entry is an unlocked page of the tree.
bool is_selected_page_present(const ManualPage& page);
// Selects the first page: the root's own pages first, then depth first in the order shown; the selection
// stays as it is when the tree has no page.
void open_first_page(ManualPage& page);

}  // namespace korvella::entry_browser
