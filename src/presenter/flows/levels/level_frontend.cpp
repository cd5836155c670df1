/*
 * Takes a level from the model's load to a built circuit on the screen in one fixed sequence: what
 * depends on the old board is cleaned up first, then the model loads, then the view is replaced,
 * and the circuit is built near the end. Besides the two contexts the steps share the globals
 * loaded_level, is_campaign and level_progress, and several read what an earlier one wrote, so
 * their order matters. The undo marks can also be reset on their own, for a flow that puts another
 * circuit on the board without a full level load.
 */
#include "presenter/flows/levels/level_frontend.hpp"

#include <utility>
#include <vector>

#include "model/board/custom_load_order.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/level_loading.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/flows/levels/build_round_trip.hpp"
#include "presenter/flows/levels/level_return_stack.hpp"
#include "presenter/flows/levels/level_solution.hpp"
#include "presenter/flows/levels/opening_dialogue.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/racer_trials.hpp"
#include "presenter/flows/levels/schematic_selection.hpp"

namespace korvella {

namespace {

// Kept across loads.
struct ProgramEditorTabs {
    std::vector<AsmRelativePath> open_tabs{};
    int64_t selected_tab = 0;
};

// Leaving a hint or solution page: its custom components go, and outside developer mode the clipboard.
void leave_level_solution(PresenterContext& presenter_ctx) {
    if (!dev_mode) presenter_ctx.clipboard = ClipboardCache{};
    // The ids come from the same folder listing that load_level_solution registered the components
    // from. This therefore has to run before the load, while the level of the hint page is still
    // the loaded one.
    for (const CustomLoadEntry& entry : get_customs_topo_sorted(get_hint_custom_path())) {
        custom_prototypes_del(entry.custom_id);
    }
}

// The inputs the player set start from 0 on the next level. An entry may be stale: its index is checked.
void clear_input_values(const ModelContext& model_ctx, const PresenterContext& presenter_ctx) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    for (const IoState& input : presenter_ctx.board.io_states.inputs) {
        if (input.index < 0 || input.index >= static_cast<int64_t>(components.size())) continue;
        const Component& component = components[static_cast<size_t>(input.index)];
        // Slots of kind com_none are passed over. For the others the replay value is addressed by
        // the position where the component's inputs start, which is read from the board being
        // left.
        if (component.kind != com_none) set_input_replay_reset(component.global_input_start, 0);
    }
}

// A return-stack jump keeps whatever the player was in (a foundry visited from the sandbox stays outside).
void update_is_campaign(const std::string& level_id) {
    if (is_level_return_stack_available()) return;
    is_campaign = !is_level(bl_sandbox, level_id) && !is_level(bl_preview_architecture, level_id) &&
                  !is_level(bl_preview_foundry, level_id);
}

// The level's test program memory takes its program file; test 0 is chosen either way.
void prepare_test_program(ModelContext& model_ctx) {
    const std::string& label = get_loaded_level().test_assembly_component;
    if (!label.empty()) {
        for (Component& component : model_ctx.schematic.components) {
            // All three conditions must hold: the component is immutable, is initialised by an
            // assembler program and carries the label the level names. Only the first match gets
            // the program path.
            if (!component.is_immutable || get_init_data(component) != ini_assembler || component.user_label != label) {
                continue;
            }
            component.custom_string = get_program_path(component);
            // The pointer difference is the component's index in the vector, which the journal
            // needs. It works only because the loop variable is a reference to the element, not a
            // copy.
            note_component(model_ctx.schematic.journal, &component - model_ctx.schematic.components.data());
            break;
        }
    }
    set_sim_test(model_ctx, 0, false);
}

void frame_level(const ModelContext& model_ctx) {
    // A level_size of 100 gives bounds from -100 to 100 on both axes: a square 200 wide around the
    // origin, where the camera is then centred.
    const auto side = static_cast<float>(model_ctx.schematic.level_size);
    ViewModel& camera = ubo_view_model();
    set_bounding_area(camera, {-side, -side}, {side, side});
    center_focus(camera, {0.0f, 0.0f});
}

void select_schematic(ModelContext& model_ctx, const SanitizedFolder& schematic) {
    if (schematic.value.empty()) return;
    // Cleared first, so the selection is made even when it names the schematic already chosen.
    level_progress[loaded_level].selected_schematic.clear();
    if (!set_selected_schematic(model_ctx, schematic)) log("Failed to load schematic " + schematic.value);
}

RacerTrial first_racer_question(const PresenterContext& presenter_ctx, const std::string& level_id) {
    // Zeros and an empty value stand in for an earlier question, as there is none yet. Only the
    // five fields below are taken from the result; the rest of the trial keeps its defaults.
    const RacerTrialInfo info = get_racer_trial_info(0, 0, {}, level_id, presenter_ctx.now, presenter_ctx.random_int);
    RacerTrial trial{};
    trial.next_stage = info.next_stage;
    trial.next_step = info.next_step;
    trial.value = info.value;
    trial.deadline = info.deadline;
    trial.show_answer_value = info.show_answer_value;
    return trial;
}

// Nothing of the previous board's view survives but the program editor's tabs.
void replace_level_view_state(PresenterContext& presenter_ctx, BottomPanelLevel panel) {
    const IdeState& editor = presenter_ctx.board.popups.ide.data;
    // The tabs are copied out first, because editor refers into the board that the next line
    // overwrites.
    ProgramEditorTabs tabs{editor.open_tabs, editor.selected_tab};
    presenter_ctx.board = BoardContext{};
    presenter_ctx.board.bottom_panel_level = std::move(panel);
    presenter_ctx.board.popups.ide.data.open_tabs = std::move(tabs.open_tabs);
    presenter_ctx.board.popups.ide.data.selected_tab = tabs.selected_tab;
}

void start_logic_gate_racer(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    new_logic_gate_racer(presenter_ctx.board.racer, presenter_ctx.random_int);
    // The test id is read from the racer state, so the racer has to be set up before this call.
    set_sim_test(model_ctx, static_cast<uint64_t>(get_test_id(presenter_ctx.board.racer)), false);
}

void greet_player(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id) {
    // A completed level gets neither the dialogue nor the entry statistic, so playing it again is
    // not reported.
    if (is_complete(level_id)) return;
    open_opening_dialogue(model_ctx, presenter_ctx, level_id);
    if (!is_in_level_list(level_id, NO_STAT_LEVELS)) send_stat_to_server(stat_level_enter, level_id);
}

}  // namespace

bool load_level_frontend(ModelContext& model_ctx, PresenterContext& presenter_ctx, const std::string& level_id,
                         const SanitizedFolder& schematic, bool clear_return_stack) {
    if (!campaign.levels.contains(level_id)) return false;
    if (is_in_level_solution(presenter_ctx)) leave_level_solution(presenter_ctx);
    // Has to come before load_level: the input entries hold indexes into the components of the
    // board being left, and would point at unrelated components afterwards.
    clear_input_values(model_ctx, presenter_ctx);
    // Has to come before update_is_campaign, which leaves the flag alone while the stack holds an
    // entry. Loading the sandbox with one entry left and clear_return_stack set empties the stack
    // first, so is_campaign becomes false; without the clearing it would keep its old value.
    if (clear_return_stack) clear_level_return_stack();
    update_is_campaign(level_id);
    // For any level but the racer this also drops a true left behind by a hint page.
    model_ctx.no_save = is_level(bl_logic_gate_racer, level_id);
    load_level(model_ctx, level_id);
    prepare_test_program(model_ctx);
    frame_level(model_ctx);
    // The selection is stored under loaded_level, so it can only follow the model's load.
    select_schematic(model_ctx, schematic);
    // The model's load clears no_save unless the file is of a newer version; the racer's board is never saved.
    if (is_level(bl_logic_gate_racer, level_id)) model_ctx.no_save = true;
    reset_editor_marks(model_ctx);
    change_scene(presenter_ctx, game_scene_of(level_id));
    // This replaces the whole board context, including the racer state inside it, so the racer is
    // started only afterwards. The new panel is computed before the old board goes, as it is an
    // argument of the call.
    replace_level_view_state(presenter_ctx, bottom_panel_of(presenter_ctx, level_id));
    hide_clipboard(presenter_ctx.clipboard);
    if (is_level(bl_logic_gate_racer, level_id)) start_logic_gate_racer(model_ctx, presenter_ctx);
    greet_player(model_ctx, presenter_ctx, level_id);
    build_loaded_circuit(model_ctx, presenter_ctx);
    // Running needs the finished circuit, so this follows the build. Only the level map is started
    // here.
    if (is_level(bl_main, loaded_level)) sim_do(model_ctx, SimCommand::run, LEVEL_MAP_RUN_CYCLE);
    return true;
}

bool load_level_frontend(ModelContext& model_ctx, PresenterContext& presenter_ctx, LevelName level,
                         const SanitizedFolder& schematic, bool clear_return_stack) {
    return load_level_frontend(model_ctx, presenter_ctx, to_text(level), schematic, clear_return_stack);
}

BottomPanelLevel bottom_panel_of(const PresenterContext& presenter_ctx, const std::string& level_id) {
    if (is_in_level_list(level_id, RACER_LEVELS)) {
        // Members that are not named keep their defaults, so only a racer panel carries a
        // question.
        return {.kind = BottomPanelLevelKind::RacerQuestion,
                .racer_question = first_racer_question(presenter_ctx, level_id)};
    }
    if (is_level(bl_introduction, level_id)) return {.kind = BottomPanelLevelKind::CrudeAwakeningGuidance};
    if (is_level(bl_nand_gate, level_id)) return {.kind = BottomPanelLevelKind::NandGateGuidance};
    if (is_level(bl_dependency, level_id)) return {.kind = BottomPanelLevelKind::CircularDependencyGuidance};
    if (is_level(bl_foundry, level_id)) return {.kind = BottomPanelLevelKind::FoundryPreview};
    return {.kind = BottomPanelLevelKind::UserDefinedLevelUi};
}

std::string get_starting_level() {
    // The checks go from the latest milestone back. With bl_nand_gate complete but bl_not_gate
    // not, this test fails, the next holds and bl_not_gate opens. The stored level is not even
    // read until bl_not_gate is complete.
    if (is_complete(to_text(bl_not_gate))) {
        const std::string stored = get_progress_string(setting_current_level);
        return campaign.levels.contains(stored) ? stored : to_text(bl_main);
    }
    if (is_complete(to_text(bl_nand_gate))) return to_text(bl_not_gate);
    if (is_complete(to_text(bl_introduction))) return to_text(bl_nand_gate);
    return to_text(bl_introduction);
}

void reset_editor_marks(ModelContext& model_ctx) {
    // Takes the undo ids the editors have at this moment as the new baseline. It belongs after
    // each replacement of the circuit, which is why both load_level_frontend and
    // load_level_solution call it once theirs is loaded.
    model_ctx.isa_editor_undo_id = widget::igIsaEditorGetAddUndoId();
    model_ctx.isa_editor_undo_index = -1;
    model_ctx.code_editor_undo_id = widget::igCodeEditorGetAddUndoId();
    model_ctx.code_editor_undo_index = -1;
}

}  // namespace korvella
