#include "presenter/flows/component_menu/menu_budget.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"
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

// ---- The board's units, from the journal ----------------------------------------------------------------------

void add_units(BoardUnits& tally, std::pair<ComponentKind, int64_t> counted, int64_t sign) {
    if (counted.first != com_custom) {
        tally.units[counted.first] += sign;
        return;
    }
    std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, counted.second);
    for (const auto& [kind, count] : prototype->uses) tally.units[kind] += sign * count;
}

std::pair<ComponentKind, int64_t> counted_as(const Component& component) {
    return {component.kind, component.kind == com_custom ? component.custom_id : 0};
}

void count_anew(BoardUnits& tally, const std::vector<Component>& components) {
    tally.counted.assign(components.size(), {});
    tally.units.clear();
    for (size_t i = 0; i < components.size(); ++i) {
        tally.counted[i] = counted_as(components[i]);
        add_units(tally, tally.counted[i], 1);
    }
    std::erase_if(tally.units, [](const auto& entry) { return entry.second == 0; });
}

// The tally brought up to the board: the components the journal named since the last count counted again; the
// whole board when the journal began anew, named nothing or the prototypes changed.
void update_board_units(BoardUnits& tally, const Schematic& schematic) {
    const std::vector<Component>& components = schematic.components;
    const uint64_t prototypes = custom_prototypes_version();
    const std::optional<std::vector<int64_t>> named = read_journal(schematic.journal, tally.journal);
    if (!named || named->empty() || prototypes != tally.prototypes) {
        tally.prototypes = prototypes;
        count_anew(tally, components);
        return;
    }
    const size_t before = tally.counted.size();
    const std::vector<size_t> slots = journal_slots(*named, before, components.size());
    tally.counted.resize(std::max(before, components.size()));
    for (size_t i : slots) {
        if (i < before) add_units(tally, tally.counted[i], -1);
        if (i >= components.size()) continue;  // the board shrank
        tally.counted[i] = counted_as(components[i]);
        add_units(tally, tally.counted[i], 1);
    }
    tally.counted.resize(components.size());
    std::erase_if(tally.units, [](const auto& entry) { return entry.second == 0; });
#ifndef NDEBUG
    // Builds with assertions count every component as well, so that a write the journal missed fails there.
    BoardUnits walked;
    count_anew(walked, components);
    if (walked.units != tally.units) internal_fault("a board write was left out of the board's journal");
#endif
}

// The uses from the tally. As the count in board order stops adding once a kind's budget is reached, a sum under
// the budget is the count; at or over it, the count depends on the order (and drops a held component), and
// the board is counted in order instead: false.
bool uses_from_tally(const MenuLookup& lookup, const BoardUnits& tally) {
    for (const auto& [key, node] : lookup) {
        if (node->kind != ComponentMenuNodeKind::not_custom || key.custom_id != 0) continue;
        const int64_t budget = get_not_custom_budget(*node);
        if (budget <= 0) continue;  // never counted
        auto found = tally.units.find(key.component_kind);
        const int64_t units = found == tally.units.end() ? 0 : found->second;
        if (units >= budget) return false;
        get_not_custom_uses(*node) = units;
    }
    return true;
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
    update_board_units(context.board.component_menu.board_units, model.schematic);
    if (!uses_from_tally(lookup, context.board.component_menu.board_units)) {
        reset_uses(lookup);
        count_board(model, context);
    }
    recount_custom_budgets(lookup);
}

}  // namespace korvella
