// file_browser: the schematic browser's left column, the tree of the loaded level's saved schematics and
// folders. Here so far: the filter through which the tree lists a folder and the folder delete warning counts
// one: a sub-folder that directly holds "circuit.data" (that exact name) is a schematic, any other a plain
// folder. Main thread.
#pragma once

#include "model/store/sanitized_path.hpp"
#include "presenter/board_ui/file_explorer/explorer_state.hpp"

namespace korvella {

// Set once before the frame loop starts; it captures nothing.
extern const ListingFilter<SanitizedFolder> filter;

}  // namespace korvella
