// key_table: the window's key codes (GLFW's) as the GUI's named keys, and as key positions: row * 16 +
// column on a standard keyboard, so a recorded key means the same place whatever the layout prints on it
// (the number row's 1 to 9 are 17 to 25).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gui/gui_values.hpp"

namespace korvella {

ImGuiKey gui_key_of(int glfw_key);                     // ImGuiKey::None for a key the table lacks
std::optional<uint8_t> key_position_of(int glfw_key);  // nothing for a key without a place

// The value of one recorded event: a press is 0x100 + position, a release the position alone.
uint16_t recorded_key_value(uint8_t position, bool down);

}  // namespace korvella
