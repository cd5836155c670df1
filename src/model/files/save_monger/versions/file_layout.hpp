// file_layout: the byte layout of every schematic file version, 0 to 15, as
// tables of steps. One reader (version_reader) walks them, so versions differ
// only in their tables and a handful of flags.
#pragma once

#include <cstdint>
#include <vector>

namespace korvella {

inline constexpr uint8_t NEWEST_READABLE_VERSION = 15;

// One header field: what is read and where it goes. `_long` encodings count
// with an i64 (versions 0 and 1), `_u32` integers are zero-extended.
enum HeaderStep : uint8_t {
    hs_draw_custom_id,  // reads nothing: the version stores no custom id
    hs_custom_id,
    hs_hub_id,
    hs_gate_u32,
    hs_gate,
    hs_delay_u32,
    hs_delay,
    hs_menu_visible,
    hs_clock_speed_u32,
    hs_clock_speed,
    hs_dependencies_long,
    hs_dependencies,
    hs_description_long,
    hs_description,
    hs_sync_state,
    hs_reserved_bytes,
    hs_hub_description,
    hs_skip_u8,
    hs_skip_bool,
    hs_skip_u16,
    hs_skip_point,
    hs_skip_byte_list,
};

// One field of a component record after its kind.
enum ComponentField : uint8_t {
    cf_position_byte_point,
    cf_position,
    cf_rotation,
    cf_permanent_id_u32,
    cf_permanent_id,
    cf_label_long,  // to custom_string or user_label by kind
    cf_label,       // to custom_string or user_label by kind
    cf_user_label,
    cf_custom_string,
    cf_skip_u64_pair,
    cf_skip_i16,
    cf_skip_i64,
    cf_skip_string,
    cf_custom_id,
    cf_custom_offset,          // added to the position
    cf_custom_offset_shifted,  // added to the position with CUSTOM_OFFSET
    cf_settings,
    cf_buffer_size,
    cf_ui_order,
    cf_word_size,
    cf_is_immutable,
    cf_cost,  // gate and delay, two i64
    cf_little_endian,
    cf_init_data,
    cf_linked_short,        // permanent id, inner id, name
    cf_linked_with_offset,  // and offset
    cf_linked,              // and word size
    cf_selected_programs,
    cf_explicit_word_sizes,
    cf_skip_id_pairs,
};

// Which kinds carry a field.
enum FieldCondition : uint8_t {
    fc_all,
    fc_custom,
    fc_version_7_set,  // the six kinds of version 7 that carry links and programs
    fc_register_word_config,
};

struct ComponentStep {
    ComponentField field = cf_rotation;
    FieldCondition condition = fc_all;
    bool operator==(const ComponentStep&) const = default;
};

enum WireStep : uint8_t {
    ws_skip_u32,
    ws_skip_i64,
    ws_skip_u8,
    ws_color,
    ws_comment_long,
    ws_comment,
    ws_path_point_list,  // i64-counted byte points
    ws_path_runs,        // start point, then run bytes
    ws_path_segments,    // start point, then segment words
};

struct FileLayout {
    uint8_t version = 0;
    bool is_compressed = true;  // else the payload starts at byte 1 of the file
    std::vector<HeaderStep> header{};
    bool has_design = false;           // after the header when the custom id is not 0
    bool unknown_kind_is_none = true;  // else a kind above 124 is a range error
    bool skips_none_components = false;
    bool completes_components = false;  // default settings and the empty link
    std::vector<ComponentStep> component{};
    std::vector<WireStep> wire{};
};

// KV_CHECK: version is at most NEWEST_READABLE_VERSION.
const FileLayout& file_layout(uint8_t version);

}  // namespace korvella
