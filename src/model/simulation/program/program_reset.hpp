// program_reset: the program's run state and reset: #CYCLE_PAST_FAIL, `max`
// over test results, set_error, the globals, reset_sim (the simulation back at
// cycle -1), and the Input and Output records that carry one value per level
// pin between the circuit and the level script.
// Reads the component list; appends to the context's text directly.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/core/model_types.hpp"
#include "model/core/simulator_types.hpp"
#include "model/core/sizes.hpp"
#include "model/simulation/program/program_context.hpp"

namespace korvella {

// The fields written into Input and Output; both passes of the per-component code read them.
struct LevelPinFields {
    std::set<std::string> input_names{};
    std::map<std::string, Bits> output_widths{};
    bool operator==(const LevelPinFields&) const = default;
};

// Every level input keeps its value in the word of the input replay area at its number; "" when
// every number lies inside the area, else the error for the player.
std::string check_input_numbers(const std::vector<Component>& components);

// `max_value_index` is the top of the circuit's state slots: reset clears the state up to it.
LevelPinFields add_reset_section(const SharedAreas& areas, const std::vector<Component>& components,
                                 int64_t max_value_index, CodeGenContext& context);

}  // namespace korvella
