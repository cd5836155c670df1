// schematic_info: what the schematic browser shows of the entry selected in its tree, read from disk: for a
// saved schematic its last change, scores, description, menu flag and, in the foundry, the schematics that
// place it directly (architectures and other components, by folder name, depth first); for a plain folder
// its last change and how many schematics lie below it. Scans follow real folders only, never links; a
// damaged schematic file is set aside by the read and the scan goes on. Nothing else is written. Main thread;
// the browser keeps each record in its info_cache.
#pragma once

#include "model/store/sanitized_path.hpp"
#include "presenter/state/popups.hpp"

namespace korvella {

// The path is relative to the level's folder of schematics. The record is empty when the schematic cannot be
// read (or the entry is gone).
SchematicInfo get_schematic_info(const SanitizedFolder& path);

}  // namespace korvella
