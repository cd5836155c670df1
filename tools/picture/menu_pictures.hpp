// menu_pictures: the main menu's pictures: the name drawn as a stroke wordmark ("common/logo_header.png"),
// the emblem under it ("common/logo.png": a round badge with an AND gate and its signal lamps), and the footer's
// community buttons ("main_menu/<name>.png" in their accent colour, "main_menu/<name>_grey.png" at rest),
// each a plain symbol of its kind of page: people for the group chat, a speech bubble for the forum, a play
// button for the videos, two bubbles for the chat server.
#pragma once

#include <vector>

#include "canvas.hpp"

namespace picture {

// Paths relative to the asset folder.
std::vector<NamedPicture> draw_menu_pictures();

}  // namespace picture
