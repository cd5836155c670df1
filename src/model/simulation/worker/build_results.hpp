// build_results: takes the build worker's answers on the main thread, one per
// call and without waiting, checks them against the build ids sent, drops the
// outdated ones and writes what the rest carry into the model: an ordering
// result into the board and the model context (then saves the circuit), the
// latest assembly and instruction-set results into the model context.
// A failed build is retried once under the campaign's "main" level.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/ordering/build_input.hpp"
#include "model/simulation/ordering/compile_thread_input.hpp"
#include "model/store/save.hpp"

namespace korvella {

// What applying an ordering needs of the neighbours; start-up fills it (make_build_result_services).
struct BuildResultServices {
    std::function<void(ModelContext&)> save_circuit{};  // writes the loaded circuit back
    // Rebuilds the prototype of the custom component being edited from the board; false when it failed.
    std::function<bool(ModelContext&)> rebuild_custom_prototype{};
};

BuildResultServices make_build_result_services(CircuitSaveServices save_services);
bool rebuild_edited_custom_prototype(ModelContext& model_ctx);

// The answer taken, for the caller's part; the empty result (build id 0, tr_sync) when none was waiting.
// An answer for a request never sent, or out of order, is our own fault: InternalError before anything changes.
// An applied ordering's component results and tables were moved into the board and the model context: what
// they hold after is unspecified.
CompileThreadResult try_update_preorder_result(ModelContext& model_ctx, BoardLookups& lookups,
                                               const BuildResultServices& services);

// Steps of applying an ordering, in the order they run.
void number_global_inputs(Schematic& schematic);
void number_global_inputs(Schematic& schematic, const PrototypeTable& prototypes);
void apply_component_results(Schematic& schematic, PreorderResult& result);   // moves the results' lists in
void apply_wire_results(Schematic& schematic, const PreorderResult& result);  // no state for wires it lacks

}  // namespace korvella
