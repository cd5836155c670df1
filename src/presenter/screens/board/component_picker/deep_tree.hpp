// deep_tree: the picker for a tree of several top-level folders: one row per folder, the folder's tile at the
// right edge and its open contents to its left, hotkey badges while a sequence is typed. Main thread, inside
// the menu's window.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella::deep_tree {

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, Vector2 screen_size,
           double scale, const ViewModel& camera);

}  // namespace korvella::deep_tree
