// build_services: what the model's own operations need to take the build
// worker's answers as the frame loop does: the board lookups every build
// request rebuilds, and the services that apply an ordering (saving the
// circuit, rebuilding the custom component being edited). Start-up fills them
// once; main thread only.
#pragma once

#include "model/board/game_state.hpp"
#include "model/simulation/ordering/build_input.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "model/store/save.hpp"

namespace korvella {

inline BoardLookups board_lookups{};
inline BuildResultServices build_result_services{};

// Saving the board's circuit with the header values of model_ctx, which must outlive the services.
CircuitSaveServices make_circuit_save_services(const ModelContext& model_ctx);

// The services start-up installs for the model context of the run.
void install_build_services(const ModelContext& model_ctx);

}  // namespace korvella
