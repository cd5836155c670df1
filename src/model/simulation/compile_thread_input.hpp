// compile_thread_input: a request from the main thread to the build worker,
// sent as a deep copy. The worker orders and builds the circuit of a
// compile-and-run request and forwards a do request's command to the running
// simulation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/level_types.hpp"
#include "model/model_state.hpp"
#include "model/model_types.hpp"
#include "model/schematic.hpp"
#include "model/simulation/simulator_types.hpp"

namespace korvella {

struct CompileThreadInput {
    int64_t build_id = 0;  // assigned by the sender
    CompileThreadInputKind kind = tm_compile_and_run;
    std::string campaign_name{};                      // tm_compile_and_run
    Level level{};                                    // tm_compile_and_run
    std::vector<Component> components{};              // tm_compile_and_run, index 0 the reserved component
    std::vector<Wire> wires{};                        // tm_compile_and_run, tombstones included
    std::vector<int64_t> breakpoint_component_ids{};  // tm_compile_and_run
    bool is_foundry = false;                          // tm_compile_and_run
    bool is_custom_component = false;                 // tm_compile_and_run
    std::string save_data_path{};                     // tm_compile_and_run
    std::string language{};                           // tm_compile_and_run
    int64_t tests = 0;                                // tm_compile_and_run
    std::string save_path{};                          // tm_compile_and_run: the schematic's save folder
    std::string level_source{};                       // tm_compile_and_run: the level scripts, translated
    SimCommand command = SimCommand::run;             // tm_do
    int64_t target_cycle = 0;                         // tm_do
    bool operator==(const CompileThreadInput&) const = default;
};

}  // namespace korvella
