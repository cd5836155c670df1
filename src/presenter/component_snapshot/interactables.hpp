// interactables: the bounding box of the clickable widgets of a default component of a kind, placed
// unrotated at the origin, in board grid units. An axis on which min is not below max has no widget extent.
// Stand-in until the presenter's hit-testing library exists: it reports no widget extent on either axis.
// That library's get_interactables_rect replaces this module.
#pragma once

#include <cstdint>

#include "model/core/model_types.hpp"
#include "presenter/renderer/vector2.hpp"

namespace korvella {

VectorRect get_interactables_rect(ComponentKind kind, int64_t custom_id);

}  // namespace korvella
