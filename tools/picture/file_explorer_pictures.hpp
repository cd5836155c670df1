// file_explorer_pictures: the file explorer's icons, "file_explorer/*.png": a closed and an open folder, a new
// folder (a plus on a folder), the way up (an arrow out of a folder), a program file (a sheet of coloured code
// lines), and the three schematic kinds (a processor chip for architecture levels, a component with pins for
// the foundry, a wired circuit for every other level). Light shapes, since rows tint them with their text colour.
// The schematic browser's previews ("*_preview.png") are the wire, architecture, folder and way-up icons at
// twice their size.
#pragma once

#include <vector>

#include "canvas.hpp"

namespace picture {

// Paths relative to the asset folder.
std::vector<NamedPicture> draw_file_explorer_pictures();

}  // namespace picture
