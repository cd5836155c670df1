/*
 * Turns schematic file bytes into a SchematicState and back. Reading takes the version from byte
 * 0, lets parse walk that version's layout over the data, sorts the outcome into a status and
 * fills in the last defaults. Writing appends header, design, components and wires to one payload,
 * compresses it and puts the version byte in front. The file names none of its fields, so the
 * order of the add_ calls has to match the version 15 tables in file_layout.cpp.
 */
#include "model/files/save_monger/save_monger.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_set>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"
#include "model/files/save_monger/snappy_block.hpp"
#include "model/files/save_monger/versions/version_reader.hpp"

namespace korvella {

namespace {

// Ordered as the values 0 to 3 of SchematicReadStatus; a new status needs its name at the same
// position.
constexpr std::array<const char*, 4> READ_STATUS_NAMES = {"srs_whole", "srs_empty", "srs_damaged", "srs_newer_version"};

// Consulted on writing only, through is_stored_kind: adding a kind here drops its components from
// later saves.
constexpr std::array<ComponentKind, 17> RETIRED_KINDS = {
    com_deleted_1,  com_deleted_2,  com_deleted_3,  com_deleted_7,  com_deleted_8,  com_deleted_9,
    com_deleted_10, com_deleted_11, com_deleted_12, com_deleted_13, com_deleted_14, com_deleted_15,
    com_deleted_16, com_deleted_17, com_deleted_18, com_deleted_19, com_deleted_20,
};

SchematicReadStatus read_into(const ByteString& data, bool header_only, SchematicState& state) {
    if (data.empty()) return srs_empty;
    // Set before the range check, so a file that is too new still reports its own version in the
    // state.
    state.version = data[0];
    // file_layout accepts versions up to 15 only, so a first byte of 16 has to leave here.
    if (state.version > NEWEST_READABLE_VERSION) return srs_newer_version;
    try {
        parse(file_layout(state.version), data, header_only, state);
        return srs_whole;
    } catch (const InternalError&) {
        // An internal fault goes on to the caller instead of being reported as file damage.
        // Handlers are tried in order, so this one stays ahead of the ModelError handler.
        throw;
    } catch (const ModelError&) {
        // Every decoding error of the data is damage: what was read stays.
        return srs_damaged;
    }
}

// Runs after every read, whatever its status. A drawn id of 0 is drawn again, since 0 counts as
// unset here and makes the writer leave out the design.
void apply_final_defaults(SchematicState& state) {
    if (state.clock_speed == 0) state.clock_speed = DEFAULT_CLOCK_SPEED;
    while (state.custom_id == 0) state.custom_id = get_value(new_permanent_id());
}

bool is_stored_kind(ComponentKind kind) {
    return kind != com_none && std::find(RETIRED_KINDS.begin(), RETIRED_KINDS.end(), kind) == RETIRED_KINDS.end();
}

// A repeated permanent id is a stale copy; id 0 means "none" and repeats freely.
std::vector<const Component*> kept_components(const Schematic& schematic) {
    // The pointers lead into schematic.components and hold only while that vector is left
    // unchanged.
    std::vector<const Component*> kept{};
    kept.reserve(schematic.components.size());
    std::unordered_set<int64_t> seen{};
    seen.reserve(schematic.components.size());
    for (const Component& component : schematic.components) {
        // Tested before the id is recorded, so a component that is left out does not claim its id:
        // com_none with id 7 followed by a stored kind with id 7 keeps the second.
        if (!is_stored_kind(component.kind)) continue;
        int64_t permanent_id = get_value(component.permanent_id);
        // insert reports false for an id already seen, so the first holder wins: ids 5, 0, 5, 0
        // keep the first 5 and both zeros.
        if (permanent_id != 0 && !seen.insert(permanent_id).second) continue;
        kept.push_back(&component);
    }
    return kept;
}

// Writes no count, because the size is fixed: 32 rows of 16 bytes make 512. The even side length
// keeps c + 1 inside the row.
void add_design(ByteString& out, const Design& design) {
    for (const auto& row : design) {
        for (size_t c = 0; c < row.size(); c += 2) add_u8(out, pack_design_cells(row[c], row[c + 1]));
    }
}

// The two numbers carry the variant kind as well, with no separate tag: -1 and 0 for the least
// gate, 0 and -1 for the least delay, otherwise the explicit gate and delay.
void add_cost(ByteString& out, const CostVariant& variant) {
    switch (variant.kind) {
    case cvk_min_gate:
        add_i64(out, -1);
        add_i64(out, 0);
        return;
    case cvk_min_delay:
        add_i64(out, 0);
        add_i64(out, -1);
        return;
    case cvk_explicit:
        add_i64(out, variant.cost.gate);
        add_i64(out, variant.cost.delay);
        return;
    }
    internal_fault("unknown cost variant kind");
}

// Each entry follows the cf_linked encoding, the longest of the three link forms: ids and name,
// then offset, then word size.
void add_links(ByteString& out, const std::vector<LinkedComponent>& links) {
    add_count(out, links.size(), "linked component list");
    for (const LinkedComponent& link : links) {
        add_i64(out, get_value(link.permanent_id));
        add_i64(out, get_value(link.inner_id));
        add_string(out, link.name);
        add_i64(out, link.offset);
        add_bits(out, link.word_size);
    }
}

// A std::map is walked in key order, so equal tables give equal bytes.
void add_selected_programs(ByteString& out, const std::map<std::string, AsmRelativePath>& programs) {
    add_count(out, programs.size(), "selected program table");
    for (const auto& [key, program] : programs) {
        add_string(out, key);
        add_string(out, program.value);
    }
}

void add_custom_fields(ByteString& out, const Component& component) {
    add_i64(out, component.custom_id);
    add_count(out, component.custom_explicit_word_sizes.size(), "explicit word size table");
    for (const auto& [inner, size] : component.custom_explicit_word_sizes) {
        add_i64(out, get_value(inner));
        add_bits(out, size);
    }
}

// Callers pass a step of -1, 0 or 1 on each axis, not both 0. The index found is what a segment
// stores as its direction.
uint8_t direction_index(int dx, int dy) {
    auto found =
        std::find(DIRECTIONS.begin(), DIRECTIONS.end(), Point{static_cast<int16_t>(dx), static_cast<int16_t>(dy)});
    KV_CHECK(found != DIRECTIONS.end(), "a unit step is one of the eight directions");
    return static_cast<uint8_t>(found - DIRECTIONS.begin());
}

int sign(int value) { return (value > 0) - (value < 0); }

// An old file's teleport wire has a finish but no route to it, and a file
// stores only the route: the writer draws one (diagonal, then straight) so that
// both ends survive a save. A start equal to its finish has no route to draw.
bool needs_drawn_route(const Path& path) {
    return !path.segments.empty() && !walks_to_finish(path) && path.start != path.finish;
}

// From (2, 3) to (7, 1), dx is 5 and dy is -2: two diagonal steps lead to (4, 1), then three steps
// along x reach (7, 1).
Path drawn_route(const Path& path) {
    int dx = path.finish.x - path.start.x;
    int dy = path.finish.y - path.start.y;
    int diagonal = std::min(std::abs(dx), std::abs(dy));
    int straight = std::max(std::abs(dx), std::abs(dy)) - diagonal;
    std::vector<Segment> segments{};
    if (diagonal > 0)
        segments.push_back(new_segment(static_cast<uint16_t>(diagonal), direction_index(sign(dx), sign(dy))));
    if (straight > 0) {
        // The two distances cannot be equal here, as straight would then be 0, so a false result
        // means that y is the longer axis.
        bool along_x = std::abs(dx) > std::abs(dy);
        segments.push_back(new_segment(static_cast<uint16_t>(straight),
                                       direction_index(along_x ? sign(dx) : 0, along_x ? 0 : sign(dy))));
    }
    return new_path(path.start, segments);
}

// The count is taken after filtering, so that it matches the records that follow it.
void add_component_list(ByteString& out, const Schematic& schematic) {
    std::vector<const Component*> kept = kept_components(schematic);
    add_i64(out, static_cast<int64_t>(kept.size()));
    for (const Component* component : kept) add_component(out, *component);
}

void add_wire_list(ByteString& out, const Schematic& schematic) {
    // The count comes before the records, so the wires are passed over twice; both passes must use
    // the same test.
    int64_t count = std::count_if(schematic.wires.begin(), schematic.wires.end(),
                                  [](const Wire& wire) { return !is_tombstone(wire); });
    add_i64(out, count);
    for (const Wire& wire : schematic.wires) {
        if (!is_tombstone(wire)) add_wire(out, wire);
    }
}

}  // namespace

// Components the writer leaves out still count.
std::vector<int64_t> custom_dependencies(const std::vector<Component>& components) {
    std::vector<int64_t> dependencies{};
    for (const Component& component : components) {
        if (component.kind != com_custom) continue;
        // Searching the result itself keeps the order of first appearance: ids 9, 4, 9 give 9, 4.
        if (std::find(dependencies.begin(), dependencies.end(), component.custom_id) != dependencies.end()) continue;
        dependencies.push_back(component.custom_id);
    }
    return dependencies;
}

// Drops the status, so the caller cannot tell a damaged file from a whole one.
SchematicState parse_state(const ByteString& data, bool header_only) {
    SchematicReadStatus status = srs_whole;
    return parse_state(data, header_only, status);
}

SchematicState parse_state(const ByteString& data, bool header_only, SchematicReadStatus& status) {
    SchematicState state{};
    status = read_into(data, header_only, state);
    apply_final_defaults(state);
    return state;
}

ByteString state_to_binary(int64_t custom_id, const Schematic& schematic, const Design& design, int64_t gate,
                           int64_t delay, bool menu_visible, uint64_t clock_speed, const std::string& description,
                           uint32_t hub_id, const std::string& hub_description, SyncState sync_state,
                           const ByteString& reserved_bytes) {
    ByteString payload{};
    // Room for a typical board's records, so that the payload is not copied as it grows.
    payload.reserve(128 * schematic.components.size() + 32 * schematic.wires.size() + 256);
    add_i64(payload, custom_id);
    add_u32(payload, hub_id);
    add_i64(payload, gate);
    add_i64(payload, delay);
    add_bool(payload, menu_visible);
    add_u64(payload, clock_speed);
    // Worked out from the components at each save, so the list cannot disagree with the circuit
    // being written.
    add_seq_int(payload, custom_dependencies(schematic.components));
    add_string(payload, description);
    add_sync_state(payload, sync_state);
    // Fills the place that the reader passes over with hs_skip_u16; without these two bytes every
    // later field would shift.
    add_u16(payload, 0);
    add_seq_u8(payload, reserved_bytes);
    add_string(payload, hub_description);
    // A layout with a design holds one only when the custom id is not 0, so this condition must
    // agree with the reader's.
    if (custom_id != 0) add_design(payload, design);
    add_component_list(payload, schematic);
    add_wire_list(payload, schematic);
    // Braces make a single byte with the value 15. It stays outside the compressed block, because
    // the reader needs it to choose a layout before unpacking.
    ByteString file{CURRENT_SCHEMATIC_VERSION};
    ByteString block = compress(payload);
    file.insert(file.end(), block.begin(), block.end());
    return file;
}

// The state's version and dependencies are not passed on: the file gets version 15 and a newly
// built dependency list.
ByteString state_to_binary(const SchematicState& state) {
    return state_to_binary(state.custom_id, state.schematic, state.design, state.gate, state.delay, state.menu_visible,
                           state.clock_speed, state.description, state.hub_id, state.hub_description, state.sync_state,
                           state.reserved_bytes);
}

// Follows RECORD_V15 field by field. The kind goes first, since it decides which conditional
// fields the reader expects.
void add_component(ByteString& out, const Component& component) {
    add_component_kind(out, component.kind);
    add_point(out, component.position);
    add_u8(out, component.rotation);
    add_i64(out, get_value(component.permanent_id));
    add_string(out, component.user_label);
    add_string(out, component.custom_string);
    add_count(out, component.settings.size(), "settings list");
    for (uint64_t setting : component.settings) add_u64(out, setting);
    add_bytes(out, component.buffer_info.size);
    add_i16(out, component.ui_order);
    add_bits(out, component.word_size);
    add_bool(out, component.is_immutable);
    add_cost(out, component.cost_variant);
    add_bool(out, component.buffer_info.is_little_endian);
    add_init_data(out, component.buffer_info.init_data);
    add_links(out, component.linked_components);
    add_selected_programs(out, component.selected_programs);
    if (component.kind == com_custom) add_custom_fields(out, component);
}

void add_wire(ByteString& out, const Wire& wire) {
    add_u8(out, wire.color);
    add_string(out, wire.comment);
    // Only the bytes get the drawn route; the wire in memory keeps its path.
    if (needs_drawn_route(wire.path)) {
        add_path(out, drawn_route(wire.path));
    } else {
        add_path(out, wire.path);
    }
}

std::string to_text(SchematicReadStatus status) { return enum_text(READ_STATUS_NAMES, status); }

}  // namespace korvella
