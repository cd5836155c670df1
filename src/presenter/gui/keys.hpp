// keys: the names of the GUI's key codes (platform/gui/gui_values: named keys from 512, modifier flags from
// 4096) as the player sees them in key bindings. Stored key combinations depend on these numbers; the platform
// layer maps the window's key codes onto them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/gui_values.hpp"

namespace korvella {

// The name of a key or modifier flag; any other number gives "".
std::string to_text(ImGuiKey key);
// The first named key. Key bindings store a key minus (this - 1), so that 0 stands for no key.
int32_t igGetNamedKeyOffset();

}  // namespace korvella
