// program_script_api: the functions through which level scripts reach the
// running circuit by label: the keyboard feeder, the last time, screen
// connections and settings, stored values, load-port inputs, level outputs,
// and reads and writes of RAM words. Each is a chain of one-line tests, one per
// matching component, in list order.
// Reads the component list; appends to the context's text directly.
#pragma once

#include <vector>

#include "model/core/model_types.hpp"
#include "model/simulation/program/program_context.hpp"

namespace korvella {

void add_script_accessors(const std::vector<Component>& components, CodeGenContext& context);

}  // namespace korvella
