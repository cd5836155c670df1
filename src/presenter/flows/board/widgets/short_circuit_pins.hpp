// short_circuit_pins: the markers of the places where the running circuit has a short circuit, kept in the
// board's widget index so that hovering shows their text and pressing them is handled like any widget.
// Every frame of the game scene the frame loop hands over the current locations; the old markers leave
// the index one by one and the new ones go in. A marker stands 2 by 2.5 units above its pin, whatever the
// component's rotation. Main thread only, after the index was first built.
#pragma once

#include <vector>

#include "model/core/model_types.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"

namespace korvella {

// Replaces every marker by one per location, in order. A location whose component or output pin no
// longer exists (stale after an edit) gets no marker.
void update_short_circuit_locations(InteractableIndex& index, const std::vector<Component>& components,
                                    const std::vector<ShortCircuitLocation>& locations);
// Removes every marker, leaving the other entries.
void clear_short_circuit_locations(InteractableIndex& index);

}  // namespace korvella
