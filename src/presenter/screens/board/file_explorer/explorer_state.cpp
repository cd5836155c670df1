/*
 * Keeps the explorer's cached folder tree in step with the disk and with what the player selects.
 * The tree's top node stands for the shown folder and nodes below it are found by single names, so
 * paths are first cut down to names below that folder. Opening replaces the tree, expanding lists
 * folders along a path, and listing merges fresh results into old nodes. Deletions touch the cache
 * alone; invalidating a folder makes a later refresh read the disk again.
 */
#include "presenter/screens/board/file_explorer/explorer_state.hpp"

#include <algorithm>
#include <optional>

#include "model/core/globals.hpp"
#include "model/files/save_monger/file_access.hpp"

namespace korvella {

namespace {

// The components of a path below the shown folder, the top one first ({""} for the shown folder itself);
// none for a path elsewhere. Cached nodes hang below the shown folder, so paths are matched from there.
std::optional<std::vector<std::string>> names_below_shown(const SanitizedFolder& current, const std::string& path) {
    if (current.value.empty()) return split_names(path);
    if (path == current.value) return std::vector<std::string>{""};
    if (!is_parent_or_above_text(current.value, path)) return std::nullopt;
    // The extra 1 skips the slash: with "a/b" shown, "a/b/c/d" becomes "c/d" and then the names c
    // and d.
    return split_names(path.substr(current.value.size() + 1));
}

// A node's path holds a single name, not the path from the root, so this looks one level down and
// no deeper.
template <SanitizedPath LeafPath>
FolderNodeRef<LeafPath> find_child(const FolderNode<LeafPath>& node, const std::string& name) {
    for (const FolderNodeRef<LeafPath>& child : node.children) {
        if (child->path.value == name) return child;
    }
    return nullptr;
}

// The node that holds the last of the names (walking the others down from the top); none when one is not
// cached.
template <SanitizedPath LeafPath>
FolderNodeRef<LeafPath> holder_of(const FileBrowserState<LeafPath>& state, const std::vector<std::string>& names) {
    FolderNodeRef<LeafPath> node = state.tree;
    // Stops before the last name: for c and d it ends at node c, whose lists hold d. Writing k + 1
    // < size rather than subtracting keeps an empty list from wrapping; one name gives the top
    // node.
    for (size_t k = 0; node != nullptr && k + 1 < names.size(); ++k) node = find_child(*node, names[k]);
    return node;
}

// Old nodes whose names stay are kept with everything below them; gone names drop their nodes, new names get
// fresh ones.
template <SanitizedPath LeafPath>
std::vector<FolderNodeRef<LeafPath>> merge_children(const std::vector<FolderNodeRef<LeafPath>>& old_children,
                                                    const std::vector<SanitizedFolder>& listed) {
    std::vector<FolderNodeRef<LeafPath>> merged;
    merged.reserve(listed.size());
    size_t i = 0;
    size_t j = 0;
    // A merge of two lists that must both be sorted by the order of <. Old a, c against listed b,
    // c: a is smaller and is dropped, b is new and gets a fresh node, c matches and its old node
    // is kept. In an unsorted list, kept names could lose their nodes and with them their expanded
    // state.
    while (i < old_children.size() && j < listed.size()) {
        if (old_children[i]->path.value == listed[j].value) {
            merged.push_back(old_children[i++]);
            ++j;
        } else if (old_children[i]->path < listed[j]) {
            ++i;
        } else {
            merged.push_back(std::make_shared<FolderNode<LeafPath>>(FolderNode<LeafPath>{listed[j++]}));
        }
    }
    for (; j < listed.size(); ++j)
        merged.push_back(std::make_shared<FolderNode<LeafPath>>(FolderNode<LeafPath>{listed[j]}));
    return merged;
}

}  // namespace

template <SanitizedPath LeafPath>
void open_explorer(FileBrowserState<LeafPath>& state, const SanitizedFolder& root,
                   const SanitizedFolder& current_folder, const std::string& selected, bool root_editable) {
    // Cached nodes hang below the folder that was shown before, so they would answer to wrong
    // paths under the new one. A fresh top node drops them.
    state.tree = std::make_shared<FolderNode<LeafPath>>();
    state.root = root;
    state.current_folder = current_folder;
    set_selected_path(state, selected);
    state.root_editable = root_editable;
    init_buffers(state);
    state.renaming.reset();
    // Nothing counts as hovered yet, neither a claim left from the last opening nor the root's empty path.
    state.drop_target = "?";
    state.next_drop_target = "?";
}

// Lists the folder again once more than REFRESH_SECONDS have passed since the last attempt, so it
// can be called every frame. The folder must be the path of this node below root; the node itself
// knows just its last name.
template <SanitizedPath LeafPath>
void refresh_dir_list(const FolderNodeRef<LeafPath>& node, const SanitizedFolder& folder, const SanitizedFolder& root,
                      const ListingFilter<LeafPath>& filter) {
    if (node == nullptr) return;
    const double now = explorer_services.now();
    if (now - node->last_refresh <= REFRESH_SECONDS) return;
    node->last_refresh = now;  // first, so that a failing folder is tried again only after the wait
    FolderListing listing;
    try {
        listing = list_dir(root / folder);
    } catch (const FileError& error) {
        // The children and leaves of the last good listing stay shown when the folder cannot be
        // read.
        log(error.what());
        return;
    }
    FilteredListing<LeafPath> shown;
    filter(folder, listing, shown);
    // Folders are merged to keep their expanded state and cached contents; leaves carry no such
    // state and are replaced whole.
    node->children = merge_children(node->children, shown.folders);
    node->leaves = std::move(shown.leaves);
}

// Opens this node and then the named folders below it, one per call. The names come deepest first,
// so the next one is taken from the back, and the caller's list is used up on the way. A name that
// is not found ends the walk with the folders above it open.
template <SanitizedPath LeafPath>
void expand(const FolderNodeRef<LeafPath>& node, std::vector<std::string>& names, const SanitizedFolder& folder,
            const SanitizedFolder& root, const ListingFilter<LeafPath>& filter) {
    node->expanded = true;
    // Must come before the child is looked up: a folder that was never listed has no children to
    // find.
    refresh_dir_list(node, folder, root, filter);
    if (names.empty()) return;
    const std::string name = names.back();
    names.pop_back();
    if (FolderNodeRef<LeafPath> child = find_child(*node, name)) {
        expand(child, names, folder / child->path, root, filter);
    }
}

template <SanitizedPath LeafPath>
void select(const LeafPath& path, FileBrowserState<LeafPath>& state, const ListingFilter<LeafPath>& filter) {
    highlight(path, state);
    if (!state.tree) return;  // not opened yet: nothing is cached to open
    std::optional<std::vector<std::string>> names = names_below_shown(state.current_folder, to_string(path));
    // A leaf directly in the shown folder has no folder above it to open, and a path elsewhere has
    // no names at all.
    if (!names || names->size() <= 1) return;
    names->pop_back();  // the leaf's own name
    // With "a" shown, "a/b/c/x" gives b and c after the leaf is dropped, and c, b after reversing.
    // b is taken off as the top, then expand opens b with c still to go.
    std::reverse(names->begin(), names->end());
    const std::string top = names->back();
    names->pop_back();
    // The top node is not listed here, so a first folder that is not cached yet stays closed.
    if (FolderNodeRef<LeafPath> child = find_child(*state.tree, top)) {
        expand(child, *names, state.current_folder / child->path, state.root, filter);
    }
}

template <SanitizedPath LeafPath>
void highlight(const LeafPath& path, FileBrowserState<LeafPath>& state) {
    state.highlighted = path;
}

template <SanitizedPath LeafPath>
bool is_highlighted(const LeafPath& path, const FileBrowserState<LeafPath>& state) {
    return to_string(path) == to_string(state.highlighted);
}

// Follows the order of the rows: the way up when below the root, then leaves, then folders. An
// empty folder at the root gives an empty string.
template <SanitizedPath LeafPath>
std::string get_first_item_name_in_folder(const SanitizedFolder& folder, const FolderNode<LeafPath>& node) {
    if (!folder.value.empty()) return "..";
    if (!node.leaves.empty()) return to_string(node.leaves.front());
    if (!node.children.empty()) return node.children.front()->path.value;
    return "";
}

// Marks the deepest cached node on the way to the folder. If "b/c" is asked for and c is not
// cached, b is marked; a path outside the shown folder marks the top node.
template <SanitizedPath LeafPath>
void invalidate_dir_list(const SanitizedFolder& folder, FileBrowserState<LeafPath>& state) {
    FolderNodeRef<LeafPath> node = state.tree;
    if (node == nullptr) return;
    std::optional<std::vector<std::string>> names = names_below_shown(state.current_folder, folder.value);
    if (names) {
        for (const std::string& name : *names) {
            FolderNodeRef<LeafPath> child = find_child(*node, name);
            if (child == nullptr) break;
            node = child;
        }
    }
    // A time of zero makes the wait count as over for refresh_dir_list as soon as its clock reads
    // more than REFRESH_SECONDS.
    node->last_refresh = 0.0;
}

// Removes the entry from the cached list at once, without waiting for a listing. The file is not
// touched here, so one that still exists comes back with the next listing that shows it.
template <SanitizedPath LeafPath>
void delete_leaf(const LeafPath& path, FileBrowserState<LeafPath>& state) {
    std::optional<std::vector<std::string>> names = names_below_shown(state.current_folder, to_string(path));
    if (!names) return;
    FolderNodeRef<LeafPath> node = holder_of(state, *names);
    if (node == nullptr) return;
    auto found = std::find_if(node->leaves.begin(), node->leaves.end(),
                              [&](const LeafPath& leaf) { return to_string(leaf) == names->back(); });
    if (found != node->leaves.end()) node->leaves.erase(found);
}

template <SanitizedPath LeafPath>
void delete_internal_node(const SanitizedFolder& folder, FileBrowserState<LeafPath>& state) {
    std::optional<std::vector<std::string>> names = names_below_shown(state.current_folder, folder.value);
    if (!names) return;
    FolderNodeRef<LeafPath> node = holder_of(state, *names);
    if (node == nullptr) return;
    auto found = std::find_if(node->children.begin(), node->children.end(),
                              [&](const FolderNodeRef<LeafPath>& child) { return child->path.value == names->back(); });
    // Erasing the node lets go of its cached subtree too. The shown folder itself cannot be
    // removed this way: its name list is a single empty name, which is looked for among the top
    // node's children.
    if (found != node->children.end()) node->children.erase(found);
}

// The template bodies live in this source file, so other files can link just to the instantiations
// listed here. A new function template that they call needs its line in this list.
#define KORVELLA_EXPLORER_STATE(LeafPath)                                                                          \
    template void open_explorer(FileBrowserState<LeafPath>&, const SanitizedFolder&, const SanitizedFolder&,       \
                                const std::string&, bool);                                                         \
    template void refresh_dir_list(const FolderNodeRef<LeafPath>&, const SanitizedFolder&, const SanitizedFolder&, \
                                   const ListingFilter<LeafPath>&);                                                \
    template void expand(const FolderNodeRef<LeafPath>&, std::vector<std::string>&, const SanitizedFolder&,        \
                         const SanitizedFolder&, const ListingFilter<LeafPath>&);                                  \
    template void select(const LeafPath&, FileBrowserState<LeafPath>&, const ListingFilter<LeafPath>&);            \
    template void highlight(const LeafPath&, FileBrowserState<LeafPath>&);                                         \
    template bool is_highlighted(const LeafPath&, const FileBrowserState<LeafPath>&);                              \
    template std::string get_first_item_name_in_folder(const SanitizedFolder&, const FolderNode<LeafPath>&);       \
    template void invalidate_dir_list(const SanitizedFolder&, FileBrowserState<LeafPath>&);                        \
    template void delete_leaf(const LeafPath&, FileBrowserState<LeafPath>&);                                       \
    template void delete_internal_node(const SanitizedFolder&, FileBrowserState<LeafPath>&);

KORVELLA_EXPLORER_STATE(AsmRelativePath)
KORVELLA_EXPLORER_STATE(SanitizedFolder)
#undef KORVELLA_EXPLORER_STATE

}  // namespace korvella
