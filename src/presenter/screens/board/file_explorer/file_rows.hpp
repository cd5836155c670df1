// file_rows: one file (leaf) of the explorer as one row: its icon and name, and while the row is hovered the
// buttons Load, Clone, Rename and Delete at its right end (the chosen file shows only Clone and Rename). A click
// selects, a double click or Load chooses, Rename opens a name field in the row's place until Enter; the row
// can be dragged and takes drops into the folder that holds its file. It never touches the disk: what the
// player did comes back as one event. Main thread, inside the explorer's child window.
#pragma once

#include <optional>
#include <string>

#include "presenter/screens/board/file_explorer/explorer_state.hpp"
#include "presenter/screens/board/file_explorer/file_change.hpp"

namespace korvella {

// The picture of a leaf: a program file, or a schematic by the kind of the loaded level.
template <SanitizedPath LeafPath>
std::string leaf_icon_path();

// One file row: `name` as listed, `path` below root (its folder joined with the name); `faded` draws it at half
// opacity. The last event of the row this frame, if any.
template <SanitizedPath LeafPath>
std::optional<ExistedFileChange<LeafPath>> build_leaf(const LeafPath& name, const LeafPath& path, bool faded,
                                                      FileBrowserState<LeafPath>& state, double scale);

// A leaf row's icon on the current line at `base_x` (the row's start) with that opacity.
template <SanitizedPath LeafPath>
void draw_leaf_icon(float base_x, float opacity, double scale);

}  // namespace korvella
