/*
 * Parsed bytes are replayed onto an empty board, wires before components, while a working copy of
 * the budget decides which components become ghosts or are left out; the header values then land
 * in the ModelContext. The way back joins a circuit with its header values and the design found
 * under its custom id. That result is encoded at once, written to disk, or copied into a snapshot
 * for later encoding. Both encoding routes list the same values, so a value added to one must be
 * added to the other. Reads for inspection pass through is_usable_read, which may move the file
 * away.
 */
#include "model/board/schematics.hpp"

#include <filesystem>
#include <memory>

#include "model/board/board_copies.hpp"
#include "model/board/board_files.hpp"
#include "model/board/custom_prototype.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/board/placing.hpp"
#include "model/board/scores.hpp"
#include "model/board/wire_editing.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/prototype_list.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

namespace {

// For these kinds load_schematic_raw puts WIDE_LEVEL_SIZE in place of the caller's size; other
// kinds keep the size they were given.
bool is_wide_level(LevelKind kind) {
    return kind == LevelKind::architecture || kind == LevelKind::preview_architecture ||
           kind == LevelKind::preview_foundry;
}

// Every field zero, false or empty.
SchematicState empty_schematic_state() {
    // Whatever initial values the type itself gives these three fields, the record handed out for
    // a broken read has them at zero and false.
    SchematicState state{};
    state.gate = 0;
    state.delay = 0;
    state.menu_visible = false;
    return state;
}

// Works in two passes so that a component which does not fit takes nothing. With 3 uses of a kind
// and 2 left, that kind is returned and the 2 stay for later components. An unregistered id, or a
// prototype with one of the two flags, gives nothing.
std::optional<ComponentKind> take_custom_from_budget(Budget& budget, const Component& component) {
    if (notin_custom_prototypes(component.custom_id)) return std::nullopt;
    std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, component.custom_id);
    if (prototype->custom_flags[CUSTOM_FLAG_NO_BODY] || prototype->custom_flags[CUSTOM_FLAG_DESIGN_ON_PIN]) {
        return std::nullopt;
    }
    // A kind that has no entry in the budget counts as used up. The first kind that falls short is
    // the one reported.
    for (const auto& [kind, count] : prototype->uses) {
        if (count == 0 || is_free_component_type(kind)) continue;
        std::optional<int64_t> left = budget_count(budget, kind);
        if (!left || (*left != UNLIMITED && *left < count)) return kind;
    }
    // Reached only after the first pass found no shortage. Kinds without an entry or with
    // UNLIMITED stay as they are; 5 left and 3 used leaves 2.
    for (const auto& [kind, count] : prototype->uses) {
        std::optional<int64_t> left = budget_count(budget, kind);
        if (left && *left != UNLIMITED) budget_set(budget, kind, *left - count);
    }
    return com_none;
}

// Tombstones are dropped here instead of being replayed as wires.
void place_loaded_wires(Schematic& schematic, const Schematic& parsed) {
    for (const Wire& wire : parsed.wires) {
        if (is_tombstone(wire)) continue;
        board_start_wire(schematic, wire.path, wire.color, wire.comment, INVALID_WIRE_ID, bits(1));
    }
}

// A component the board refuses (a retired kind, a custom id without prototype) is left out. A loaded board
// has no free slot before its end, so each component takes a new slot there at once (searching for the first
// free slot per component made loading a circuit of 100,000 components take half a minute).
void place_loaded_component(Schematic& schematic, const Component& c, ComponentKind over) {
    // The slot has to exist before board_add_component runs, because the request names it by
    // index. With only the reserved slot on the board, the first component gets 2 - 1 = index 1.
    schematic.components.emplace_back();
    NewComponent request = new_component_like(c);
    request.word_size = get_clamped_word_size(c.kind, c.word_size, false);
    request.out_of_budget_ghost_kind = over;
    request.component_id = int64_t(schematic.components.size()) - 1;
    if (board_add_component(schematic, request) < 0) schematic.components.pop_back();  // the slot was never taken
}

// Id 0 skips the prototype lookup and gives a default Design.
Design custom_design(int64_t custom_id) {
    if (custom_id == 0) return Design{};
    return to_file_design(share_prototype(com_custom, custom_id)->design);
}

}  // namespace

std::optional<ComponentKind> take_from_budget(Budget& budget, const Component& component) {
    // This test must come before the one for free kinds: com_custom has no row in the default
    // costs, so is_free_component_type would let it pass without charging its parts.
    if (component.kind == com_custom) return take_custom_from_budget(budget, component);
    ComponentKind kind = component.kind;
    if (is_free_component_type(kind)) return com_none;
    std::optional<int64_t> left = budget_count(budget, kind);
    // A missing entry is treated like a count of 0. With 1 left, the first component takes it and
    // gets com_none; the second gets its own kind back and becomes a ghost.
    if (!left || *left == 0) return kind;
    if (*left != UNLIMITED) budget_set(budget, kind, *left - 1);
    return com_none;
}

// Budget is spent in file order, so earlier components fit and later ones become ghosts. The
// caller's budget stays unchanged, since a copy is charged. Without a budget no component is
// marked.
Schematic load_schematic_raw(int16_t level_size, const Schematic& parsed, LevelKind level_kind,
                             const std::optional<Budget>& budget) {
    Schematic schematic{};
    schematic.components.emplace_back();
    schematic.level_size = level_size;
    std::optional<Budget> working = budget;
    place_loaded_wires(schematic, parsed);
    // The wires above were placed under the caller's level size; the components below are placed
    // under the widened one.
    if (is_wide_level(level_kind)) schematic.level_size = WIDE_LEVEL_SIZE;
    for (const Component& component : parsed.components) {
        if (component.kind == com_none) continue;
        ComponentKind over = com_none;
        if (working) {
            std::optional<ComponentKind> taken = take_from_budget(*working, component);
            // No value means the component gets no slot at all, unlike a ghost, which is placed
            // with the kind it lacks.
            if (!taken) continue;
            over = *taken;
        }
        place_loaded_component(schematic, component, over);
    }
    return schematic;
}

uint64_t load_schematic(ModelContext& ctx, int16_t level_size, const ByteString& bytes, LevelKind level_kind,
                        const std::optional<Budget>& budget, SchematicReadStatus& status) {
    // The status is handed on without being tested: whatever could be parsed goes onto the board,
    // and the caller decides what may be done with it.
    SchematicState parsed = parse_state(bytes, false, status);
    // The board holds its reserved slot 0 besides the file's components.
    if (ctx.board_read != nullptr)
        ctx.board_read(parsed.schematic.components.size() + 1, parsed.schematic.wires.size());
    // The new board is built in full before the assignment, so an exception while placing leaves
    // the context's old circuit and header values in place.
    ctx.schematic = load_schematic_raw(level_size, parsed.schematic, level_kind, budget);
    ctx.custom_id = parsed.custom_id;
    KV_CHECK(ctx.custom_id != 0, "a loaded circuit always has a custom id");
    ctx.menu_visible = parsed.menu_visible;
    ctx.description = parsed.description;
    ctx.hub_id = parsed.hub_id;
    ctx.uploaded_description = parsed.hub_description;
    ctx.sync_state = parsed.sync_state;
    return parsed.clock_speed;
}

// Drops the read status, so it suits callers that will not write the circuit back over its file.
uint64_t load_schematic(ModelContext& ctx, int16_t level_size, const ByteString& bytes, LevelKind level_kind,
                        const std::optional<Budget>& budget) {
    SchematicReadStatus status = srs_whole;
    return load_schematic(ctx, level_size, bytes, level_kind, budget, status);
}

std::pair<bool, SchematicState> get_schematic_safe(const std::string& path, bool header_only) {
    // Cleans the whole folder before the read, so even a call for just the header can delete files
    // there.
    remove_stale_temporary_files(std::filesystem::path(path).parent_path().string());
    ByteString bytes{};
    try {
        // Only a FileError becomes a broken result; other exceptions reach the caller.
        bytes = read_whole_file(path);
    } catch (const FileError& error) {
        log(std::string("Failed to read schematic: ") + error.what());
        return {true, empty_schematic_state()};
    }
    SchematicReadStatus status = srs_whole;
    SchematicState parsed = parse_state(bytes, header_only, status);
    if (!is_usable_read(status, path)) return {true, empty_schematic_state()};
    return {false, parsed};
}

bool is_usable_read(SchematicReadStatus status, const std::string& path) {
    switch (status) {
    case srs_whole:
    // An empty file counts as usable, so get_schematic_safe returns what parse_state made of it
    // and not the broken flag.
    case srs_empty: return true;
    case srs_newer_version: log("Failed to read " + path + ": written by a newer version"); return false;
    case srs_damaged: set_aside_damaged(path); return false;
    }
    internal_fault("unknown read status");
}

// The damage is logged whether or not the move worked; the new name is added only when there is
// one.
std::optional<std::string> set_aside_damaged(const std::string& path) {
    std::optional<std::string> aside = move_aside_as_broken(path);
    log("Failed to read " + path + ": the file is damaged" + (aside ? ", set aside as " + *aside : ""));
    return aside;
}

// The arguments must match what schematic_state_snapshot copies, or encoding a snapshot would give
// other bytes than this call.
ByteString schematic_state_to_binary(const ModelContext& ctx, int64_t custom_id, const Schematic& schematic,
                                     uint64_t cycle_speed) {
    return state_to_binary(custom_id, schematic, custom_design(custom_id), ctx.gate_score, ctx.delay_score,
                           ctx.menu_visible, cycle_speed, ctx.description, ctx.hub_id, ctx.uploaded_description,
                           ctx.sync_state, {});
}

namespace {

// The fields the file keeps, those marked "saved" on Component: the build's working values would only make the
// copy dearer.
void copy_saved_fields(Component& to, const Component& from) {
    // Snapshot elements are reused, so a saved field left out of this list would keep the value of
    // an earlier snapshot.
    to.kind = from.kind;
    to.position = from.position;
    to.rotation = from.rotation;
    to.permanent_id = from.permanent_id;
    to.settings = from.settings;
    to.ui_order = from.ui_order;
    to.user_label = from.user_label;
    to.custom_string = from.custom_string;
    to.word_size = from.word_size;
    to.linked_components = from.linked_components;
    to.buffer_info = from.buffer_info;
    to.custom_id = from.custom_id;
    to.custom_explicit_word_sizes = from.custom_explicit_word_sizes;
    to.selected_programs = from.selected_programs;
    to.is_immutable = from.is_immutable;
    to.cost_variant = from.cost_variant;
}

}  // namespace

// Assigned element by element, the components and wires reuse the lists and strings of the snapshot before.
void schematic_state_snapshot(SchematicState& snapshot, const ModelContext& ctx, int64_t custom_id,
                              const Schematic& schematic, uint64_t cycle_speed) {
    snapshot.custom_id = custom_id;
    std::vector<Component>& components = snapshot.schematic.components;  // the file holds nothing else of the board
    assign_board_list(components, schematic.components, copy_saved_fields);
    assign_board_list(snapshot.schematic.wires, schematic.wires);
    // Looked up now, on the calling thread, so that encoding the snapshot later needs no access to
    // the prototype list.
    snapshot.design = custom_design(custom_id);
    snapshot.gate = ctx.gate_score;
    snapshot.delay = ctx.delay_score;
    snapshot.menu_visible = ctx.menu_visible;
    snapshot.clock_speed = cycle_speed;
    snapshot.description = ctx.description;
    snapshot.hub_id = ctx.hub_id;
    snapshot.hub_description = ctx.uploaded_description;
    snapshot.sync_state = ctx.sync_state;
    // The direct encoding passes an empty list here; bytes left from an earlier use of the
    // snapshot would make the two differ.
    snapshot.reserved_bytes.clear();
}

// Needs no ModelContext: both scores are written as 0, the menu as visible and the description as
// empty. The bytes are complete before the file is touched, so a failure while encoding leaves the
// old file as it was.
void save_state(const std::string& path, const Schematic& schematic, int64_t custom_id, uint32_t hub_id,
                const std::string& hub_description, uint64_t cycle_speed, SyncState sync_state) {
    ByteString bytes = state_to_binary(custom_id, schematic, custom_design(custom_id), 0, 0, true, cycle_speed, "",
                                       hub_id, hub_description, sync_state, {});
    replace_file_bytes(path, bytes);
}

PackageSources board_package_sources() {
    PackageSources sources{};
    sources.get_custom_prototype = [](int64_t custom_id) -> PackagePrototype {
        // An id that is not registered gives an empty entry and skips the lookup.
        if (notin_custom_prototypes(custom_id)) return {};
        std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, custom_id);
        return {prototype->custom_text, prototype->schematic.components};
    };
    sources.get_schematic_safe = [](const std::string& path, bool header_only) {
        return get_schematic_safe(path, header_only);
    };
    return sources;
}

}  // namespace korvella
