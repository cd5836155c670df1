// file_explorer: one file explorer for one frame, in a child window that fills the rest of its owner's window:
// a parent row ".." below root, the shown folder's folders (open ones with their contents), the new-folder
// field, its files, the new-file field, and a blank area below that takes drops. What the player did to a file
// or folder comes back as at most one event for the owner to carry out; when rows report several, the one
// drawn last wins. Every event makes the shown folder list again in the next frame. Main thread, inside the
// owner's window, after the owner's `open_explorer`.
#pragma once

#include <optional>

#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/file_explorer/file_change.hpp"

namespace korvella {

inline constexpr uint32_t EXPLORER_BACKGROUND = 0x383840FF;
inline constexpr uint32_t EXPLORER_BACKGROUND_DROP = 0x515154FF;  // a valid drag hovers the shown folder
// The parent row's label; a selection that begins with ".." stands for that row.
inline constexpr const char* PARENT_ROW_LABEL = "..##DirUp";

template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_explorer(FileBrowserState<LeafPath>& state,
                                                          const ListingFilter<LeafPath>& filter, double scale);

}  // namespace korvella
