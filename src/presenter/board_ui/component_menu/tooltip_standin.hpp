// tooltip_standin: STAND-IN until the component tooltips of the board panels land (build_component_menu_tooltip
// of the panel widgets). The same declaration, with the least body: the component's name in a plain tooltip
// while its tile is hovered. Delete this module and include the panels' header once it is on main.
#pragma once

#include <cstdint>

#include "model/core/model_types.hpp"
#include "presenter/renderer/vector2.hpp"

namespace korvella {

// A built-in kind, or com_custom with its id.
void build_component_menu_tooltip(ComponentKind kind, int64_t custom_id, Vector2 screen_size, double scale);

}  // namespace korvella
