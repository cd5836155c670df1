/*
 * Turns the bytes of a schematic into a SchematicState by obeying lists of steps: the layout names
 * the header, component and wire steps to run, and a switch per list maps a step to a read and its
 * target. One cursor, pos, passes by reference through all of them. Records carry no length of
 * their own, so a step must take exactly the bytes its layout promises, or whatever follows is
 * misread. parse sets the order: header, design, components, wires.
 */
#include "model/files/save_monger/versions/version_reader.hpp"

#include <span>
#include <string>

#include "model/core/errors.hpp"
#include "model/files/save_monger/snappy_block.hpp"
#include "model/files/save_monger/versions/old_encodings.hpp"

namespace korvella {

namespace {

constexpr uint16_t HIGHEST_KIND = COMPONENT_KIND_COUNT - 1;

// The fewest bytes a record takes in any version: a component's kind, point,
// rotation, id and text count; a wire's colour, comment count, start and end mark.
constexpr int64_t MIN_COMPONENT_RECORD_BYTES = 17;
constexpr int64_t MIN_WIRE_RECORD_BYTES = 8;

// Counts of records: 0 or below reads nothing; a count that the bytes left
// cannot hold fails before anything is reserved for it.
uint64_t get_record_count(const ByteString& payload, int64_t& pos, int64_t min_record_bytes) {
    int64_t count = get_i64(payload, pos);
    if (count <= 0) return 0;
    // Dividing the bytes left avoids the overflow that multiplying a huge stored count could
    // cause. With 100 bytes left and a minimum of 17, 100 / 17 is 5, so a count of 5 passes and 6
    // throws.
    if (count > (static_cast<int64_t>(payload.size()) - pos) / min_record_bytes) {
        throw IndexError("record count " + std::to_string(count) + " runs past the end");
    }
    return static_cast<uint64_t>(count);
}

void read_header_step(HeaderStep step, const ByteString& payload, int64_t& pos, SchematicState& result) {
    switch (step) {
    // Takes no bytes from the payload, so pos stays put; the id comes from new_permanent_id
    // instead of the file.
    case hs_draw_custom_id: result.custom_id = get_value(new_permanent_id()); return;
    case hs_custom_id: result.custom_id = get_i64(payload, pos); return;
    case hs_hub_id: result.hub_id = get_u32(payload, pos); return;
    case hs_gate_u32: result.gate = get_u32(payload, pos); return;
    case hs_gate: result.gate = get_i64(payload, pos); return;
    case hs_delay_u32: result.delay = get_u32(payload, pos); return;
    case hs_delay: result.delay = get_i64(payload, pos); return;
    case hs_menu_visible: result.menu_visible = get_bool(payload, pos); return;
    case hs_clock_speed_u32: result.clock_speed = get_u32(payload, pos); return;
    case hs_clock_speed: result.clock_speed = get_u64(payload, pos); return;
    case hs_dependencies_long: result.dependencies = get_seq_i64(payload, pos); return;
    case hs_dependencies: result.dependencies = get_seq_int(payload, pos); return;
    case hs_description_long: result.description = get_long_string(payload, pos); return;
    case hs_description: result.description = get_string(payload, pos); return;
    case hs_sync_state: result.sync_state = get_sync_state(payload, pos); return;
    case hs_reserved_bytes: result.reserved_bytes = get_seq_u8(payload, pos); return;
    case hs_hub_description: result.hub_description = get_string(payload, pos); return;
    // The skip steps still go through the reader of their type: the value is dropped, but pos must
    // move past it for the next step to start in the right place.
    case hs_skip_u8: get_u8(payload, pos); return;
    case hs_skip_bool: get_bool(payload, pos); return;
    case hs_skip_u16: get_u16(payload, pos); return;
    case hs_skip_point: get_point(payload, pos); return;
    case hs_skip_byte_list: get_seq_u8(payload, pos); return;
    }
    internal_fault("unknown header step");
}

// Cell by cell, so a cut inside the design keeps the cells before it.
void read_design(const ByteString& payload, int64_t& pos, Design& design) {
    for (int row = 0; row < DESIGN_SIDE; ++row) {
        for (int byte_index = 0; byte_index < DESIGN_SIDE / 2; ++byte_index) {
            unpack_design_byte(design, row, byte_index, get_u8(payload, pos));
        }
    }
}

ComponentKind get_kind(const FileLayout& layout, const ByteString& payload, int64_t& pos) {
    uint16_t number = get_u16(payload, pos);
    if (number <= HIGHEST_KIND) return static_cast<ComponentKind>(number);
    // The number itself is lost here. The rest of the record is still read as com_none, for which
    // applies() lets only the fc_all steps through.
    if (layout.unknown_kind_is_none) return com_none;
    throw RangeError("component kind " + std::to_string(number) + " not in 0 .. 124");
}

bool applies(FieldCondition condition, ComponentKind kind) {
    switch (condition) {
    case fc_all: return true;
    case fc_custom: return kind == com_custom;
    case fc_version_7_set:
        // This list decides which records hold the extra fields, not just how they are used.
        // Adding or dropping a kind shifts every read after such a component.
        return kind == com_register_word_config || kind == com_probe_memory_bit || kind == com_probe_memory_word ||
               kind == com_deleted_1 || kind == com_static_value || kind == com_screen;
    case fc_register_word_config: return kind == com_register_word_config;
    }
    internal_fault("unknown field condition");
}

// Old records keep one text; these kinds keep their value text in it.
void store_label(Component& component, std::string text) {
    // Depends on kind being set already. The conditional below yields a reference to one of the
    // two members, so the text lands in exactly one and the other is untouched.
    bool holds_value = component.kind == com_constant || component.kind == com_halt ||
                       component.kind == com_static_eval || component.kind == com_static_indexer;
    (holds_value ? component.custom_string : component.user_label) = std::move(text);
}

CostVariant cost_variant_of(int64_t gate, int64_t delay) {
    // The sign of gate is tested first, so (-1, -1) is cvk_min_gate. (5, -1) is cvk_min_delay and
    // drops the 5; (5, 7) and (0, 0) are explicit costs.
    if (gate < 0) return {cvk_min_gate, {}};
    if (delay < 0) return {cvk_min_delay, {}};
    return {cvk_explicit, {gate, delay}};
}

void read_settings(const ByteString& payload, int64_t& pos, Component& component) {
    // A u16 count caps the loop at 65535 entries, so nothing is checked up front as for the i64
    // counts; a count that is too high throws at the first missing entry.
    uint16_t count = get_u16(payload, pos);
    for (uint16_t i = 0; i < count; ++i) component.settings.push_back(get_u64(payload, pos));
}

void read_cost(const ByteString& payload, int64_t& pos, Component& component) {
    // Two statements keep gate before delay in the stream: as arguments of one call, the two reads
    // could run in either order.
    int64_t gate = get_i64(payload, pos);
    int64_t delay = get_i64(payload, pos);
    component.cost_variant = cost_variant_of(gate, delay);
}

// Entries grew over the versions: ids and name, then offset, then word size.
void read_links(ComponentField field, const ByteString& payload, int64_t& pos, Component& component) {
    uint16_t count = get_u16(payload, pos);
    for (uint16_t i = 0; i < count; ++i) {
        LinkedComponent link{};
        link.permanent_id = id(get_i64(payload, pos));
        link.inner_id = id(get_i64(payload, pos));
        link.name = get_string(payload, pos);
        // A form that lacks the offset or the word size leaves it as the empty link has it.
        if (field != cf_linked_short) link.offset = get_i64(payload, pos);
        if (field == cf_linked) link.word_size = get_bits(payload, pos);
        component.linked_components.push_back(std::move(link));
    }
}

// A repeated key keeps the value read last.
void read_selected_programs(const ByteString& payload, int64_t& pos, Component& component) {
    uint16_t count = get_u16(payload, pos);
    for (uint16_t i = 0; i < count; ++i) {
        // The key needs its own statement: in an assignment the right side is evaluated first, so
        // reading both in one line would take the value's bytes as the key.
        std::string key = get_string(payload, pos);
        component.selected_programs[key] = AsmRelativePath{get_string(payload, pos)};
    }
}

void read_explicit_word_sizes(const ByteString& payload, int64_t& pos, Component& component) {
    uint16_t count = get_u16(payload, pos);
    for (uint16_t i = 0; i < count; ++i) {
        PermanentId inner = id(get_i64(payload, pos));
        component.custom_explicit_word_sizes[inner] = get_bits(payload, pos);
    }
}

void skip_id_pairs(const ByteString& payload, int64_t& pos) {
    // Moves pos by 2 + 16 * count bytes; 3 pairs take 50.
    uint16_t count = get_u16(payload, pos);
    for (uint16_t i = 0; i < count; ++i) {
        get_i64(payload, pos);
        get_i64(payload, pos);
    }
}

void read_field(ComponentField field, const ByteString& payload, int64_t& pos, Component& component) {
    switch (field) {
    case cf_position_byte_point: component.position = get_byte_point(payload, pos); return;
    case cf_position: component.position = get_point(payload, pos); return;
    case cf_rotation: component.rotation = get_u8(payload, pos); return;
    case cf_permanent_id_u32: component.permanent_id = id(get_u32(payload, pos)); return;
    case cf_permanent_id: component.permanent_id = id(get_i64(payload, pos)); return;
    case cf_label_long: store_label(component, get_long_string(payload, pos)); return;
    case cf_label: store_label(component, get_string(payload, pos)); return;
    case cf_user_label: component.user_label = get_string(payload, pos); return;
    case cf_custom_string: component.custom_string = get_string(payload, pos); return;
    case cf_skip_u64_pair:
        get_u64(payload, pos);
        get_u64(payload, pos);
        return;
    case cf_skip_i16: get_i16(payload, pos); return;
    case cf_skip_i64: get_i64(payload, pos); return;
    case cf_skip_string: get_string(payload, pos); return;
    case cf_custom_id: component.custom_id = get_i64(payload, pos); return;
    // Adds to the position, so a layout must list this step after the position step, whose plain
    // assignment would wipe the offset out.
    case cf_custom_offset: component.position += get_point(payload, pos); return;
    // A position of (10, 20) with a stored offset of (-2, 3) ends at (23, 38).
    case cf_custom_offset_shifted: component.position += get_point(payload, pos) + CUSTOM_OFFSET; return;
    case cf_settings: read_settings(payload, pos, component); return;
    case cf_buffer_size: component.buffer_info.size = get_bytes(payload, pos); return;
    case cf_ui_order: component.ui_order = get_i16(payload, pos); return;
    case cf_word_size: component.word_size = get_bits(payload, pos); return;
    case cf_is_immutable: component.is_immutable = get_bool(payload, pos); return;
    case cf_cost: read_cost(payload, pos, component); return;
    case cf_little_endian: component.buffer_info.is_little_endian = get_bool(payload, pos); return;
    case cf_init_data: component.buffer_info.init_data = get_init_data(payload, pos); return;
    // The three forms share one reader, which needs the field to know where an entry ends.
    case cf_linked_short:
    case cf_linked_with_offset:
    case cf_linked: read_links(field, payload, pos, component); return;
    case cf_selected_programs: read_selected_programs(payload, pos, component); return;
    case cf_explicit_word_sizes: read_explicit_word_sizes(payload, pos, component); return;
    case cf_skip_id_pairs: skip_id_pairs(payload, pos); return;
    }
    internal_fault("unknown component field");
}

// Memory views need a link to show anything; stored settings stay, missing ones
// take the kind's defaults.
void complete_component(Component& component) {
    bool needs_link = component.kind == com_probe_memory_bit || component.kind == com_probe_memory_word ||
                      component.kind == com_screen;
    if (needs_link && component.linked_components.empty()) component.linked_components.push_back({});
    auto defaults = COMPONENT_DEFAULT_SETTING.find(component.kind);
    if (defaults == COMPONENT_DEFAULT_SETTING.end()) return;
    // The current size is the index of the first missing setting, and it is read before push_back
    // grows the list. With three defaults and one stored setting, the second and third defaults
    // are added; surplus stored settings stay.
    while (component.settings.size() < defaults->second.size()) {
        component.settings.push_back(defaults->second[component.settings.size()]);
    }
}

void read_wire_step(WireStep step, const ByteString& payload, int64_t& pos, Wire& wire) {
    switch (step) {
    case ws_skip_u32: get_u32(payload, pos); return;
    case ws_skip_i64: get_i64(payload, pos); return;
    case ws_skip_u8: get_u8(payload, pos); return;
    case ws_color: wire.color = get_u8(payload, pos); return;
    case ws_comment_long: wire.comment = get_long_string(payload, pos); return;
    case ws_comment: wire.comment = get_string(payload, pos); return;
    case ws_path_point_list: wire.path = point_list_to_path(get_seq_byte_point(payload, pos)); return;
    // Runs in one direction merge: the bytes 0x43 0x42 0x00 after the start point mean direction 2
    // for 3 steps, direction 2 for 2 more, then the end, giving one segment of length 5.
    case ws_path_runs: wire.path = get_run_path(payload, pos); return;
    case ws_path_segments: wire.path = get_path(payload, pos); return;
    }
    internal_fault("unknown wire step");
}

}  // namespace

void parse(const FileLayout& layout, const ByteString& data, bool header_only, SchematicState& result) {
    // Must come before subspan(1), which is undefined on an empty span.
    if (data.empty()) throw IndexError("a schematic file starts with its version byte");
    ByteString decompressed = layout.is_compressed
                                  ? uncompress(std::span<const uint8_t>(data).subspan(1), MAX_SCHEMATIC_PAYLOAD)
                                  : ByteString{};
    // Both operands are lvalues, so this binds to one of the two buffers without a copy;
    // decompressed has to outlive every read below.
    const ByteString& payload = layout.is_compressed ? decompressed : data;
    // The version byte was cut off before unpacking, so a compressed payload starts at 0; plain
    // data still has it in front.
    int64_t pos = layout.is_compressed ? 0 : 1;
    for (HeaderStep step : layout.header) read_header_step(step, payload, pos, result);
    if (header_only) return;
    // Relies on the header steps having set custom_id: a file with id 0 has no design bytes, and
    // reading them anyway would eat into the component list.
    if (layout.has_design && result.custom_id != 0) read_design(payload, pos, result.design);
    result.schematic.components = get_components(layout, payload, pos);
    // get_wires finishes before add_wires runs, so damage among the wires leaves the components
    // stored and adds no wire. Bytes after the last wire are not looked at.
    add_wires(result.schematic, get_wires(layout, payload, pos));
}

std::vector<Component> get_components(const FileLayout& layout, const ByteString& payload, int64_t& pos) {
    uint64_t count = get_record_count(payload, pos, MIN_COMPONENT_RECORD_BYTES);
    std::vector<Component> components{};
    components.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        Component component = get_component(layout, payload, pos);
        // Dropped only once the whole record is read, since pos must reach the next one. The
        // result can therefore be shorter than count.
        if (layout.skips_none_components && component.kind == com_none) continue;
        components.push_back(std::move(component));
    }
    return components;
}

Component get_component(const FileLayout& layout, const ByteString& payload, int64_t& pos) {
    Component component{};
    // The kind comes first because the conditions of the steps, and store_label, depend on it.
    component.kind = get_kind(layout, payload, pos);
    for (const ComponentStep& step : layout.component) {
        if (applies(step.condition, component.kind)) read_field(step.field, payload, pos, component);
    }
    // Has to follow the steps: it fills only what the file left out, so it must see the stored
    // links and settings.
    if (layout.completes_components) complete_component(component);
    return component;
}

std::vector<Wire> get_wires(const FileLayout& layout, const ByteString& payload, int64_t& pos) {
    uint64_t count = get_record_count(payload, pos, MIN_WIRE_RECORD_BYTES);
    std::vector<Wire> wires{};
    wires.reserve(count);
    for (uint64_t i = 0; i < count; ++i) wires.push_back(get_wire(layout, payload, pos));
    return wires;
}

Wire get_wire(const FileLayout& layout, const ByteString& payload, int64_t& pos) {
    Wire wire{};
    for (WireStep step : layout.wire) read_wire_step(step, payload, pos, wire);
    return wire;
}

}  // namespace korvella
