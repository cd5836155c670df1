#include "presenter/flows/levels/build_round_trip.hpp"

#include <optional>
#include <string>

#include "model/core/model_state.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/level_ui_reset.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_worker.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/progress_store.hpp"
#include "presenter/flows/board/queries/io_states.hpp"
#include "presenter/flows/component_menu/menu_budget.hpp"
#include "presenter/flows/levels/level_solution.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace {

constexpr std::string_view PLAYER_CIRCUIT_FILE = "circuit.data";

}  // namespace

void preorder_from_frontend(ModelContext& model_ctx, PresenterContext&) {
    sim_stop_and_refresh(model_ctx);
    // The racer chose its own test; a new ordering must not take it away.
    if (!is_level(bl_logic_gate_racer, loaded_level)) {
        set_command_setting(ctl_test, 0);
        reset_ui();
    }
    // Whether the result is saved follows model_ctx.no_save, which the loaders set for hint and solution files.
    preorder(model_ctx, board_lookups, get_progress_string(setting_language));
}

void update_context_on_preorder_done(ModelContext& model_ctx, PresenterContext& presenter_ctx, const PreorderResult&) {
    const WatchLists watch_lists = collect_watch_lists(model_ctx.schematic.components);
    const IoStates io_states = get_io_states(model_ctx.schematic);
    set_game_scene_cache(presenter_ctx.board, io_states, watch_lists);
    if (is_clipboard_visible(presenter_ctx.clipboard) || presenter_ctx.board.placing_component.kind != com_none) {
        update_clipboard_cache(presenter_ctx.clipboard, model_ctx.schematic);
    }
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
}

void build_loaded_circuit(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    reload_component_menu(model_ctx, presenter_ctx, false);
    preorder_from_frontend(model_ctx, presenter_ctx);
    asm_isa_compile(model_ctx, true);
    if (std::optional<PreorderResult> ordering = await_build_result(model_ctx)) {
        update_context_on_preorder_done(model_ctx, presenter_ctx, *ordering);
        // The worker frees it (milliseconds at 10,000 components) and hands its lists back for the next request's
        // copy, as after the builds the frame loop applies.
        release_answer(CompileThreadResult{.kind = tr_preordered, .preorder_result = std::move(*ordering)});
    }
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
}

bool is_using_level_solution_schematic(const PresenterContext& presenter_ctx) {
    const BottomPanelLevel& panel = presenter_ctx.board.bottom_panel_level;
    if (panel.kind != BottomPanelLevelKind::UserDefinedSolutionUi) return false;
    return !get_hint_circuit_path(panel.user_defined_solution_ui).ends_with(PLAYER_CIRCUIT_FILE);
}

}  // namespace korvella
