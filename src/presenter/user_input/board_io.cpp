#include "presenter/user_input/board_io.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/component_menu/menu_hotkey_keys.hpp"

namespace korvella {

namespace {

constexpr int64_t NO_CUSTOM_HOTKEY = -1;
constexpr int64_t NO_BUILTIN_HOTKEY = 0;
// Stands for a missing table entry where it must match no letter and no old hotkey.
constexpr int64_t MISSING = -2;

// The hovered entry among its siblings, and the hotkey text of the folder holding them.
struct HotkeyPlace {
    std::string path_text{};
    std::vector<ComponentMenuNodeRef> siblings{};
    size_t index = 0;
};

// ---- Custom tables: first match wins, a new key goes last ---------------------------------------------------

template <class Table, class Key>
int64_t table_value(const Table& table, const Key& key, int64_t missing) {
    for (const auto& [held, value] : table) {
        if (held == key) return value;
    }
    return missing;
}

template <class Table, class Key>
void table_set(Table& table, const Key& key, int64_t value) {
    for (auto& [held, held_value] : table) {
        if (held != key) continue;
        held_value = value;
        return;
    }
    table.emplace_back(key, value);
}

// The two tables of the Custom folder's entries: folders by path text, components by custom id.
struct CustomHotkeys {
    StringToIntList folders{};
    IntToIntList leaves{};
};

CustomHotkeys read_custom_hotkeys() {
    return {get_progress_string_to_int(setting_hk_menu_custom_internal),
            get_progress_int_to_int(setting_hk_menu_custom_leaf)};
}

bool is_custom_entry(const ComponentMenuNode& node) {
    return node.kind == ComponentMenuNodeKind::custom ||
           (node.kind == ComponentMenuNodeKind::folder && get_is_custom(node));
}

int64_t read_custom_hotkey(const CustomHotkeys& tables, const HotkeyPlace& place, const ComponentMenuNode& entry,
                           int64_t missing) {
    if (entry.kind == ComponentMenuNodeKind::custom) return table_value(tables.leaves, get_custom_id(entry), missing);
    return table_value(tables.folders, place.path_text + get_name(entry), missing);
}

void write_custom_hotkey(CustomHotkeys& tables, const HotkeyPlace& place, const ComponentMenuNode& entry,
                         int64_t value) {
    if (entry.kind == ComponentMenuNodeKind::custom) {
        table_set(tables.leaves, get_custom_id(entry), value);
    } else {
        table_set(tables.folders, place.path_text + get_name(entry), value);
    }
}

// Built-in entries never lie in the Custom folder; one that does, in a menu of another build, is passed over.
void assign_custom_entry(const HotkeyPlace& place, int64_t letter) {
    const CustomHotkeys stored = read_custom_hotkeys();
    CustomHotkeys tables = stored;
    const ComponentMenuNode& entry = *place.siblings[place.index];
    const int64_t old = read_custom_hotkey(tables, place, entry, NO_CUSTOM_HOTKEY);
    if (letter == old) {
        write_custom_hotkey(tables, place, entry, NO_CUSTOM_HOTKEY);
    } else {
        write_custom_hotkey(tables, place, entry, letter);
        for (size_t i = 0; i < place.siblings.size(); ++i) {
            const ComponentMenuNode& sibling = *place.siblings[i];
            if (i == place.index || !is_custom_entry(sibling)) continue;
            if (read_custom_hotkey(tables, place, sibling, MISSING) == letter) {
                write_custom_hotkey(tables, place, sibling, old);
            }
        }
    }
    if (tables.leaves != stored.leaves) set_progress_int_to_int(setting_hk_menu_custom_leaf, tables.leaves);
    if (tables.folders != stored.folders) set_progress_string_to_int(setting_hk_menu_custom_internal, tables.folders);
}

// ---- Built-in entries: siblings come from the whole catalogue, shown in this level or not ----------------

// The key name of the built-in folder at a category path, less the common prefix: "_bit_logic".
std::string folder_part(std::span<const TranslatableText> categories) {
    return folder_hotkey_name({categories.begin(), categories.end()}).substr(MENU_HOTKEY_KEY_PREFIX.size());
}

// The key names of the entries beside a built-in folder: the components and folders in its parent folder
// (the folder itself among them).
std::vector<std::string> builtin_folder_sibling_keys(const ComponentMenuNode& folder) {
    std::string parent = to_text(folder.hotkey_setting).substr(MENU_HOTKEY_KEY_PREFIX.size());
    parent.erase(std::min(parent.rfind('_'), parent.size()));
    std::vector<std::string> keys{};
    for (int index = 0; index < COMPONENT_KIND_COUNT; ++index) {
        const std::vector<TranslatableText>& categories = PROTOTYPES[index].category_path;
        if (categories.empty()) continue;
        const std::string full = folder_part(categories);
        const std::string inner = folder_part(std::span(categories).first(categories.size() - 1));
        if (full == parent) {
            keys.push_back(component_hotkey_name(static_cast<ComponentKind>(index)));
        } else if (inner == parent) {
            keys.push_back(std::string(MENU_HOTKEY_KEY_PREFIX) + full);
        }
    }
    return keys;
}

// The key names of the entries beside a built-in component: the other components of its category path and
// the folders one level below that path.
std::vector<std::string> builtin_component_sibling_keys(const ComponentMenuNode& component) {
    const ComponentKind own_kind = get_component_kind(component);
    const std::vector<TranslatableText>& path = PROTOTYPES[own_kind].category_path;
    std::vector<std::string> keys{};
    for (int index = 0; index < COMPONENT_KIND_COUNT; ++index) {
        const std::vector<TranslatableText>& categories = PROTOTYPES[index].category_path;
        if (index == own_kind || categories.empty()) continue;
        if (categories == path) {
            keys.push_back(component_hotkey_name(static_cast<ComponentKind>(index)));
        } else if (categories.size() == path.size() + 1 && std::equal(path.begin(), path.end(), categories.begin())) {
            keys.push_back(folder_hotkey_name(categories));
        }
    }
    return keys;
}

void assign_builtin_entry(const ComponentMenuNode& entry, const std::vector<std::string>& sibling_keys,
                          int64_t letter) {
    const SettingKey key = entry.hotkey_setting;
    const int64_t old = get_progress_int(key);
    if (letter == old) {
        set_progress_int(key, NO_BUILTIN_HOTKEY);
        return;
    }
    for (const std::string& name : sibling_keys) {
        const SettingKey sibling = get_setting_key_named(name);
        if (get_progress_int(sibling) == letter) set_progress_int(sibling, old);
    }
    set_progress_int(key, letter);
}

void assign_hotkey(const HotkeyPlace& place, int64_t letter) {
    const ComponentMenuNode& node = *place.siblings[place.index];
    switch (node.kind) {
    case ComponentMenuNodeKind::folder:
        if (get_is_custom(node)) {
            assign_custom_entry(place, letter);
        } else {
            assign_builtin_entry(node, builtin_folder_sibling_keys(node), letter);
        }
        return;
    case ComponentMenuNodeKind::custom: assign_custom_entry(place, letter); return;
    case ComponentMenuNodeKind::not_custom:
        assign_builtin_entry(node, builtin_component_sibling_keys(node), letter);
        return;
    }
    internal_fault("unknown component menu node kind " + std::to_string(static_cast<int>(node.kind)));
}

// The hovered entry, when every index of the path still names a folder and the last one an entry.
std::optional<HotkeyPlace> find_hovered_place(const ComponentMenuState& menu) {
    const std::vector<size_t>& hovered = menu.menu_hovered_path;
    const std::vector<size_t> folder_path(hovered.begin(), hovered.end() - 1);
    const std::vector<ComponentMenuNodeRef> folders = walk_menu_folders(menu.menu, folder_path);
    if (folders.size() != folder_path.size()) return std::nullopt;
    const std::vector<ComponentMenuNodeRef>& siblings = get_nodes(*folders.back());
    if (hovered.back() >= siblings.size()) return std::nullopt;
    return HotkeyPlace{menu_path_text(folders), siblings, hovered.back()};
}

}  // namespace

bool handle_component_menu_hotkey(ComponentMenuState& menu, const HeldKeyCombos& keys, uint16_t gui_flags) {
    if (!keys.current || !shift(*keys.current)) {
        menu.menu_hotkey_path.reset();
        return false;
    }
    // Top-level entries and the folders on the open path take no hotkey here.
    if (menu.menu_hovered_path.size() < 2 || menu.menu_open_path.size() >= menu.menu_hovered_path.size()) {
        if (!is_board_focused(gui_flags)) menu.menu_hotkey_path.reset();
        return false;
    }
    const std::optional<HotkeyPlace> place = find_hovered_place(menu);
    if (!place) return false;
    const std::vector<int64_t> letters = clicked_letters(keys);
    if (letters.empty()) return false;
    set_progress_together([&] { assign_hotkey(*place, letters.front()); });
    return true;
}

}  // namespace korvella
