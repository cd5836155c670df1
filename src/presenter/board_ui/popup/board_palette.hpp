// board_palette: the colours of the board UI's palette that the popups and the board screen use, 0xRRGGBBAA.
// A stand-in until the board UI's common module with the whole palette lands; the names and values are that
// palette's.
#pragma once

#include <cstdint>

namespace korvella {

inline constexpr uint32_t COLOR_UI_BORDER = 0x030303FF;
inline constexpr uint32_t COLOR_TEXT_NORMAL = 0xF0F0F0FF;
inline constexpr uint32_t COLOR_TEXT_HOVERED = 0xDEAA22FF;
inline constexpr uint32_t COLOR_TEXT_PRESSED = 0xFECA42FF;
inline constexpr uint32_t COLOR_POPUP_BG = 0x303036FF;
inline constexpr uint32_t COLOR_POPUP_INPUT_BG = 0x2C2A32FF;
inline constexpr uint32_t COLOR_UI_BG = 0x353244FF;
inline constexpr uint32_t COLOR_UI_BG_TOP_BAR = 0x2E2B3CFF;
inline constexpr uint32_t COLOR_UI_BG_WRONG = 0xC54D5EFF;
inline constexpr uint32_t COLOR_TITLE_PLAYGROUND = 0x8DE44DFF;
inline constexpr uint32_t COLOR_TITLE_ARCHITECTURE = 0xE49F44FF;
inline constexpr uint32_t COLOR_TITLE_SANBOX = 0xC54D5EFF;
inline constexpr uint32_t COLOR_BUTTON_NORMAL = 0x00000000;
inline constexpr uint32_t COLOR_BUTTON_HOVERED = 0x66627AFF;
inline constexpr uint32_t COLOR_BUTTON_PRESSED = 0x76728AFF;
inline constexpr uint32_t COLOR_SCORE = 0xF0F0F0FF;
inline constexpr uint32_t COLOR_INPUT_HOVERED = 0x505055FF;
inline constexpr uint32_t COLOR_TEXT_DISABLED = 0xF0F0F07F;

}  // namespace korvella
