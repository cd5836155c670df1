// board_io: the board's per-frame keyboard and mouse input. Here its step that assigns component-menu
// hotkeys: with Shift held and the mouse over a menu entry below the top level, a letter becomes the entry's
// hotkey (its own letter removes it), and a sibling that had the letter takes the entry's old one. Stored in
// the settings at once, one rewrite of the file per assignment. Main thread only.
#pragma once

#include <cstdint>

#include "presenter/context/presenter_context.hpp"
#include "presenter/user_input/board_io/common.hpp"

namespace korvella {

// The assigning step, run every board frame that gets that far. True when a hotkey was assigned or removed;
// false, changing nothing, when the hovered path belongs to an older build of the menu. Ends the typed
// sequence when Shift is up, or when the GUI holds the keyboard while no entry can be assigned.
bool handle_component_menu_hotkey(ComponentMenuState& menu, const HeldKeyCombos& keys, uint16_t gui_flags);

}  // namespace korvella
