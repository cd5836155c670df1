#include "presenter/flows/levels/level_solution.hpp"

#include <optional>

#include "model/board/board_files.hpp"
#include "model/board/custom_load_order.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/schematics.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/game/utilities/load_morph.hpp"
#include "model/game/utilities/schematic_switch.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/flows/levels/build_round_trip.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/schematic_selection.hpp"

namespace korvella {

namespace {

constexpr const char* HINT_FILE_PREFIX = "/hint_";
constexpr const char* SOLUTION_FILE = "solution.data";
constexpr const char* HINT_FILE_EXTENSION = ".data";

// Hint first, first - 1 ... 0: the first that exists.
std::optional<std::string> find_hint_at_or_below(const std::string& prefix, int64_t first) {
    for (int64_t number = first; number >= 0; --number) {
        std::string path = prefix + std::to_string(number) + HINT_FILE_EXTENSION;
        if (is_file_at(path)) return path;
    }
    return std::nullopt;
}

// The name comes from the level's record, which the player's file "levels.txt" holds: confined below the
// level's folder.
std::string player_circuit_path() {
    return to_absolute_path(as_sanitized_folder_name(global_save_level_path, true) / get_current_schematic_name() /
                            default_path<CircuitPath>());
}

// Each one that loads is drawn again in the menu; the others are logged and passed over.
void load_hint_custom_components(PresenterContext& presenter_ctx) {
    const std::string root = get_hint_custom_path();
    for (const CustomLoadEntry& entry : get_customs_topo_sorted(root)) {
        if (update_custom_prototype(root + "/" + entry.name + "/", entry.name).ok) {
            presenter_ctx.dirty_snapshots.push_back(entry.custom_id);
        } else {
            log("Failed to load custom prototype " + entry.name);
        }
    }
}

// The player's own circuit keeps the protection of an ordinary load: a damaged file is set aside, a newer one
// is never saved over.
void load_page_circuit(ModelContext& model_ctx, const std::string& path) {
    const ByteString bytes = path.empty() ? ByteString{} : read_whole_file(path);
    clear_on_new_scheamtic_load(model_ctx);
    const Level& level = get_loaded_level();
    SchematicReadStatus status = srs_whole;
    const uint64_t cycle_speed = load_schematic(model_ctx, level.size, bytes, level.kind, std::nullopt, status);
    set_command_setting(ctl_cycle_speed_ms, static_cast<int64_t>(cycle_speed));
    if (!model_ctx.no_save) {
        is_usable_read(status, path);
        model_ctx.no_save = status == srs_newer_version;
    }
    apply_load_morph(model_ctx.schematic, loaded_level, false);
}

}  // namespace

std::string get_hint_circuit_path(int64_t index) {
    const int64_t hint_count = static_cast<int64_t>(get_loaded_level().hint_uis.size());
    if (index >= hint_count) return "";
    const std::string prefix = campaign_name + "/" + loaded_level + HINT_FILE_PREFIX;
    if (index < 0 && is_file_at(prefix + SOLUTION_FILE)) return prefix + SOLUTION_FILE;
    // The solution page tries one past the last hint first.
    const int64_t first = index < 0 ? hint_count : index;
    return find_hint_at_or_below(prefix, first).value_or(player_circuit_path());
}

void load_level_solution(ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t index) {
    model_ctx.no_save = is_using_level_solution_schematic(presenter_ctx);
    load_hint_custom_components(presenter_ctx);
    load_page_circuit(model_ctx, get_hint_circuit_path(index));
    reset_editor_marks(model_ctx);
    // The page stays shown; nothing else of the board's view survives, not even the program editor's tabs.
    BottomPanelLevel panel = presenter_ctx.board.bottom_panel_level;
    presenter_ctx.board = BoardContext{};
    presenter_ctx.board.bottom_panel_level = std::move(panel);
    build_loaded_circuit(model_ctx, presenter_ctx);
}

void load_level_solution(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    presenter_ctx.board.bottom_panel_level =
        BottomPanelLevel{.kind = BottomPanelLevelKind::UserDefinedSolutionUi, .user_defined_solution_ui = 0};
    load_level_solution(model_ctx, presenter_ctx, 0);
}

}  // namespace korvella
