// none: the idle board action. Here its step that types a component-menu hotkey sequence: Shift alone starts
// one, a number-row digit (by key position, whatever the layout prints on it) picks a top-level folder, and
// letters go down the tree from there or from the open folders. The component picker resolves the sequence.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "presenter/context/presenter_context.hpp"
#include "presenter/renderer/renderer/frame.hpp"
#include "presenter/user_input/board_io/common.hpp"

namespace korvella {

// Positions of the number row's keys 1 to 9; position p types the digit p + 32 ("1" is 49).
inline constexpr uint8_t FIRST_DIGIT_KEY_POSITION = 17;
inline constexpr uint8_t LAST_DIGIT_KEY_POSITION = 25;

// Takes the key events recorded since the last call, which are then gone: get_key_coordinates_recorded.
using KeyPositionReader = std::function<std::vector<KeyCoordinate>()>;

// The typing step, run in frames in which the held keys changed. Reads the recorded key events only while a
// sequence is being typed and no hotkey was assigned in this frame.
void handle_component_menu_hotkey(ComponentMenuState& menu, const HeldKeyCombos& keys, uint16_t gui_flags,
                                  bool level_map_shown, const KeyPositionReader& read_key_positions);

}  // namespace korvella
