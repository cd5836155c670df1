// folder_rows: one folder of the explorer as one row and, while it is open, everything in it, one icon column
// further right: its subfolders (this row again) and its files. A click selects, a double click enters the
// folder, its icon opens and closes it; a hovered editable row shows Delete and Rename at its right end; the
// row can be dragged and takes drops, opening while a valid drag hovers it. It never touches the disk: the
// last event of the rows drawn comes back. Main thread, inside the explorer's child window.
#pragma once

#include <optional>

#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/file_explorer/file_change.hpp"

namespace korvella {

// `folder_path` is the folder below root; `faded` draws it (and so all inside it) at half opacity; only an
// `editable` row shows its buttons (rows inside a folder always are).
template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_folder(const FolderNodeRef<LeafPath>& node,
                                                        const SanitizedFolder& folder_path, bool faded,
                                                        FileBrowserState<LeafPath>& state,
                                                        const ListingFilter<LeafPath>& filter, double scale,
                                                        bool editable);

}  // namespace korvella
