// explorer_probe: what the explorer's tests read of the GUI library's own state and the one input the scripted
// mouse cannot give: the colours of the vertices drawn in the last frame, the depth of the current window's
// identifier stack, and a drag that starts outside the explorer (as from the desktop), which needs no press.
#pragma once

#include <cstdint>
#include <set>

namespace korvella::test {

// Packed as the GUI packs them: red in the low byte, alpha in the high byte; of the vertices inside the
// rectangle, or all.
std::set<uint32_t> drawn_colors();
std::set<uint32_t> drawn_colors(float x0, float y0, float x1, float y1);
int id_stack_depth();
// Inside a window, before the explorer: offers a "DragDrop" payload of `kind` as the explorer of `owner` would,
// without a mouse press.
void offer_outside_drag(int64_t kind, uintptr_t owner);

}  // namespace korvella::test
