// component_preview: the captured picture of a component kind centred in the description panel, with a bar
// and the name of every pin label. A picture that cannot be loaded keeps its place blank and is logged once per
// path (board_pictures). Main thread, inside the panel's window.
#pragma once

#include <cstdint>

#include "model/core/model_types.hpp"
#include "presenter/screens/board/bottom_panel/component_description/panel_frame.hpp"

namespace korvella {

// The picture is drawn at its pixel size times s, at most half the panel wide (aspect kept), centred across
// W at 11 H / 30, or at 5 H / 30 when it is at least 2 H / 3 tall and no pin label points up.
void build_component_preview(ComponentKind kind, int64_t custom_id, bool immutable, double W, double H, double s);
// The picture of the frame copy's kind (its custom component's, its immutable look) in the frame's panel.
void build_component_preview(const PanelFrame& frame);

}  // namespace korvella
