/*
 * Names the last submitted item in a tooltip, so the call must directly follow the tile.
 */
#include "presenter/board_ui/component_menu/tooltip_standin.hpp"

#include <string>

#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"

namespace korvella {

void build_component_menu_tooltip(ComponentKind kind, int64_t custom_id, Vector2, double) {
    if (!igIsItemHovered(ImGuiHoveredFlags_DelayNone)) return;
    const std::string name = kind == com_custom ? "Custom component " + std::to_string(custom_id) : to_text(kind);
    igBeginTooltip();
    // The fixed format keeps a percent sign in the name from being read as a conversion.
    igText("%s", name.c_str());
    igEndTooltip();
}

}  // namespace korvella
