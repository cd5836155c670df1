/*
 * Returns the same default rectangle whatever the kind or custom id.
 */
#include "interactables.hpp"

namespace korvella {

VectorRect get_interactables_rect(ComponentKind, int64_t) { return {}; }

}  // namespace korvella
