// component_tooltip: the tooltip that describes a component while its item in the component menu (or in the
// list of newly unlocked components) is hovered: the name centred on top, the description as rich text, for
// the seven basic gates a small truth table of input/output icons, and the cost statistics line. Call it
// right after drawing the item; it shows only while that item is hovered and keeps nothing. Main thread,
// inside a GUI frame.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/model_types.hpp"

namespace korvella {

// A built-in kind, or the custom component of that id (one the custom prototypes hold).
void build_component_menu_tooltip(ComponentKind kind, double s);
void build_component_menu_tooltip(uint64_t custom_id, double s);

// The last piece of a name path: "folder/sub/Adder" shows as "Adder".
std::string display_name(const std::string& name);

}  // namespace korvella
