/*
 * Records a place as plain values and, on return, goes through the ordinary level load before
 * putting selection, inputs and cycle back on top. That load also looks at the stack to decide
 * whether is_campaign may change, so it matters that the entry is popped first: after a single
 * jump from the sandbox to the foundry, the way back loads the sandbox with an empty stack.
 */
#include "presenter/flows/levels/level_return_stack.hpp"

#include "model/core/errors.hpp"
#include "model/core/model_state.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/schematic_selection.hpp"

namespace korvella {

namespace {

LevelReturnEntry pop_level_return_stack() {
    if (level_return_stack.empty()) throw IndexError("the level return stack is empty");
    // Moved into a local first, since pop_back destroys the element.
    LevelReturnEntry entry = std::move(level_return_stack.back());
    level_return_stack.pop_back();
    return entry;
}

void select_returned_component(ModelContext& model_ctx, PresenterContext& presenter_ctx,
                               const LevelReturnEntry& entry) {
    if (!select_component(model_ctx, entry.component_index, entry.component_id)) return;
    // Reached only once select_component has succeeded, so a component that is gone does not run
    // into the IndexError of component_panel.
    presenter_ctx.board.selected_component_panel = component_panel(model_ctx, entry.component_index);
}

// At full speed, the player's clock saved and put back once the simulation has caught up.
void rerun_to_cycle(ModelContext& model_ctx, const PresenterContext& presenter_ctx, int64_t cycle) {
    // The recorded -1 of a simulation that had not run stops here; 0 to 999 are run again, 1000 is
    // not.
    if (cycle < 0 || cycle >= RETURN_RERUN_CYCLE_LIMIT) return;
    run_until_cycle(model_ctx, presenter_ctx, cycle);
}

}  // namespace

void append_level_return_stack(int64_t component_index, PermanentId component_id) {
    // Level, schematic and cycle are read from the current state, so the push has to happen before
    // the jump loads another level.
    level_return_stack.push_back({loaded_level, get_current_schematic_name(),
                                  get_loaded_level().kind == LevelKind::architecture, sim_get_cycle(), component_index,
                                  component_id});
}

bool load_level_frontend_return_stack(ModelContext& model_ctx, PresenterContext& presenter_ctx) {
    model_ctx.no_save = false;
    const LevelReturnEntry entry = pop_level_return_stack();
    // The false keeps the remaining entries: after two nested jumps, the first return must leave
    // one place for the second.
    const bool loaded = load_level_frontend(model_ctx, presenter_ctx, entry.level, entry.schematic, false);
    select_returned_component(model_ctx, presenter_ctx, entry);
    // Comes before the rerun, so that the repeated cycles run with the restored inputs.
    if (entry.is_architecture) restore_custom_foundry_inputs(model_ctx, presenter_ctx);
    rerun_to_cycle(model_ctx, presenter_ctx, entry.cycle);
    return loaded;
}

void clear_level_return_stack() { level_return_stack.clear(); }

bool is_level_return_stack_available() { return !level_return_stack.empty(); }

ComponentPanel component_panel(const ModelContext& model_ctx, int64_t index) {
    const std::vector<Component>& components = model_ctx.schematic.components;
    if (index < 0 || index >= static_cast<int64_t>(components.size())) {
        throw IndexError("component " + std::to_string(index) + " not on the board");
    }
    const Component& component = components[static_cast<size_t>(index)];
    return {index, component.kind, component.permanent_id};
}

}  // namespace korvella
