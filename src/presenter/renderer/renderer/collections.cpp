#include "collections.hpp"

#include "model/core/simulator_types.hpp"
#include "platform/engine/game_engine.hpp"

namespace korvella {

namespace {

// Shaders read the whole simulation state through one texture buffer; a GPU whose texture buffers show
// fewer texels would show zeros past its limit.
void check_sim_state_fits(const Tbo& sim_state) {
    uint64_t texels = static_cast<uint64_t>(SIMULATION_STATE_SIZE) / texel_bytes(sim_state.internal_format);
    uint32_t limit = game_engine().tbo_get_max_texel_count();
    if (texels <= limit) return;
    std::string line = "Failed to fit " + sim_state.name + ": the GPU's texture buffers show at most " +
                       std::to_string(limit) + " texels, the simulation state needs " + std::to_string(texels);
    log(line);
    throw StartupError(line);
}

}  // namespace

Tbo create_tbo(const std::string& name, InternalFormat format, BufferUsage usage) {
    return unwrap_or_stop(tbo_create(name, format, usage), "Failed to create " + name);
}

TboCollection initTboCollection() {
    TboCollection tbos;
    for (const TboRow& row : TBO_ROWS) tbos.*row.field = create_tbo(row.name, row.format, row.usage);
    check_sim_state_fits(tbos.sim_state);
    return tbos;
}

MeshCollection initMeshCollection() { return {}; }

SnapshotMeshCollection initSnapshotMeshCollection() { return {}; }

}  // namespace korvella
