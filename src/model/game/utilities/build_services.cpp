/*
 * Fills the two globals through which build results are applied to the board. The services for
 * saving the circuit are made first and passed into the build result services. The save functions
 * hold model_ctx by reference and read it when they are called, so a save sees its values at that
 * moment, not those at installation.
 */
#include "model/game/utilities/build_services.hpp"

#include <optional>
#include <string>

#include "model/board/board_state.hpp"
#include "model/board/schematics.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {

namespace {

// Before a campaign level is loaded there is no circuit of the player's to save.
bool loaded_circuit_is_read_only() { return !campaign.levels.contains(loaded_level) || immutable_loaded(); }

// Folds the broken flag into the optional, so a caller gets either a readable state or nothing and
// cannot use the state of a broken file by mistake.
std::optional<SchematicState> read_schematic_safely(const std::string& path) {
    auto [broken, state] = get_schematic_safe(path, false);
    if (broken) return std::nullopt;
    return state;
}

}  // namespace

CircuitSaveServices make_circuit_save_services(const ModelContext& model_ctx) {
    CircuitSaveServices services{};
    services.immutable_loaded = loaded_circuit_is_read_only;
    services.encode_circuit = [&model_ctx](int64_t custom_id, const Schematic& schematic, int64_t cycle_speed_ms) {
        return schematic_state_to_binary(model_ctx, custom_id, schematic, static_cast<uint64_t>(cycle_speed_ms));
    };
    services.snapshot_circuit = [&model_ctx](SchematicState& snapshot, int64_t custom_id, const Schematic& schematic,
                                             int64_t cycle_speed_ms) {
        schematic_state_snapshot(snapshot, model_ctx, custom_id, schematic, static_cast<uint64_t>(cycle_speed_ms));
    };
    // Looks the setting up at each call, so a speed changed after installation is still picked up.
    services.cycle_speed_ms = [] { return get_command_setting(ctl_cycle_speed_ms); };
    services.read_schematic = read_schematic_safely;
    return services;
}

void install_build_services(const ModelContext& model_ctx) {
    board_lookups = {};
    build_result_services = make_build_result_services(make_circuit_save_services(model_ctx));
}

}  // namespace korvella
