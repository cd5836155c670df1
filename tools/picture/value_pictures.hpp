// value_pictures: the pictures of the value, probe, overlay and background meshes (docs/meshes.md shows
// their layouts): "state_text.png", "component_addon/buttons.png", "component_addon/segment_display.png",
// "io_state/io_state.png", "backgrounds/<N>.png" and the level map's "level_tree/*.png". Digits and letters
// come from the game's bold text font in the asset folder's "font/".
#pragma once

#include <filesystem>
#include <vector>

#include "canvas.hpp"

namespace picture {

// The glyphs of state_text.png in atlas order: glyph i is cell (i mod 16, i div 16) of 16 x 2 cells.
inline constexpr const char* STATE_TEXT_GLYPHS = "0123456789ABCDEF-ZOx#?+.";

// Paths relative to the asset folder. Ends the program when the font cannot be read.
std::vector<NamedPicture> draw_value_pictures(const std::filesystem::path& font_folder);

}  // namespace picture
