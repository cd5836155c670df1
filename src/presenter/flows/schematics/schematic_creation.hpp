// schematic_creation: a new saved schematic from the loaded level's template circuit, and a numbered copy of
// one ("Adder" gives "Adder 1", the first number that no entry of the folder takes in any letter case). In the
// foundry both register the new custom component at once and queue its preview picture; a copy there becomes
// a component of its own, with a custom id no prototype has, fresh permanent ids and its preview copied from
// the source's. Paths are relative to the level's folder of schematics. Main thread, inside the frame.
#pragma once

#include <vector>

#include "model/core/model_types.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// False, with nothing made or registered, when an entry of that name is there in any letter case, the name
// is not allowed, or the file system refused (logged).
bool create_new_schematic(PresenterContext& presenter_ctx, const SanitizedFolder& path);

// The copy's path, or the empty path when nothing was copied (no schematic there, or the copy failed, logged).
// A copy whose circuit file turns out damaged keeps it set aside as "circuit.data_broken" and is answered.
SanitizedFolder clone_schematic(PresenterContext& presenter_ctx, const SanitizedFolder& path);

// Every component gets a fresh permanent id; links to a component of the list follow it, links to others
// stay.
void renumber_permanent_ids(std::vector<Component>& components);

}  // namespace korvella
