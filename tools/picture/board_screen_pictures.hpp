// board_screen_pictures: the board screen's own pictures: the wire-colour picker's heads "wire/head_mask.png"
// (white, tinted with the colour) and "wire/head_default.png" (the default colour), and the focus overlay's
// "dark_overlay_focus.png", whose outer tenth on each side fades from black to clear and is stretched as nine
// slices over the focused rectangle.
#pragma once

#include <vector>

#include "canvas.hpp"

namespace picture {

// Paths relative to the asset folder.
std::vector<NamedPicture> draw_board_screen_pictures();

}  // namespace picture
