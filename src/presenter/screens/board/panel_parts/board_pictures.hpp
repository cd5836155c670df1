// board_pictures: the board screen's and its panels' pictures from the texture cache (linear filtering,
// clamp-to-border wrapping), and the plain rectangle drawn in a picture's place when its file cannot be
// loaded (a clear one leaves the place blank); each missing file is logged once per run. Main thread, inside
// a window of the frame's GUI pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gui/gui_values.hpp"
#include "presenter/drawing/textures/texture.hpp"

namespace korvella {

// Nothing, with one "Failed to load the picture …" line the first time, when the picture cannot be loaded.
std::optional<Texture> board_picture(std::string_view asset_path);
// The same for a component's rendered preview under its full captured path, filtered for drawing small.
std::optional<Texture> preview_picture(const std::string& captured_path);

// The picture as a GUI image at the cursor; without it a rectangle of `fallback` (0xRRGGBBAA) takes its place.
void draw_board_picture(const std::optional<Texture>& picture, ImVec2 size, ImVec2 uv0, ImVec2 uv1, ImVec4 tint,
                        uint32_t fallback);

// Forgets which files were reported missing.
void reset_board_picture_log();

}  // namespace korvella
