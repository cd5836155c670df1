// cursor_pictures: the board's mouse cursors "cursors/size.png", "cursors/comment.png" and "cursors/delete.png":
// a pointer whose tip is the picture's top-left pixel (the cursor's hot spot), with a badge that says what a
// press does there.
#pragma once

#include <vector>

#include "canvas.hpp"

namespace picture {

// Paths relative to the asset folder.
std::vector<NamedPicture> draw_cursor_pictures();

}  // namespace picture
