// program_run_modes: mode_refresh, which evaluates the circuit's current
// values without advancing it, and mode_run, which advances it cycle by cycle
// to a target in timed bursts while the level script supplies inputs and checks
// outputs, breakpoints and the cycle cap can halt it, and the level outputs are
// recorded in the output history. The circuit's own statements come from the
// per-component code, once per mode.
#pragma once

#include <vector>

#include "model/core/model_types.hpp"
#include "model/simulation/program/program_context.hpp"
#include "model/simulation/program/program_reset.hpp"

namespace korvella {

// InternalError when the run pass leaves a bus with drivers it did not write.
void add_run_modes(const std::vector<Component>& components, const LevelPinFields& fields, int64_t max_value_index,
                   CodeGenContext& context);

}  // namespace korvella
