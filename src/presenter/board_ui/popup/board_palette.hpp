// board_palette: the colours of the board UI's palette that the popups use, 0xRRGGBBAA. A stand-in until
// the board UI's common module with the whole palette lands; the names and values are that palette's.
#pragma once

#include <cstdint>

namespace korvella {

inline constexpr uint32_t COLOR_UI_BORDER = 0x030303FF;
inline constexpr uint32_t COLOR_TEXT_NORMAL = 0xF0F0F0FF;
inline constexpr uint32_t COLOR_TEXT_HOVERED = 0xDEAA22FF;
inline constexpr uint32_t COLOR_TEXT_PRESSED = 0xFECA42FF;
inline constexpr uint32_t COLOR_POPUP_BG = 0x303036FF;
inline constexpr uint32_t COLOR_POPUP_INPUT_BG = 0x2C2A32FF;

}  // namespace korvella
