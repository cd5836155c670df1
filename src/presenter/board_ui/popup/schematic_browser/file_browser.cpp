/*
 * Sorts a folder's sub-folders into schematics, which become leaves, and plain folders the tree
 * can open.
 */
#include "presenter/board_ui/popup/schematic_browser/file_browser.hpp"

#include <string>

#include "presenter/utilities/schematic_files/schematic_paths.hpp"

namespace korvella {

namespace {

// Sub-folders keep their listed order in both lists; files are never shown.
void split_schematic_folders(const SanitizedFolder& folder, const FolderListing& listing,
                             FilteredListing<SanitizedFolder>& shown) {
    // The listing holds bare names, so each is joined to this absolute parent for the check on
    // disk.
    const std::string parent = to_absolute_path(get_schematic_save_root() / folder);
    shown.folders.reserve(listing.folders.size());
    shown.leaves.reserve(listing.folders.size());
    for (const SanitizedFolder& name : listing.folders) {
        if (is_schematic_folder(parent + "/" + name.value)) {
            shown.leaves.push_back(name);
        } else {
            shown.folders.push_back(name);
        }
    }
}

}  // namespace

// The header's extern declaration gives this const external linkage; without it the name would be
// local to this unit.
const ListingFilter<SanitizedFolder> filter = split_schematic_folders;

}  // namespace korvella
