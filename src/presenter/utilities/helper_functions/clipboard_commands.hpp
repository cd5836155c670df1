// clipboard_commands: copy, cut and paste through the paste preview (ClipboardCache in the presenter
// context). A copy keeps the selected components and the wires with both ends selected, relative to the
// centre of their bounding box; a paste re-creates at the preview's place and turn what the level's
// budget and the board's free space allow, with fresh permanent ids, and the wires that stay on the board
// and off components, as one undo step. Main thread.
#pragma once

#include "model/board/game_state.hpp"
#include "model/board/point_set.hpp"
#include "model/core/model_types.hpp"
#include "presenter/context/clipboard.hpp"

namespace korvella {

// Replaces the clipboard's contents (and resets its place, turn and visibility) by the selection. Fixed
// components are copied only in developer mode, and never count towards the centre.
void copy_selection_to_clipboard(const ModelContext& model_ctx, ClipboardCache& clipboard);
// Copies, then, unless the circuit is read-only or nothing was copied, shows the preview and deletes the
// selection. Does nothing when nothing is selected.
void cut_selection_to_clipboard(ModelContext& model_ctx, ClipboardCache& clipboard);
bool is_empty(const ClipboardCache& clipboard);

// The paste at the clipboard's offset and rotation; true when it changed the board. False at once in a
// read-only circuit. Components the budget or the board refuse, and wires leaving the board or crossing a
// component, are left out silently; a custom component whose prototype is no longer loaded too.
bool add_clipboard_to_board(ModelContext& model_ctx, const ClipboardCache& clipboard);
// Whether the preview's component, at its board position and turn, collides with the cells cached when
// the preview was shown.
bool is_overlapping(const ModelContext& model_ctx, const PointSet& occupied_cells, const Component& component);

}  // namespace korvella
