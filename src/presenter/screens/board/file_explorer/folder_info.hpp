// folder_info: how many folders and leaves lie below a folder of an explorer's tree, counted as the owner's
// filter shows them: what the schematic browser's folder delete warning tells. Links are never followed, so a
// loop of links cannot keep a count running. Generic over the owner's leaf kind; both kinds are instanced.
// Main thread.
#pragma once

#include <cstdint>

#include "model/store/sanitized_path.hpp"
#include "presenter/screens/board/file_explorer/explorer_state.hpp"

namespace korvella {

// Counts at all depths; the folder itself is not counted.
struct FolderInfo {
    int64_t folder_count = 0;     // folders the filter shows as folders
    int64_t schematic_count = 0;  // its leaves (schematics, or the program editor's files)
    bool operator==(const FolderInfo&) const = default;
};

// The folder is relative to root. A folder that is missing or cannot be listed counts nothing (a listing
// failure is logged); nothing is made or changed on disk.
template <SanitizedPath LeafPath>
FolderInfo get_folder_info(const SanitizedFolder& folder, const SanitizedFolder& root,
                           const ListingFilter<LeafPath>& filter);

}  // namespace korvella
