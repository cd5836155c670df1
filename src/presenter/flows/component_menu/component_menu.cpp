/*
 * Builds the component palette of the loaded level as a flat list or a folder tree.
 * get_component_menu takes the level's budget, removes excluded gates, sorts the remaining kinds
 * and asks get_custom_budget for the custom components; the results then decide between flat_menu
 * and tree_menu. Both put the same node into the visible menu and into the lookup, so a count
 * written through the lookup shows in the menu. Folders stand in the order in which
 * add_to_menu_tree first needs them, so sorting has to come before insertion.
 */
#include "presenter/flows/component_menu/component_menu.hpp"

#include <algorithm>
#include <set>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/component_menu/menu_hotkey_keys.hpp"
#include "presenter/flows/component_menu/offered_customs.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/state/logic_gate_racer.hpp"

namespace korvella {

namespace {

using MenuEntry = std::pair<ComponentKind, int64_t>;

// Position of the Dev id in CATEGORY_ORDER. is_dev_entry takes the id from there, so this number
// must follow when that list is reordered.
constexpr size_t DEV_CATEGORY_RANK = 4;
// No schematic folder starts with a NUL character.
const std::string NO_FOLDER_PREFIX(1, '\0');

// ---- Entries -------------------------------------------------------------------------------------------------

// From last to first, each unwanted element is replaced by the list's last one: the order that results is
// the one equal entries keep through the stable sort.
template <class T, class Unwanted>
void swap_remove_if(std::vector<T>& list, Unwanted unwanted) {
    // Going downwards, the element moved in from the back has already been tested, so none is
    // skipped. Removing x from A, x, B, C leaves A, C, B.
    for (size_t i = list.size(); i-- > 0;) {
        if (!unwanted(list[i])) continue;
        if (i + 1 != list.size()) list[i] = std::move(list.back());
        list.pop_back();
    }
}

const std::vector<TranslatableText>& categories_of(ComponentKind kind) {
    return get_builtin_prototype(kind).category_path;
}

std::vector<MenuEntry> sorted_menu_entries(const Budget& budget) {
    // The filter works on a copy, because get_custom_budget later consults the budget with the
    // kinds that have no category.
    std::vector<MenuEntry> entries = budget;
    swap_remove_if(entries, [](const MenuEntry& entry) { return categories_of(entry.first).empty(); });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MenuEntry& a, const MenuEntry& b) { return compare_menu_components(a, b) < 0; });
    return entries;
}

uint64_t menu_sort_key(const std::vector<TranslatableText>& categories) {
    // Bytes start as 0xFF, so a path that ends sorts after one that goes deeper: ranks 0 and 2
    // give 0x0103FF..., rank 0 alone gives 0x01FFFF..., and the sub-folder comes first.
    uint64_t key = ~uint64_t{0};
    for (size_t i = 0; i < std::min(categories.size(), MENU_SORT_KEY_CATEGORIES); ++i) {
        int rank = category_rank(categories[i].id);
        // A rank must stay below 254, or its byte would equal the 0xFF of an ended path or spill
        // into the neighbouring byte.
        uint64_t byte = rank < 0 ? 0 : static_cast<uint64_t>(rank) + 1;
        size_t shift = 8 * (7 - i);
        key = (key & ~(uint64_t{0xFF} << shift)) | (byte << shift);
    }
    return key;
}

bool is_dev_entry(ComponentKind kind) {
    const TranslatableText dev{CATEGORY_ORDER[DEV_CATEGORY_RANK], "Dev"};
    // front() needs a non-empty path; sorted_menu_entries has already removed the kinds without
    // one.
    return categories_of(kind).front() == dev;
}

// ---- Nodes ---------------------------------------------------------------------------------------------------

ComponentMenuNodeRef builtin_node(const MenuEntry& entry) {
    // A built-in kind shown in the menu needs a setting of this name; get_setting_key_named faults
    // when there is none.
    return make_not_custom_node(get_setting_key_named(component_hotkey_name(entry.first)), entry.first, entry.second);
}

// The folder path of a custom component: "Custom", then each folder of its name ("a/b/c" lies in a, then b).
std::vector<TranslatableText> custom_menu_path(int64_t custom_id) {
    std::vector<TranslatableText> path{TEXT_CUSTOM_FOLDER};
    const std::string name = share_prototype(com_custom, custom_id)->name.default_text;
    size_t start = 0;
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', start)) {
        // Id 0 tells add_to_menu_tree to build no hotkey key from this text. What follows the last
        // slash adds no folder, so a name without a slash lies directly in Custom.
        path.push_back({0, name.substr(start, slash - start)});
        start = slash + 1;
    }
    return path;
}

ComponentMenu flat_menu(const std::vector<MenuEntry>& entries) {
    ComponentMenu menu{.is_flat = true};
    for (const MenuEntry& entry : entries) {
        ComponentMenuNodeRef node = builtin_node(entry);
        menu.roots.push_back(node);
        menu.lookup[{entry.first, 0}] = node;
    }
    return menu;
}

void add_builtin_entries(ComponentMenu& menu, const std::vector<MenuEntry>& entries, bool dev_entries) {
    for (const MenuEntry& entry : entries) {
        if (is_dev_entry(entry.first) != dev_entries) continue;
        ComponentMenuNodeRef node = builtin_node(entry);
        menu.lookup[{entry.first, 0}] = node;
        add_to_menu_tree(menu.roots, categories_of(entry.first), node, false, std::string(MENU_HOTKEY_KEY_PREFIX));
    }
}

void add_custom_entries(ComponentMenu& menu, const std::vector<int64_t>& offered) {
    // The folder goes in first, with its own setting, so that custom paths find it by name instead
    // of making another. It is there even when nothing is offered.
    ComponentMenuNodeRef custom_folder = make_folder_node(setting_hk_menu_custom, translate(TEXT_CUSTOM_FOLDER), false);
    add_to_menu_tree(menu.roots, {}, custom_folder, false, std::string(MENU_HOTKEY_KEY_PREFIX));
    for (int64_t custom_id : offered) {
        ComponentMenuNodeRef node = make_custom_node(custom_id);
        menu.lookup[{com_custom, custom_id}] = node;
        add_to_menu_tree(menu.roots, custom_menu_path(custom_id), node, true, std::string(MENU_HOTKEY_KEY_PREFIX));
    }
}

ComponentMenu tree_menu(const std::vector<MenuEntry>& entries, const std::vector<int64_t>& offered) {
    ComponentMenu menu{};
    // New root folders are appended, so the Dev kinds are held back for a second pass that puts
    // them after Custom whatever their rank.
    add_builtin_entries(menu, entries, false);
    add_custom_entries(menu, offered);
    add_builtin_entries(menu, entries, true);
    return menu;
}

}  // namespace

ComponentMenu get_component_menu(const ModelContext& model, PresenterContext& context) {
    Budget budget = get_budget(loaded_level, get_completed_levels(), campaign.levels, dev_mode, is_campaign,
                               get_progress_bool(setting_verilog_mode));
    const std::set<ComponentKind> excluded = get_excluded_gates(context.board.racer);
    // Excluded kinds leave the budget before the entries and the custom components are worked out
    // from it.
    for (ComponentKind kind : excluded) budget_remove(budget, kind);
    swap_remove_if(context.clipboard.components,
                   [&](const Component& component) { return excluded.contains(component.kind); });
    const std::vector<MenuEntry> entries = sorted_menu_entries(budget);
    // Outside a level solution the prefix must match no folder. An empty text would not do: every
    // text starts with it, so hidden components would be offered too.
    const std::string folder_prefix = is_in_level_solution(context) ? get_hint_custom_path() : NO_FOLDER_PREFIX;
    const std::vector<int64_t> offered = get_custom_budget(model, loaded_level, budget, folder_prefix);
    if (offered.empty() && entries.size() <= FLAT_MENU_MAX_ENTRIES) return flat_menu(entries);
    return tree_menu(entries, offered);
}

void add_to_menu_tree(std::vector<ComponentMenuNodeRef>& nodes, std::span<const TranslatableText> path,
                      const ComponentMenuNodeRef& node, bool is_custom, const std::string& key_text) {
    if (path.empty()) {
        nodes.push_back(node);
        return;
    }
    const TranslatableText& first = path.front();
    std::string key = key_text.empty() || first.id == 0 ? "" : key_text + category_key_part(first);
    std::string name = translate(first);
    for (const ComponentMenuNodeRef& entry : nodes) {
        // Folders match by translated name, so two categories with the same translation under one
        // parent share a folder. A component of that name does not match.
        if (entry->kind != ComponentMenuNodeKind::folder || entry->name != name) continue;
        add_to_menu_tree(entry->nodes, path.subspan(1), node, is_custom, key);
        return;
    }
    // The setting is looked up only when a folder is made; a category path with ids but no
    // matching setting faults here.
    SettingKey setting = key.empty() ? setting_hk_menu_custom_internal : get_setting_key_named(key);
    ComponentMenuNodeRef folder = make_folder_node(setting, name, is_custom);
    add_to_menu_tree(folder->nodes, path.subspan(1), node, is_custom, key);
    nodes.push_back(folder);
}

// Sort keys: byte 7 - i holds the rank + 1 of category i (0 for a category outside the order), 0xFF where
// the path has ended. Compared unsigned, which for every path that has a category orders as the signed
// difference would.
int64_t compare_menu_components(const std::pair<ComponentKind, int64_t>& a,
                                const std::pair<ComponentKind, int64_t>& b) {
    uint64_t key_a = menu_sort_key(categories_of(a.first));
    uint64_t key_b = menu_sort_key(categories_of(b.first));
    if (key_a != key_b) return key_a < key_b ? -1 : 1;
    return int64_t{get_builtin_prototype(a.first).menu_order} - int64_t{get_builtin_prototype(b.first).menu_order};
}

}  // namespace korvella
