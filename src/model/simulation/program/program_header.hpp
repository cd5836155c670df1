// program_header: the fixed head of the simulation program text (the shared
// areas bound by address, the command and setting enumerations with their
// accessors), the TestResult enumeration, and the queries level scripts ask
// of the circuit: cycle, test number, scores and component counts.
// Appends to the context's text directly, without indent.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/program/program_context.hpp"

namespace korvella {

// The bindings, the three enumerations, get_command, get_setting and set_setting.
void add_program_header(const SharedAreas& areas, CodeGenContext& context);

void add_test_result_type(CodeGenContext& context);

// ComponentType with get_cycle, get_test, the two scores and both get_component_count.
void add_level_queries(const std::vector<Component>& components, int64_t gates, int64_t delay, CodeGenContext& context);

// Whether ComponentType names the kind: not com_none, not retired, not a helper kind of the ordering.
bool is_countable_kind(ComponentKind kind);

}  // namespace korvella
