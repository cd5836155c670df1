#include "presenter/flows/board/errors/static_errors.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "model/board/custom_prototype_list.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/level_types.hpp"
#include "model/core/prototype_list.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"

namespace korvella {

namespace {

using Check = std::optional<ModelMessage> (*)(const ModelContext&, const PresenterContext&);

ModelMessage text_only(const TranslatableText& text) { return {translate(text), {}}; }

ModelMessage pointing_at(const TranslatableText& text, int64_t component_id) {
    return {translate(text), {component_id}};
}

std::optional<ModelMessage> broken_build(const ModelContext& model_ctx, const PresenterContext&) {
    if (model_ctx.build_error_text.empty()) return std::nullopt;
    log(model_ctx.build_error_text);
    return text_only(TEXT_LEVEL_CODE_BROKEN);
}

std::optional<ModelMessage> pins_share_a_square(const ModelContext& model_ctx, const PresenterContext&) {
    if (!model_ctx.custom_prototype_invalid) return std::nullopt;
    return text_only(TEXT_PINS_SHARE_A_SQUARE);
}

std::optional<ModelMessage> probes_share_a_square(const ModelContext& model_ctx, const PresenterContext&) {
    if (!model_ctx.probe_overlap) return std::nullopt;
    return text_only(TEXT_PROBES_SHARE_A_SQUARE);
}

// A gate's level is complete when its first setting says so (a gate without settings: not complete), and
// open when its input carries a value (a gate not yet ordered: not open).
bool is_gate_complete(const Component& gate) { return get_setting(0, gate) != 0; }
bool is_gate_open(const Component& gate) { return !gate.inputs.empty() && get_input(gate, 0).value != 0; }

bool is_gate_optional(const Component& gate) {
    auto level = campaign.levels.find(gate.user_label);
    return level != campaign.levels.end() && level->second.is_optional;
}

// On the campaign map: a completed level whose prerequisites no longer hold sends the player to the first
// open level, not optional, that is not done yet.
std::optional<ModelMessage> map_out_of_order(const ModelContext& model_ctx, const PresenterContext&) {
    if (!is_level(bl_main, loaded_level)) return std::nullopt;
    const std::vector<Component>& components = model_ctx.schematic.components;
    const bool stale = std::ranges::any_of(components, [](const Component& component) {
        return is_level_gate(component.kind) && is_gate_complete(component) && !is_gate_open(component);
    });
    if (!stale) return std::nullopt;
    auto next = std::ranges::find_if(components, [](const Component& component) {
        return is_level_gate(component.kind) && !is_gate_optional(component) && !is_gate_complete(component) &&
               is_gate_open(component);
    });
    if (next == components.end()) return std::nullopt;
    return pointing_at(TEXT_MAP_OUT_OF_ORDER, next - components.begin());
}

std::optional<ModelMessage> critical_path_in_custom(const ModelContext& model_ctx,
                                                    const PresenterContext& presenter_ctx) {
    if (!presenter_ctx.board.show_delay || model_ctx.critical_path_custom == 0) return std::nullopt;
    return pointing_at(TEXT_CRITICAL_PATH_IN_CUSTOM, model_ctx.critical_path_custom);
}

// The level about circular dependencies asks for one, so there it is no error.
std::optional<ModelMessage> ordering_error(const ModelContext& model_ctx, const PresenterContext&) {
    switch (model_ctx.compile_error) {
    case no_error: return std::nullopt;
    case circular_dependency:
        if (is_level(bl_dependency, loaded_level)) return std::nullopt;
        return text_only(is_complete(to_text(bl_dependency)) ? TEXT_CIRCULAR_DEPENDENCY_SEE_MANUAL
                                                             : TEXT_CIRCULAR_DEPENDENCY);
    case wire_mix: return text_only(TEXT_WIRE_MIX);
    }
    internal_fault("unknown compile error");
}

// In the foundry, the custom component being designed must have a body and pins apart.
std::optional<ModelMessage> unusable_custom_component(const ModelContext& model_ctx, const PresenterContext&) {
    if (!is_level(bl_foundry, loaded_level)) return std::nullopt;
    // In the foundry, the schematic's own custom id is the id of the custom component being designed.
    const std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, get_schematic_custom_id(model_ctx));
    if (prototype->custom_flags[CUSTOM_FLAG_NO_BODY]) return text_only(TEXT_CUSTOM_WITHOUT_AREA);
    if (prototype->custom_flags[CUSTOM_FLAG_DESIGN_ON_PIN]) return text_only(TEXT_CUSTOM_PINS_OVERLAP);
    return std::nullopt;
}

bool holds_kind(const std::vector<Component>& components, ComponentKind kind) {
    return std::ranges::find(components, kind, &Component::kind) != components.end();
}

// Architecture levels are solved through a switched input and a switched output.
std::optional<ModelMessage> missing_switched_io(const ModelContext& model_ctx, const PresenterContext&) {
    if (is_level(bl_sandbox, loaded_level) || get_loaded_level().kind != LevelKind::architecture) return std::nullopt;
    const std::vector<Component>& components = model_ctx.schematic.components;
    if (!holds_kind(components, com_level_input_switched)) return text_only(TEXT_NEEDS_SWITCHED_INPUT);
    if (!holds_kind(components, com_level_output_switched)) return text_only(TEXT_NEEDS_SWITCHED_OUTPUT);
    return std::nullopt;
}

std::set<int64_t> ghosts_of(const std::vector<Component>& components) {
    std::set<int64_t> ghosts;
    for (size_t i = 0; i < components.size(); ++i) {
        if (is_ghost(components[i])) ghosts.insert(static_cast<int64_t>(i));
    }
    return ghosts;
}

// The ghosts brought up to the board: the components the journal named since the last read looked at again; the
// whole board when the journal began anew or named nothing.
void update_board_ghosts(BoardGhosts& tally, const Schematic& schematic) {
    const std::vector<Component>& components = schematic.components;
    const std::optional<std::vector<int64_t>> named = read_journal(schematic.journal, tally.journal);
    const size_t before = tally.components;
    tally.components = components.size();
    if (!named || named->empty()) {
        tally.ghosts = ghosts_of(components);
        return;
    }
    for (size_t i : journal_slots(*named, before, components.size())) {
        tally.ghosts.erase(static_cast<int64_t>(i));
        if (i < components.size() && is_ghost(components[i])) tally.ghosts.insert(static_cast<int64_t>(i));
    }
#ifndef NDEBUG
    // Builds with assertions look at every component as well, so that a write the journal missed fails there.
    if (tally.ghosts != ghosts_of(components)) internal_fault("a board write was left out of the board's journal");
#endif
}

// The first ghost on the board, from the ghosts kept beside it.
std::optional<ModelMessage> first_ghost(const ModelContext& model_ctx, const PresenterContext& presenter_ctx) {
    const std::set<int64_t>& ghosts = presenter_ctx.board.ghosts.ghosts;
    if (ghosts.empty()) return std::nullopt;
    const int64_t id = *ghosts.begin();
    const Component* ghost = &model_ctx.schematic.components[static_cast<size_t>(id)];
    if (ghost->is_overlap_ghost) return pointing_at(TEXT_INVALID_POSITION, id);
    if (ghost->kind != com_custom) return pointing_at(TEXT_NOT_UNLOCKED, id);
    const std::string name = translate(get_builtin_prototype(ghost->out_of_budget_ghost_kind).name);
    return ModelMessage{translate(TEXT_CUSTOM_USES_LOCKED, {{"name", name}}), {id}};
}

const Check STATIC_CHECKS[] = {
    broken_build,   pins_share_a_square,       probes_share_a_square, map_out_of_order, critical_path_in_custom,
    ordering_error, unusable_custom_component, missing_switched_io,   first_ghost,
};

}  // namespace

void reload_static_errors(const ModelContext& model_ctx, PresenterContext& presenter_ctx, ModelMessage& message) {
    update_board_ghosts(presenter_ctx.board.ghosts, model_ctx.schematic);
    message = ModelMessage{};
    for (Check check : STATIC_CHECKS) {
        if (std::optional<ModelMessage> found = check(model_ctx, presenter_ctx)) {
            message = std::move(*found);
            return;
        }
    }
}

void reload_interactables(InteractableIndex& index, const ModelContext& model_ctx,
                          const std::vector<size_t>* candidates) {
    update_interactables(index, model_ctx.schematic.components, candidates);
}

}  // namespace korvella
