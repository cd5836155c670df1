/*
 * Runs one frame of the component picker: typed hotkeys are resolved, one of three layouts is
 * drawn from the result, then the hover claimed during the frame is taken over. These steps share
 * ComponentMenuState, whose open path is written by hotkeys and by hover alike; while the hotkey
 * sequence has a value, hover leaves that path alone.
 */
#include "presenter/screens/board/component_picker/component_menu.hpp"

#include <algorithm>

#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/screens/board/component_picker/deep_tree.hpp"
#include "presenter/screens/board/component_picker/flat_list.hpp"
#include "presenter/screens/board/component_picker/mini_tree.hpp"

namespace korvella {

namespace {

// Starts from a default Component and assigns it whole, so no field of a component held before
// carries over.
void take_component(const ComponentMenuNode& leaf, Component& placing, UpdateState& update_state) {
    deselect_everything();
    upgrade(update_state, UpdateRequest::RequestUpdateSelectionContent);
    Component held{};
    if (leaf.kind == ComponentMenuNodeKind::custom) {
        held.kind = com_custom;
        held.custom_id = get_custom_id(leaf);
    } else {
        held.kind = get_component_kind(leaf);
    }
    placing = held;
}

}  // namespace

void resolve_menu_hotkeys(ComponentMenuState& menu, Component& placing, UpdateState& update_state) {
    // Keys typed while the mouse rests on an entry wait until it leaves the menu.
    if (!menu.menu_hovered_path.empty() || !menu.menu_hotkey_path.has_value() || menu.menu_hotkey_path->empty()) {
        return;
    }
    std::vector<int64_t>& sequence = *menu.menu_hotkey_path;
    // The number of codes that stay. It starts at the full length, so a sequence that does nothing
    // but open folders is kept whole.
    size_t consumed = sequence.size();
    const std::vector<ComponentMenuNodeRef>* level = &menu.menu.roots;
    std::string prefix{};
    std::vector<size_t> opened{};
    for (size_t i = 0; i < sequence.size(); ++i) {
        const auto match = std::find_if(level->begin(), level->end(), [&](const ComponentMenuNodeRef& node) {
            return stored_hotkey(*node, prefix) == sequence[i];
        });
        if (match == level->end()) {
            consumed = i;
            break;
        }
        const ComponentMenuNode& node = **match;
        if (node.kind == ComponentMenuNodeKind::folder) {
            // Hotkeys are looked up by node and folder prefix, so the prefix grows on the way
            // down: folder A, then B inside it, gives "A/B/".
            prefix += get_name(node) + "/";
            opened.push_back(static_cast<size_t>(match - level->begin()));
            level = &get_nodes(node);
            continue;
        }
        // A component with none remaining is not taken, yet its code is used up. For the codes of
        // a folder and a leaf in it, consumed is 1: the folder's code stays and the next key picks
        // from that folder again.
        if (remaining_count(node) != 0) take_component(node, placing, update_state);
        consumed = i;
        break;
    }
    if (!opened.empty()) menu.menu_open_path = opened;
    sequence.resize(consumed);
}

void follow_menu_hover(ComponentMenuState& menu) {
    std::vector<size_t> next = menu.menu_hovered_path_next;
    // With no entry hovered the open path is left as it is, so folders stay open after the mouse
    // leaves. An emptied sequence still has a value and still blocks this.
    if (!next.empty() && !menu.menu_hotkey_path.has_value()) {
        // An index of an older build of the menu may be past its list: the walk stops there.
        const size_t folders = walk_menu_folders(menu.menu, next).size();
        menu.menu_open_path.assign(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(folders));
    }
    menu.menu_hovered_path = std::move(next);
    // Cleared so that a frame in which no entry claims the hover ends with an empty hovered path.
    menu.menu_hovered_path_next.clear();
}

MenuView choose_menu_view(const ComponentMenu& menu) {
    if (menu.is_flat) return mv_flat_list;
    return menu.roots.size() == 1 ? mv_mini_tree : mv_deep_tree;
}

namespace component_picker {

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, Vector2 anchor, Vector2 screen_size,
           double scale, const ViewModel& camera) {
    ComponentMenuState& menu = presenter_ctx.board.component_menu;
    resolve_menu_hotkeys(menu, presenter_ctx.board.placing_component, presenter_ctx.update_state);
    const double view_scale = std::max(scale, MIN_MENU_SCALE);
    switch (choose_menu_view(menu.menu)) {
    case mv_flat_list: flat_list::build(model_ctx, presenter_ctx, anchor, screen_size, view_scale, camera); break;
    case mv_mini_tree: mini_tree::build(model_ctx, presenter_ctx, anchor, screen_size, view_scale, camera); break;
    case mv_deep_tree: deep_tree::build(model_ctx, presenter_ctx, anchor, screen_size, view_scale, camera); break;
    }
    follow_menu_hover(menu);
}

}  // namespace component_picker

}  // namespace korvella
