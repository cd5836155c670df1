// explorer_state: the file explorer's cached folder tree and the operations on it that draw nothing. The
// explorer shows one folder below its owner's root; it keeps a node per listed folder, lists each at most once
// in 3 seconds, and reuses a node whose name stays, so open folders and their listings survive a refresh.
// The owner's filter decides what a listing shows. Generic over the owner's leaf kind (program files or
// schematic folders); both kinds are instanced. Main thread, inside the frame's GUI pass.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/store/file_ops.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/state/animations.hpp"
#include "presenter/state/popups.hpp"

namespace korvella {

// A folder is listed again only when its last listing is older than this.
inline constexpr double REFRESH_SECONDS = 3.0;

// Drag payloads, type "DragDrop": what is dragged, then the explorer it comes from (`drag_owner`); its path is in
// that explorer's action_leaf or action_folder.
inline constexpr const char* DRAG_DROP_TYPE = "DragDrop";
inline constexpr int64_t LOAD_LEAF = 1;
inline constexpr int64_t LOAD_FOLDER = 2;
struct RowDragPayload {
    int64_t kind = 0;
    uintptr_t owner = 0;
};

// Row colours (0xRRGGBBAA): selected, under the mouse, pressed, and the chosen leaf's row.
inline constexpr uint32_t COLOR_HEADER_NORMAL = 0x606060A0;
inline constexpr uint32_t COLOR_HEADER_HOVERED = 0xA0A0A0A0;
inline constexpr uint32_t COLOR_HEADER_ACTIVE = 0x808080A0;
inline constexpr uint32_t COLOR_HEADER_HIGHLIGHT = 0x49496FFF;

// What the owner's filter makes of one listing: the folders to show, in the same order on every call (byte
// order, as listed), and the leaves.
template <SanitizedPath LeafPath>
struct FilteredListing {
    std::vector<SanitizedFolder> folders{};
    std::vector<LeafPath> leaves{};
    bool operator==(const FilteredListing&) const = default;
};

// Called once per listing taken, with the listed folder (below root), the listing and an empty result to fill.
template <SanitizedPath LeafPath>
using ListingFilter =
    std::function<void(const SanitizedFolder& folder, const FolderListing& listing, FilteredListing<LeafPath>& shown)>;

template <SanitizedPath LeafPath>
using FolderNodeRef = std::shared_ptr<FolderNode<LeafPath>>;

// Where the explorer takes the time (Unix seconds) and plays its sounds; tests put their own in.
struct ExplorerServices {
    SecondsClock now = fractional_seconds_since_epoch;
    std::function<void(Sound sound)> play_sound = korvella::play_sound;
};
inline ExplorerServices explorer_services{};

// The owner's opening: a fresh top node, the folders, the selection, whether root's top level may be edited,
// empty buffers, no rename open and nothing hovered. The owner may then `select` the leaf it has loaded.
template <SanitizedPath LeafPath>
void open_explorer(FileBrowserState<LeafPath>& state, const SanitizedFolder& root,
                   const SanitizedFolder& current_folder, const std::string& selected, bool root_editable);

// Lists the folder (below root) into the node again unless it was listed within the last 3 seconds; nothing
// for no node. A listing that fails is logged and leaves the node's lists as they were for 3 seconds.
template <SanitizedPath LeafPath>
void refresh_dir_list(const FolderNodeRef<LeafPath>& node, const SanitizedFolder& folder, const SanitizedFolder& root,
                      const ListingFilter<LeafPath>& filter);

// Opens and refreshes the node, then goes on down the names, taken from the back, while they name children.
template <SanitizedPath LeafPath>
void expand(const FolderNodeRef<LeafPath>& node, std::vector<std::string>& names, const SanitizedFolder& folder,
            const SanitizedFolder& root, const ListingFilter<LeafPath>& filter);

// Highlights the leaf and opens the cached folders on its way from the shown folder.
template <SanitizedPath LeafPath>
void select(const LeafPath& path, FileBrowserState<LeafPath>& state, const ListingFilter<LeafPath>& filter);

template <SanitizedPath LeafPath>
void highlight(const LeafPath& path, FileBrowserState<LeafPath>& state);
template <SanitizedPath LeafPath>
bool is_highlighted(const LeafPath& path, const FileBrowserState<LeafPath>& state);

// The selection a folder falls back to: ".." below root, else its first leaf, else its first folder, else "".
template <SanitizedPath LeafPath>
std::string get_first_item_name_in_folder(const SanitizedFolder& folder, const FolderNode<LeafPath>& node);

// After the owner changed the disk: the folder's node (or its nearest cached ancestor, at worst the shown
// folder's) lists at its next refresh; a leaf or a folder with its cached subtree leaves the cache at once.
template <SanitizedPath LeafPath>
void invalidate_dir_list(const SanitizedFolder& folder, FileBrowserState<LeafPath>& state);
template <SanitizedPath LeafPath>
void delete_leaf(const LeafPath& path, FileBrowserState<LeafPath>& state);
template <SanitizedPath LeafPath>
void delete_internal_node(const SanitizedFolder& folder, FileBrowserState<LeafPath>& state);

}  // namespace korvella
