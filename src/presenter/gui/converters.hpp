// converters: GUI values into the presenter's own. The board panels, popups and menus use them wherever a
// GUI size or position becomes a board-side vector.
#pragma once

#include "presenter/gui/imgui_base.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

Vector2 to_vec2(ImVec2 vector);

}  // namespace korvella
