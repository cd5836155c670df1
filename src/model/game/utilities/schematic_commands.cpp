/*
 * Changes to a saved schematic's header follow one path: read the whole state, alter one value,
 * write the state back, and bring the copies held in memory into line. The Verilog export orders
 * the board afresh into a result of its own and lends that result the buffers of the latest build.
 * Solution copies go target by target through one local helper, which filters targets and gathers
 * errors and clashes, while a small recorder for each sort of target adds what was saved to the
 * answer. The loaded level and its save path come from globals.
 */
#include "model/game/utilities/schematic_commands.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "model/board/board_files.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/memory_manager.hpp"
#include "model/board/schematics.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"
#include "model/exports/verilog/verilog.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "model/simulation/ordering/preorder.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/save.hpp"

namespace korvella {

namespace {

constexpr const char* FOUNDRY_TARGET = FOUNDRY_PLACE;
constexpr const char* ARCHITECTURE_TARGET = "architecture";

// A schematic that is not there is not made by a change of its header.
std::optional<SchematicState> read_schematic(const std::string& path) {
    if (!is_file_at(path)) return std::nullopt;
    // A damaged file ends like a missing one, with an empty result, so the callers need a single
    // test before they write.
    auto [broken, state] = get_schematic_safe(path, false);
    if (broken) return std::nullopt;
    return state;
}

// Every header value as read, so only what the caller changed differs.
void rewrite_schematic(const std::string& path, const SchematicState& s) {
    replace_file_bytes(path, state_to_binary(s));
}

// Only a registered custom component has a menu place; storing into an empty entry would make one up.
void set_prototype_menu_flag(int64_t custom_id, bool visible) {
    if (custom_id == 0 || !in_custom_prototypes(custom_id)) return;
    // The prototype is taken out, changed and stored back whole, so its other flags keep their
    // values.
    Prototype prototype = get_custom_prototype(custom_id);
    prototype.custom_flags[CUSTOM_FLAG_IN_MENU] = visible;
    custom_prototypes_set(custom_id, prototype);
}

// The foundry copy becomes a custom component at once; one that does not load is still reported.
void record_foundry_saves(const SaveAsResult& result, PotentialSave& answer) {
    for (const auto& [folder, name] : result.saved) {
        // With a clash, whatever was saved is reported with custom id 0 and no prototype is loaded
        // from it.
        if (result.conflict) {
            answer.saved.push_back({name, FOUNDRY_TARGET, 0});
            continue;
        }
        const CustomLoadResult loaded = update_custom_prototype(folder, name);
        if (!loaded.ok) log("Failed to load custom prototype " + name);
        answer.saved.push_back({name, FOUNDRY_TARGET, loaded.custom_id});
    }
}

void record_architecture_saves(const SaveAsResult& result, PotentialSave& answer) {
    // The 0 stands in the custom id's place: a copy to an architecture registers no custom
    // component here, unlike one to the foundry.
    for (const auto& [folder, name] : result.saved) answer.saved.push_back({name, ARCHITECTURE_TARGET, 0});
}

// A level's copy is shown under its name alone.
void record_level_saves(const SaveAsResult& result, PotentialSave& answer) {
    for (const auto& [folder, name] : result.saved) answer.saved.push_back({name, name, 0});
}

// The short ordering run creates no buffers: each memory takes the one the latest build gave it, as long as
// that still fits the component. A memory edited or placed since keeps the placeholder, which the export
// refuses rather than write contents the board no longer holds.
void give_memories_their_buffers(std::vector<Component>& components,
                                 const std::map<PermanentId, Buffer>& memory_buffers) {
    for (Component& component : components) {
        if (!MEMORY_COMPONENTS.contains(component.kind)) continue;
        auto found = memory_buffers.find(component.permanent_id);
        // The test against the end of the map has to come first, since the fit test reads the
        // found entry. A memory the latest build did not know therefore gets the placeholder, just
        // like one whose size no longer fits.
        const bool fits = found != memory_buffers.end() && buffer_matches(found->second, component);
        component.buffer = fits ? found->second : DEFAULT_BUFFER;
    }
}

}  // namespace

std::string schematic_file_path(const std::string& name) {
    return to_absolute_path(as_sanitized_folder_name(global_save_level_path, true) /
                            as_sanitized_folder_name(name, false) / default_path<CircuitPath>());
}

void set_menu_visible(ModelContext& model_ctx, const std::string& name, bool visible) {
    const std::string path = schematic_file_path(name);
    std::optional<SchematicState> state = read_schematic(path);
    if (!state) return;
    // The flag lives in three places: the registered prototype, the board when it carries the same
    // custom id, and the file. All are set here, or the menu and the saved schematic would
    // disagree.
    set_prototype_menu_flag(state->custom_id, visible);
    if (state->custom_id == model_ctx.custom_id) model_ctx.menu_visible = visible;
    state->menu_visible = visible;
    rewrite_schematic(path, *state);
}

void set_description(ModelContext& model_ctx, const std::string& name, const std::string& description) {
    const std::string path = schematic_file_path(name);
    std::optional<SchematicState> state = read_schematic(path);
    if (!state) return;
    state->description = description;
    rewrite_schematic(path, *state);
    // The board's own description follows only if the schematic just written is the one selected
    // for the loaded level. The lookup uses find, so a level without progress does not gain an
    // entry by being asked about.
    auto progress = level_progress.find(loaded_level);
    if (progress != level_progress.end() && progress->second.selected_schematic == name) {
        model_ctx.description = description;
    }
}

std::string export_verilog(ModelContext& model_ctx, const verilog::verilog_export_settings& settings) {
    PreorderResult ordered{};
    // Ordering comes first because the buffers are then set on the ordered components, which are
    // also what the export reads. The solve order passed on belongs to this same run, so
    // components and order match even if the board was edited since the last build.
    preorder(model_ctx.schematic.components, wires(model_ctx.schematic), ordered);
    give_memories_their_buffers(ordered.components, model_ctx.memory_buffers);
    return verilog::export_verilog(ordered.components, ordered.solve_order, settings);
}

PotentialSave handle_potential_save(ModelContext& model_ctx, int64_t conflict_mode,
                                    const std::optional<std::vector<std::string>>& only_targets) {
    const Level& level = get_loaded_level();
    // Taken once before the first copy, so every target is saved with the same view of the
    // circuit's compile error, sync state and custom id.
    const LoadedCircuitState state{model_ctx.compile_error == circular_dependency, model_ctx.sync_state,
                                   model_ctx.custom_id};
    const CircuitSaveServices services = make_circuit_save_services(model_ctx);
    PotentialSave answer{};
    auto save_as = [&](const std::string& target, std::string_view name) -> std::optional<SaveAsResult> {
        // An absent list lets every target through, while an empty list lets none through. With a
        // list of just "architecture", the foundry and all level copies return nothing here and
        // leave no trace in the answer.
        if (only_targets && std::ranges::find(*only_targets, target) == only_targets->end()) return std::nullopt;
        SaveAsResult result = backend_save_as(model_ctx.schematic, state, target, name, conflict_mode, services);
        // An error is noted and the remaining targets still get their turn, so one answer can hold
        // both saved copies and errors.
        if (!result.error.empty()) answer.errors.push_back(result.error);
        if (result.conflict) {
            answer.conflict = true;
            // These are the same strings the filter above compares, so a caller can hand them back
            // as only_targets with another conflict mode.
            answer.conflicted_targets.push_back(target);
        }
        return result;
    };
    if (!level.copy_solution_to_foundry.empty()) {
        if (auto result = save_as(FOUNDRY_TARGET, level.copy_solution_to_foundry)) {
            record_foundry_saves(*result, answer);
        }
    }
    if (!level.copy_solution_to_architecture.empty()) {
        if (auto result = save_as(ARCHITECTURE_TARGET, level.copy_solution_to_architecture)) {
            record_architecture_saves(*result, answer);
        }
    }
    for (const std::string& level_id : level.copy_solution_to_level) {
        // Here the level id is the target and the schematic name is fixed, whereas the foundry and
        // architecture copies take their names from the level's settings.
        if (auto result = save_as(level_id, DEFAULT_SCHEMATIC)) record_level_saves(*result, answer);
    }
    return answer;
}

}  // namespace korvella
