/*
 * Makes saved schematics on disk and, in the foundry, registers them as custom components. A clone
 * is first copied as a whole folder; then its circuit file is read, given its own identity,
 * cleared of upload records and written back. Registration comes last because it works from the
 * folder on disk and has to find the new id there.
 */
#include "presenter/flows/schematics/schematic_creation.hpp"

#include <limits>
#include <map>
#include <string>
#include <unordered_set>

#include "model/board/board_files.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/schematics.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/schematic_folders.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/unicode_text.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/schematics/schematic_paths.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

// In the foundry every saved schematic is a custom component, listed under its path.
void register_custom_component(PresenterContext& presenter_ctx, const SanitizedFolder& path) {
    const std::string folder = to_absolute_path(get_schematic_save_root() / path) + "/";
    const CustomLoadResult loaded = update_custom_prototype(folder, path.value);
    // A prototype that does not load is only logged: the schematic stays on disk, and no preview
    // is queued for it.
    if (loaded.ok) {
        presenter_ctx.dirty_snapshots.push_back(loaded.custom_id);
        return;
    }
    log("Failed to load custom prototype " + path.value);
}

// The names in the folder are read once and compared in lower case: with "Adder" and "adder 1"
// there, a copy of "Adder" becomes "Adder 2". The suffix goes onto the whole path, so the copy
// lands beside its source.
SanitizedFolder free_copy_name(const SanitizedFolder& root, const SanitizedFolder& path) {
    const std::unordered_set<std::string> taken = lower_case_entry_names(to_absolute_path(root / parent(path)));
    for (int64_t n = 1;; ++n) {
        const std::string suffix = " " + std::to_string(n);
        if (!taken.contains(to_lower_case(file_name(path) + suffix))) return SanitizedFolder{path.value + suffix};
    }
}

// Drawn until no prototype has it: a taken id would replace another component.
int64_t free_custom_id(const PresenterContext& presenter_ctx) {
    // An id of 0 means that none has been drawn yet, so the loop runs at least once and the draw
    // starts at 1.
    int64_t id = 0;
    while (id == 0 || in_custom_prototypes(id)) id = presenter_ctx.random_int(1, std::numeric_limits<int64_t>::max());
    return id;
}

// The copy as a component of its own: its id, its parts' ids and the source's preview under the new id.
void make_independent(SchematicState& state, const PresenterContext& presenter_ctx) {
    const int64_t id = free_custom_id(presenter_ctx);
    // The preview is copied while state.custom_id still names the source; after the assignment
    // below, both paths would be the same.
    clone_texture(get_captured_path(state.custom_id), get_captured_path(id));
    renumber_permanent_ids(state.schematic.components);
    state.custom_id = id;
}

// Upload records belong to the source.
void forget_upload(SchematicState& state) {
    state.hub_id = 0;
    state.sync_state = ss_never_uploaded;
    state.reserved_bytes.clear();
    state.hub_description.clear();
}

}  // namespace

bool create_new_schematic(PresenterContext& presenter_ctx, const SanitizedFolder& path) {
    NewSchematic created{};
    try {
        const std::string base = as_sanitized_folder_name(global_save_base_path, true).value;
        created = create_schematic(base, get_loaded_level(), path.value, false);
    } catch (const ModelError& error) {
        log("Failed to create the schematic " + path.value + ": " + error.what());
        return false;
    }
    // A refusal can also come back without an exception, as an empty name; nothing is registered
    // then.
    if (created.name.empty()) return false;
    if (is_foundry_loaded()) register_custom_component(presenter_ctx, SanitizedFolder{created.name});
    return true;
}

SanitizedFolder clone_schematic(PresenterContext& presenter_ctx, const SanitizedFolder& path) {
    const SanitizedFolder root = get_schematic_save_root();
    const std::string source = to_absolute_path(root / path);
    // An empty path would stand for the root of all the level's schematics, so it is refused
    // before anything is copied.
    if (path.value.empty() || !is_schematic_folder(source)) return {};
    const SanitizedFolder copy = free_copy_name(root, path);
    const std::string target = to_absolute_path(root / copy);
    if (!copy_folder(source, target)) return {};
    const std::string file = target + "/" + SCHEMATIC_FILE;
    auto [failed, state] = get_schematic_safe(file, false);
    // A damaged circuit has no usable state to renumber or write, so the function ends here with
    // the folder copied but not registered.
    if (failed) return copy;
    if (is_foundry_loaded()) {
        make_independent(state, presenter_ctx);
    } else {
        state.custom_id = 0;  // the copy draws its own id when it is next read
    }
    forget_upload(state);
    try {
        replace_file_bytes(file, state_to_binary(state));
    } catch (const ModelError& error) {
        // A copy left with the source's file would share its id.
        log("Failed to write " + file + ": " + error.what());
        // The half-made copy is removed as a whole. If that fails too, the folder stays behind and
        // the log names it, but the caller still gets the empty path.
        if (std::error_code removal = schematic_folder_ops.remove_tree(target)) {
            log("Failed to delete " + target + ": " + removal.message());
        }
        return {};
    }
    if (is_foundry_loaded()) register_custom_component(presenter_ctx, copy);
    return copy;
}

// Two passes are needed because a link may point to a component later in the list: the map has to
// be complete before any link is followed. If 5 and 6 become 90 and 91, a link to 5 turns into 90,
// while a link to 7, which is not in the list, stays 7.
void renumber_permanent_ids(std::vector<Component>& components) {
    std::map<PermanentId, PermanentId> renumbered{};
    for (Component& component : components) {
        // Entries of kind com_none keep their id and get no map entry, so a link to such an id is
        // left as it is.
        if (component.kind == com_none) continue;
        const PermanentId fresh = new_permanent_id();
        // NO_ID stays out of the map; otherwise links that hold NO_ID would all be redirected to
        // one component.
        if (component.permanent_id != NO_ID) renumbered[component.permanent_id] = fresh;
        component.permanent_id = fresh;
    }
    auto follow = [&renumbered](PermanentId& id) {
        auto found = renumbered.find(id);
        if (found != renumbered.end()) id = found->second;
    };
    for (Component& component : components) {
        for (LinkedComponent& link : component.linked_components) follow(link.permanent_id);
        for (LinkedIndex& link : component.linked_indexes) follow(link.custom_permanent_id);
    }
}

}  // namespace korvella
