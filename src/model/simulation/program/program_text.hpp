// program_text: writes the complete simulation program of an ordered circuit
// as text for the compiler library: the shared-area bindings, enumerations and
// accessors, the memory-buffer constants, the functions level scripts call,
// reset, the refresh and run modes (with every component's statements from
// the per-component code) and the command loop.
// Runs on the build worker; reads the ordering result and the level, embeds the
// addresses of the shared areas and of the memory buffers, keeps nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/program/program_context.hpp"

namespace korvella {

// The most parts (components after custom components are expanded, late copies included) a program is
// written for: room for two million components with every tenth a register (2.19 million parts). A build's
// memory grows with the circuit, some 8 GB at a million components and 16 GB at two million (an edit's build
// there 20 GB); a larger circuit is refused at once rather than left to run a machine of 24 GB out of memory.
inline constexpr int64_t MAX_SIMULATED_PARTS = 2'250'000;

struct GeneratedSource {
    std::string text{};   // the program; meaningful only when error is empty
    std::string error{};  // for the player: the circuit or level cannot be built
};

// `max_value_index` is the ordering result's top of the state slots; the state
// area is cleared up to it at every reset. A failed internal check throws.
GeneratedSource generate_source(const std::string& campaign_name, const Level& level,
                                const std::vector<Component>& components, const std::vector<int64_t>& solve_order,
                                int64_t max_value_index, int64_t gates, int64_t delay, const std::string& level_source);

// The same against areas at the given addresses (the form above uses shared_areas()), the component code
// written on `threads` threads (0: as many as the circuit is worth). The text is the same on any number.
// `run_pass` is the form of the cycle loop; the tests compare the two.
GeneratedSource generate_source(const SharedAreas& areas, const std::string& campaign_name, const Level& level,
                                const std::vector<Component>& components, const std::vector<int64_t>& solve_order,
                                int64_t max_value_index, int64_t gates, int64_t delay, const std::string& level_source,
                                unsigned threads = 0, RunPassForm run_pass = RunPassForm::as_needed);

}  // namespace korvella
