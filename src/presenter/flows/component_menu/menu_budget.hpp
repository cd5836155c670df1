// menu_budget: keeps the component menu in the presenter context and its numbers current: how many units of
// each built-in kind the board uses against the level's budget, and how many more copies of each offered
// custom component still fit. Drops the component held for placing when the board has just used up its
// kind. Main thread; the recount runs in every static update.
#pragma once

#include "model/board/game_state.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Replaces the context's menu with a new build; with `recount`, recounts it at once.
void reload_component_menu(const ModelContext& model, PresenterContext& context, bool recount);

// Recounts every entry from the board's components, through the menu's lookup.
void reload_component_menu_budget(const ModelContext& model, PresenterContext& context);

}  // namespace korvella
