// popup_pictures: the board popups' pictures: "dialogue/close.png", the cross of the close button in the
// popups' title bars, the dialogue's guide in portrait, "dialogue/mentor_neutral.png" and
// "dialogue/mentor_smile.png", the level-complete badge and the instruction explainer's bracket over a group of
// bits, "dialogue/specification_selection.png".
#pragma once

#include <vector>

#include "canvas.hpp"

namespace picture {

// Paths relative to the asset folder.
std::vector<NamedPicture> draw_popup_pictures();

}  // namespace picture
