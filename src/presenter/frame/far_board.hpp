// far_board: the board's density in place of its sprites in the views in which a cell is under a pixel
// (board_density, board_density_mesh); elsewhere the sprites, as always. Runs once a frame after the stream pass.
// Main thread only.
#pragma once

#include "presenter/frame/update_targets.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// `display` is the window's size in pixels. The density's mesh and buffer are made in the first frame that
// shows it, and the density goes up when it changed since; a mesh that cannot be made leaves the sprites.
void show_far_board(UpdateTargets& targets, Vector2 display);

}  // namespace korvella
