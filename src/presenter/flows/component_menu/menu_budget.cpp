#include "presenter/flows/component_menu/menu_budget.hpp"

#include <algorithm>
#include <limits>
#include <memory>

#include "model/board/custom_prototype_list.hpp"
#include "presenter/flows/component_menu/component_menu.hpp"

namespace korvella {

namespace {

using MenuLookup = std::map<ComponentMenuKey, ComponentMenuNodeRef>;

// Kinds that a custom component's budget never waits for.
bool is_custom_interface_kind(ComponentKind kind) {
    return kind == com_cc_input || kind == com_cc_output || kind == com_static_value;
}

ComponentMenuNode* find_builtin_entry(const MenuLookup& lookup, ComponentKind kind) {
    auto found = lookup.find({kind, 0});
    return found == lookup.end() ? nullptr : found->second.get();
}

void reset_uses(const MenuLookup& lookup) {
    for (const auto& [key, node] : lookup) {
        if (node->kind == ComponentMenuNodeKind::not_custom) get_not_custom_uses(*node) = 0;
    }
}

void drop_held_component(PresenterContext& context) {
    context.board.placing_component = Component{};
    upgrade(context.update_state, UpdateRequest::RequestMoveClipboard);
}

// Adds `units` while the kind has budget left; the last addition may carry the uses past the budget. When
// the uses reach the budget, a held component of `placed_kind` is dropped.
void count_units(PresenterContext& context, ComponentKind kind, int64_t units, ComponentKind placed_kind) {
    ComponentMenuNode* entry = find_builtin_entry(context.board.component_menu.menu.lookup, kind);
    if (!entry) return;
    int64_t& uses = get_not_custom_uses(*entry);
    const int64_t budget = get_not_custom_budget(*entry);
    if (uses >= budget) return;
    uses += units;
    if (uses >= budget && context.board.placing_component.kind == placed_kind) drop_held_component(context);
}

void count_board(const ModelContext& model, PresenterContext& context) {
    for (const Component& component : model.schematic.components) {
        if (component.kind != com_custom) {
            count_units(context, component.kind, 1, component.kind);
            continue;
        }
        std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, component.custom_id);
        for (const auto& [kind, count] : prototype->uses) count_units(context, kind, count, com_custom);
    }
}

// How many more copies fit: the least, over the kinds inside, of the units left divided by the units one
// copy holds; -1 when no kind inside is limited.
int64_t copies_that_fit(const MenuLookup& lookup, int64_t custom_id) {
    int64_t least = std::numeric_limits<int64_t>::max();
    std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, custom_id);
    for (const auto& [kind, count] : prototype->uses) {
        if (is_custom_interface_kind(kind)) continue;
        const ComponentMenuNode* entry = find_builtin_entry(lookup, kind);
        if (!entry) return 0;
        const int64_t budget = get_not_custom_budget(*entry);
        const int64_t uses = get_not_custom_uses(*entry);
        if (budget < 0) continue;
        if (uses >= budget) return 0;
        if (count == 0) continue;  // a damaged count table; nothing to divide by
        least = std::min(least, (budget - uses) / count);
    }
    return least == std::numeric_limits<int64_t>::max() ? -1 : least;
}

void recount_custom_budgets(const MenuLookup& lookup) {
    for (const auto& [key, node] : lookup) {
        if (node->kind != ComponentMenuNodeKind::custom) continue;
        get_custom_budget(*node) = copies_that_fit(lookup, get_custom_id(*node));
    }
}

}  // namespace

void reload_component_menu(const ModelContext& model, PresenterContext& context, bool recount) {
    context.board.component_menu.menu = get_component_menu(model, context);
    if (recount) reload_component_menu_budget(model, context);
}

void reload_component_menu_budget(const ModelContext& model, PresenterContext& context) {
    const MenuLookup& lookup = context.board.component_menu.menu.lookup;
    reset_uses(lookup);
    count_board(model, context);
    recount_custom_budgets(lookup);
}

}  // namespace korvella
