// loop_check: the check of the circular-dependency level's second test, a loop that runs through at
// least two components. It rests on what the last ordering reported: the compile error and the wires it
// marked as part of the loop. Main thread.
#pragma once

#include "model/board/game_state.hpp"

namespace korvella {

// True when the last ordering reported a circular dependency and at least two components have an
// (early) input pin and an output pin on its wires. Late inputs do not count, nor do custom components.
bool has_circular_dependency_between_2_components(const ModelContext& model_ctx);

}  // namespace korvella
