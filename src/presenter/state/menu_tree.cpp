/*
 * Builds menu nodes, guards their kind-specific fields and follows index paths through the tree.
 * Each factory sets the kind together with fields that belong to it, and the getters test that
 * kind before they touch a field. walk_menu_folders descends by asking entries_below for the list
 * at each depth, and menu_path_text turns such a folder list into text. The folders returned are
 * the menu's own shared nodes, so changes made through them show in the tree.
 */
#include "presenter/state/menu_tree.hpp"

#include <array>

#include "model/core/enum_text.hpp"
#include "presenter/state/field_check.hpp"

namespace korvella {

namespace {

// On a mismatch fail_field_access does not return, so the getters can use the field right after
// this call.
void check_node_kind(const ComponentMenuNode& node, ComponentMenuNodeKind kind, std::string_view field) {
    if (node.kind != kind) fail_field_access(field, "ComponentMenuNode", "kind", to_text(node.kind));
}

}  // namespace

// The use count starts at 0 and is written later through the reference from get_not_custom_uses.
ComponentMenuNodeRef make_not_custom_node(SettingKey hotkey_setting, ComponentKind kind, int64_t budget) {
    auto node = std::make_shared<ComponentMenuNode>();
    node->hotkey_setting = hotkey_setting;
    node->kind = ComponentMenuNodeKind::not_custom;
    node->component_kind = kind;
    node->not_custom_budget = budget;
    return node;
}

// The budget stays 0, meaning no copy fits, until it is written through get_custom_budget; -1
// would lift the limit.
ComponentMenuNodeRef make_custom_node(int64_t custom_id) {
    auto node = std::make_shared<ComponentMenuNode>();
    node->kind = ComponentMenuNodeKind::custom;
    node->custom_id = custom_id;
    return node;
}

// The folder starts without children; they are added through the writable get_nodes.
ComponentMenuNodeRef make_folder_node(SettingKey hotkey_setting, const std::string& name, bool is_custom) {
    auto node = std::make_shared<ComponentMenuNode>();
    node->hotkey_setting = hotkey_setting;
    node->kind = ComponentMenuNodeKind::folder;
    node->name = name;
    node->is_custom = is_custom;
    return node;
}

ComponentKind get_component_kind(const ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::not_custom, "component_kind");
    return node.component_kind;
}

int64_t get_not_custom_budget(const ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::not_custom, "not_custom_budget");
    return node.not_custom_budget;
}

// Gives a reference into the node so that callers can update the count in place; it must not be
// kept longer than the node.
int64_t& get_not_custom_uses(ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::not_custom, "not_custom_uses");
    return node.not_custom_uses;
}

int64_t get_not_custom_uses(const ComponentMenuNode& node) {
    // The cast only reuses the kind check of the writable getter; the value is copied out and the
    // node is not modified.
    return get_not_custom_uses(const_cast<ComponentMenuNode&>(node));
}

int64_t get_custom_id(const ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::custom, "custom_id");
    return node.custom_id;
}

int64_t& get_custom_budget(ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::custom, "custom_budget");
    return node.custom_budget;
}

int64_t get_custom_budget(const ComponentMenuNode& node) {
    return get_custom_budget(const_cast<ComponentMenuNode&>(node));
}

const std::string& get_name(const ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::folder, "name");
    return node.name;
}

bool get_is_custom(const ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::folder, "is_custom");
    return node.is_custom;
}

const std::vector<ComponentMenuNodeRef>& get_nodes(const ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::folder, "nodes");
    return node.nodes;
}

std::vector<ComponentMenuNodeRef>& get_nodes(ComponentMenuNode& node) {
    check_node_kind(node, ComponentMenuNodeKind::folder, "nodes");
    return node.nodes;
}

std::vector<ComponentMenuNodeRef> walk_menu_folders(const ComponentMenu& menu, const std::vector<size_t>& path) {
    std::vector<ComponentMenuNodeRef> folders{};
    for (size_t index : path) {
        // The list is looked up anew for each index: for path {2, 0}, 2 is taken from the roots
        // and 0 from the folder found there.
        const std::vector<ComponentMenuNodeRef>& entries = entries_below(menu, folders);
        // The range test must come first, as it protects the element access. The walk stops
        // instead of skipping, since later indexes only have meaning inside the folder that was
        // not reached: {1, 7, 0} with three entries in folder 1 returns just that folder.
        if (index >= entries.size() || entries[index]->kind != ComponentMenuNodeKind::folder) break;
        folders.push_back(entries[index]);
    }
    return folders;
}

// Only the last folder counts, and it must be of the folder kind or get_nodes faults. The
// reference points into the menu or that node, so it is valid only while its owner lives and keeps
// the list.
const std::vector<ComponentMenuNodeRef>& entries_below(const ComponentMenu& menu,
                                                       const std::vector<ComponentMenuNodeRef>& folders) {
    return folders.empty() ? menu.roots : get_nodes(*folders.back());
}

// Folders named "Logic" and "Adders" give "Logic/Adders/"; an empty list gives "".
std::string menu_path_text(std::span<const ComponentMenuNodeRef> folders) {
    std::string text{};
    for (const ComponentMenuNodeRef& folder : folders) text += get_name(*folder) + "/";
    return text;
}

std::string to_text(ComponentMenuNodeKind kind) {
    // The enum value is the index, so the order here must follow the numbers in
    // ComponentMenuNodeKind.
    static constexpr std::array<const char*, 3> NAMES{"not_custom", "custom", "folder"};
    return enum_text(NAMES, static_cast<size_t>(kind));
}

}  // namespace korvella
