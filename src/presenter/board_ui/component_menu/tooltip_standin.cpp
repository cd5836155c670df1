#include "presenter/board_ui/component_menu/tooltip_standin.hpp"

#include <string>

#include "platform/gui/gui.hpp"

namespace korvella {

namespace {
// The newer numbering's "hovered long enough for a tooltip", which the GUI layer translates.
constexpr int32_t HOVERED_FOR_TOOLTIP = 0x4000;
}  // namespace

void build_component_menu_tooltip(ComponentKind kind, int64_t custom_id, Vector2, double) {
    if (!igIsItemHovered(HOVERED_FOR_TOOLTIP)) return;
    const std::string name = kind == com_custom ? "Custom component " + std::to_string(custom_id) : to_text(kind);
    igBeginTooltip();
    igText("%s", name.c_str());
    igEndTooltip();
}

}  // namespace korvella
