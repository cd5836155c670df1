/*
 * Turns the state of the bottom panel into one target path, then serializes the board and writes
 * it there. The paths are built from the globals campaign_name and loaded_level, so they follow
 * whichever level is loaded at the call. The history reader stands apart from this: it decodes one
 * fixed-size record straight from the shared areas.
 */
#include "presenter/flows/levels/level_design.hpp"

#include <string_view>

#include "model/board/board_files.hpp"
#include "model/board/schematics.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/text_files.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"

namespace korvella {

namespace {

constexpr const char* LEVEL_CIRCUIT_FILE = "circuit.data";
// 455 entries of 9 bytes take 4095 bytes. The shared area must hold them all, since
// get_output_history checks only the entry number.
static_assert(OUTPUT_HISTORY_ENTRIES * OUTPUT_HISTORY_ENTRY_BYTES <= SIMULATION_OUTPUT_HISTORY_PINS_SIZE);

std::string level_design_target(const PresenterContext& presenter_ctx) {
    const BottomPanelLevel& panel = presenter_ctx.board.bottom_panel_level;
    if (panel.kind == BottomPanelLevelKind::UserDefinedSolutionUi) {
        return get_level_design_path(panel.user_defined_solution_ui);
    }
    const std::string own = campaign_name + "/" + loaded_level + "/" + LEVEL_CIRCUIT_FILE;
    const std::string& shared_folder = get_loaded_level().shared_data_folder;
    // The level's own file wins whenever it exists. With neither an own file nor a shared folder,
    // the own path is returned and the save creates the file there.
    if (is_file_at(own) || shared_folder.empty()) return own;
    return shared_folder + "/" + LEVEL_CIRCUIT_FILE;
}

}  // namespace

std::string get_level_design_path(int64_t index) {
    const std::string prefix = campaign_name + "/" + loaded_level + "/hint_";
    return index < 0 ? prefix + "solution.data" : prefix + std::to_string(index) + ".data";
}

void save_level_design(ModelContext& model_ctx, const PresenterContext& presenter_ctx) {
    const std::string target = level_design_target(presenter_ctx);
    const ByteString bytes =
        schematic_state_to_binary(model_ctx, get_schematic_custom_id(model_ctx), model_ctx.schematic,
                                  static_cast<uint64_t>(get_command_setting(ctl_cycle_speed_ms)));
    write_file_atomically(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ManualPage init_popup_manual(const std::string& entry) {
    return ManualPage{as_sanitized_folder_name(entry, false), MANUAL_BROWSER_WIDTH};
}

std::pair<bool, uint64_t> get_output_history(int64_t entry) {
    if (entry < 0 || entry >= OUTPUT_HISTORY_ENTRIES) return {false, 0};
    const uint8_t* bytes = shared_areas().simulation_output_history_pins + entry * OUTPUT_HISTORY_ENTRY_BYTES;
    uint64_t value = 0;
    // The value starts at byte 1, after the flag: 0x34, then 0x12, then zeros give 0x1234. The
    // widening comes before the shift because a byte promoted to int could not be shifted by 32 or
    // more.
    for (int i = 0; i < 8; ++i) value |= uint64_t(bytes[1 + i]) << (8 * i);
    return {bytes[0] != 0, value};
}

}  // namespace korvella
