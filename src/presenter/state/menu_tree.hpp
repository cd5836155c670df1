// menu_tree: the component menu's record as the presenter context keeps it: the tree of shared nodes (folders,
// built-in components, custom components), the lookup from component key to node, the checked reads of the
// nodes' kind-specific fields, and walking an index path of the tree. Built by the component menu library,
// drawn by the picker, walked by the menu hotkeys. Main thread only.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/store/setting_keys.hpp"

namespace korvella {

enum class ComponentMenuNodeKind : uint8_t { not_custom = 0, custom = 1, folder = 2 };

struct ComponentMenuNode;
// Nodes are shared: the tree and the lookup hold the same node, so a recount through one shows in the other.
using ComponentMenuNodeRef = std::shared_ptr<ComponentMenuNode>;

// Fields of another kind are read and written only through the checked getters below.
struct ComponentMenuNode {
    SettingKey hotkey_setting = setting_last_save_update;  // custom components keep the first key
    ComponentMenuNodeKind kind = ComponentMenuNodeKind::not_custom;
    ComponentKind component_kind = com_none;    // not_custom
    int64_t not_custom_budget = 0;              // not_custom: -1 unlimited
    int64_t not_custom_uses = 0;                // not_custom
    int64_t custom_id = 0;                      // custom
    int64_t custom_budget = 0;                  // custom: copies that still fit, -1 unlimited
    std::string name{};                         // folder: display name
    bool is_custom = false;                     // folder: made along a custom component's folder path
    std::vector<ComponentMenuNodeRef> nodes{};  // folder: children in display order
    bool operator==(const ComponentMenuNode&) const = default;
};

// Built-in entries are (their kind, 0); custom entries (com_custom, their id).
struct ComponentMenuKey {
    ComponentKind component_kind = com_none;
    int64_t custom_id = 0;
    auto operator<=>(const ComponentMenuKey&) const = default;
};

struct ComponentMenu {
    bool is_flat = false;  // a plain list of built-in entries
    std::vector<ComponentMenuNodeRef> roots{};
    std::map<ComponentMenuKey, ComponentMenuNodeRef> lookup{};  // every component entry, never a folder
    bool operator==(const ComponentMenu&) const = default;
};

// New nodes.
ComponentMenuNodeRef make_not_custom_node(SettingKey hotkey_setting, ComponentKind kind, int64_t budget);
ComponentMenuNodeRef make_custom_node(int64_t custom_id);
ComponentMenuNodeRef make_folder_node(SettingKey hotkey_setting, const std::string& name, bool is_custom);

// Checked reads: a field of another kind is an InternalError naming the field and the node's kind.
ComponentKind get_component_kind(const ComponentMenuNode& node);
int64_t get_not_custom_budget(const ComponentMenuNode& node);
int64_t& get_not_custom_uses(ComponentMenuNode& node);
int64_t get_not_custom_uses(const ComponentMenuNode& node);
int64_t get_custom_id(const ComponentMenuNode& node);
int64_t& get_custom_budget(ComponentMenuNode& node);
int64_t get_custom_budget(const ComponentMenuNode& node);
const std::string& get_name(const ComponentMenuNode& node);
bool get_is_custom(const ComponentMenuNode& node);
const std::vector<ComponentMenuNodeRef>& get_nodes(const ComponentMenuNode& node);
std::vector<ComponentMenuNodeRef>& get_nodes(ComponentMenuNode& node);

// Walking an index path (the first index into roots, each further one into the folder reached): the folders
// it names, up to the first index that is past its list or names no folder. Paths of an older build of the
// menu may do either.
std::vector<ComponentMenuNodeRef> walk_menu_folders(const ComponentMenu& menu, const std::vector<size_t>& path);
// The entries a folder list holds; the roots when no folder was walked.
const std::vector<ComponentMenuNodeRef>& entries_below(const ComponentMenu& menu,
                                                       const std::vector<ComponentMenuNodeRef>& folders);
// The names of the folders, each followed by "/": the start of a custom folder's hotkey text.
std::string menu_path_text(std::span<const ComponentMenuNodeRef> folders);

// Names; a value outside the enumeration gives "".
std::string to_text(ComponentMenuNodeKind kind);

}  // namespace korvella
