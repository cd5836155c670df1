// component_menu: the root of the component picker at the top right of the board screen and the level map.
// Each frame it resolves the menu-hotkey sequence being typed (folders open, a component is taken), draws the
// flat list, the mini tree or the deep tree, and turns this frame's hovered entry into last frame's, the open
// folders following it while no sequence is typed. Main thread, inside the caller's window.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/screens/board/component_picker/common.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

// Never drawn smaller than this.
inline constexpr double MIN_MENU_SCALE = 0.8;

// The typed codes against the tree, unless an entry was hovered last frame: codes that open folders stay,
// the code that takes a component (or is used up, or matches nothing) goes with all after it.
void resolve_menu_hotkeys(ComponentMenuState& menu, Component& placing, UpdateState& update_state);
// This frame's hovered entry becomes last frame's; without a sequence the open folders follow it.
void follow_menu_hover(ComponentMenuState& menu);

enum MenuView : uint8_t { mv_flat_list, mv_mini_tree, mv_deep_tree };
MenuView choose_menu_view(const ComponentMenu& menu);

namespace component_picker {

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, Vector2 screen_size,
           double scale, const ViewModel& camera);

}  // namespace component_picker

}  // namespace korvella
