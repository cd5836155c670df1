/*
 * Walks a folder's tree depth first and adds up what the owner's filter lets through. Every level
 * lists its folder from disk, filters the listing and adds the sizes to one FolderInfo passed down
 * by reference. Subfolders are entered only if the filter shows them, so what lies below a hidden
 * one is not counted.
 */
#include "presenter/screens/board/file_explorer/folder_info.hpp"

#include "model/board/board_files.hpp"
#include "model/core/globals.hpp"
#include "model/files/save_monger/file_access.hpp"

namespace korvella {

namespace {

template <SanitizedPath LeafPath>
void count_below(const SanitizedFolder& folder, const SanitizedFolder& root, const ListingFilter<LeafPath>& filter,
                 FolderInfo& info) {
    const SanitizedFolder full = root / folder;
    // Listing a missing folder would make it.
    if (!is_folder_at(to_absolute_path(full))) return;
    FolderListing listing;
    try {
        listing = list_dir(full);
    } catch (const FileError& error) {
        log(error.what());
        // Only this branch stops; counts already added and the folders beside it remain.
        return;
    }
    FilteredListing<LeafPath> shown;
    filter(folder, listing, shown);
    // If this folder shows only A, and A only B, 1 is added here and 1 in the call for A: 2.
    info.folder_count += static_cast<int64_t>(shown.folders.size());
    info.schematic_count += static_cast<int64_t>(shown.leaves.size());
    for (const SanitizedFolder& sub : shown.folders) count_below(folder / sub, root, filter, info);
}

}  // namespace

template <SanitizedPath LeafPath>
FolderInfo get_folder_info(const SanitizedFolder& folder, const SanitizedFolder& root,
                           const ListingFilter<LeafPath>& filter) {
    FolderInfo info{};
    count_below(folder, root, filter, info);
    return info;
}

template FolderInfo get_folder_info(const SanitizedFolder&, const SanitizedFolder&,
                                    const ListingFilter<AsmRelativePath>&);
template FolderInfo get_folder_info(const SanitizedFolder&, const SanitizedFolder&,
                                    const ListingFilter<SanitizedFolder>&);

}  // namespace korvella
