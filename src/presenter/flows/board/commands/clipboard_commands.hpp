// clipboard_commands: copy, cut and paste through the paste preview (ClipboardCache in the presenter
// context). A copy keeps the selected components and the wires with both ends selected, relative to the
// centre of their bounding box; a paste re-creates the whole clipboard at the preview's place and turn, with
// fresh permanent ids, as one undo step, or nothing when the level's budget or the board's free space would
// leave out any part of it. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "model/board/game_state.hpp"
#include "model/board/point_set.hpp"
#include "model/core/model_types.hpp"
#include "presenter/state/clipboard.hpp"

namespace korvella {

// Why a paste placed nothing. Leaving a part out would break the pasted circuit, so one refused part refuses all.
enum PasteRefusal : uint8_t {
    pr_none,
    pr_not_available,  // a component the level's budget does not list or has spent, or without its prototype
    pr_no_room,        // a component on another (of the board or of the paste) or off the board
    pr_wires_blocked,  // a wire leaving the board or crossing a component
};

struct PasteResult {
    bool changed = false;  // the board took the paste
    PasteRefusal refusal = pr_none;
    int64_t left_out = 0;  // how many components (pr_not_available, pr_no_room) or wires (pr_wires_blocked)
    bool operator==(const PasteResult&) const = default;
};

// Replaces the clipboard's contents (and resets its place, turn and visibility) by the selection. Fixed
// components are copied only in developer mode, and never count towards the centre.
void copy_selection_to_clipboard(const ModelContext& model_ctx, ClipboardCache& clipboard);
// Copies, then, unless the circuit is read-only or nothing was copied, shows the preview and deletes the
// selection. Does nothing when nothing is selected.
void cut_selection_to_clipboard(ModelContext& model_ctx, ClipboardCache& clipboard);
bool is_empty(const ClipboardCache& clipboard);

// The paste at the clipboard's offset and rotation. A read-only circuit changes nothing and refuses nothing.
// Otherwise, when any component or wire would be left out, the board is left as it was and the result names the
// first of the refusals in the order of PasteRefusal, with its count.
PasteResult add_clipboard_to_board(ModelContext& model_ctx, const ClipboardCache& clipboard);
// What the player reads of a refusal: why, and how to stop pasting; "" for pr_none.
std::string paste_refusal_text(const PasteResult& result);
// Whether the preview's component, at its board position and turn, collides with the cells cached when
// the preview was shown.
bool is_overlapping(const ModelContext& model_ctx, const PointSet& occupied_cells, const Component& component);

}  // namespace korvella
