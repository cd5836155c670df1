// mini_tree: the picker for a tree with one top-level folder: its entries in one row from the anchor
// leftwards, an open sub-folder's contents in the row below. Main thread, inside the menu's window.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella::mini_tree {

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, Vector2 screen_size,
           double scale, const ViewModel& camera);

}  // namespace korvella::mini_tree
