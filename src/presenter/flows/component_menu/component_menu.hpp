// component_menu: the player's palette for the loaded level, built from scratch: every kind the level grants
// (less the gates a racer question excludes and the kinds that belong in no menu), sorted by category path and
// rank, and the offered custom components. With no custom component and at most nine kinds it is a flat
// list; otherwise a tree of category folders, then "Custom", then "Dev". Reads the level, the campaign, the
// progress and settings stores and the custom prototype store; drops excluded gates from the clipboard. Main
// thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/board/budget.hpp"
#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/state/menu_tree.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_CUSTOM_FOLDER{3133716684378975952, "Custom"};

inline constexpr size_t FLAT_MENU_MAX_ENTRIES = 9;
// Categories past the eighth do not change an entry's place.
inline constexpr size_t MENU_SORT_KEY_CATEGORIES = 8;

ComponentMenu get_component_menu(const ModelContext& model, PresenterContext& context);

// Inserts the node below the folders the path names, making the missing ones. `key_text` is the hotkey key
// name of the list's folder ("setting_hk_menu" for the roots); it grows by one category per level and
// becomes empty under a text without id, where folders keep their hotkeys in the custom folder table.
void add_to_menu_tree(std::vector<ComponentMenuNodeRef>& nodes, std::span<const TranslatableText> path,
                      const ComponentMenuNodeRef& node, bool is_custom, const std::string& key_text);

// Negative when entry a comes first: by category path in menu order (a folder's sub-folders before its own
// entries), then by the kind's menu_order.
int64_t compare_menu_components(const std::pair<ComponentKind, int64_t>& a, const std::pair<ComponentKind, int64_t>& b);

}  // namespace korvella
