// program_stores: the statements that deliver a component's output value
// (local variables in the run pass; the state area with short-circuit
// detection on buses in the refresh pass), the high-impedance tests, and the
// stores of what registers, delay lines and counters keep between cycles.
// Appends to the context's text through add_line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/simulation/program/program_context.hpp"

namespace korvella {

// True when the output has no slot or no width: store_output writes nothing for it.
bool store_output_early_return(const Component& component, int64_t output_position);

// Delivers `value` as output `output_position` of the component at list position
// `component_id`. `drive` is nonzero when the output drives its value; "" means always.
void store_output(const Component& component, int64_t component_id, int64_t output_position, std::string_view value,
                  std::string_view drive, CodeGenContext& context);

// A boolean expression, true while the value is in high impedance.
std::string get_output_z_value(const Allocation& allocation, const CodeGenContext& context);
std::string get_output_z_value(const Component& component, int64_t input_position, const CodeGenContext& context);

// Outputs the component's stored word through its output cache (at `byte_offset` in it).
void load_and_output(const Component& component, int64_t component_id, int64_t output_position, std::string_view drive,
                     int64_t byte_offset, CodeGenContext& context);

// Run pass only: the next state of the component at `position` of the list,
// one bit, or one word at the width of output `output_position`.
void store_bit(const std::vector<Component>& components, int64_t position, int64_t output_position,
               std::string_view value, CodeGenContext& context);
void store_word(const std::vector<Component>& components, int64_t position, int64_t output_position,
                std::string_view value, CodeGenContext& context);

}  // namespace korvella
