/*
 * Describes the bytes of each schematic version as ordered lists of steps for the header, the
 * component record and the wire record. make_layouts joins these lists with a few flags into one
 * row per version, and file_layout hands out the row for a version number. Versions share a list
 * where their bytes agree, so editing one list changes every version that uses it. The order of
 * steps is the order of bytes, and even a field that is no longer used needs its skip step to keep
 * the later ones aligned.
 */
#include "model/files/save_monger/versions/file_layout.hpp"

#include <array>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

using Header = std::vector<HeaderStep>;
using Record = std::vector<ComponentStep>;
using WireRecord = std::vector<WireStep>;

constexpr ComponentStep all(ComponentField field) { return {field, fc_all}; }
// For a step that only custom components carry; other kinds have no bytes there, just as
// add_component calls add_custom_fields for com_custom alone.
constexpr ComponentStep custom(ComponentField field) { return {field, fc_custom}; }

// Headers. Versions 0 to 6 store the clock speed as u32.
const Header HEADER_V0 = {hs_custom_id,       hs_gate_u32, hs_delay_u32,         hs_menu_visible,
                          hs_clock_speed_u32, hs_skip_u8,  hs_dependencies_long, hs_description_long};
// Version 0's header with three more fields at the end, all of them skipped.
const Header HEADER_V1 = {hs_custom_id,       hs_gate_u32,   hs_delay_u32,         hs_menu_visible,
                          hs_clock_speed_u32, hs_skip_u8,    hs_dependencies_long, hs_description_long,
                          hs_skip_bool,       hs_skip_point, hs_skip_bool};
// The first step consumes no bytes, so the data begins with the gate score. From here on the
// scores, dependencies and description leave the `_u32` and `_long` encodings.
const Header HEADER_V2 = {hs_draw_custom_id,  hs_gate,           hs_delay,         hs_menu_visible,
                          hs_clock_speed_u32, hs_dependencies,   hs_description,   hs_skip_point,
                          hs_skip_bool,       hs_skip_byte_list, hs_reserved_bytes};
// The custom id is stored again and the sync state appears. Two skipped bools stand where version
// 2 has a bool and a byte list.
const Header HEADER_V3 = {hs_custom_id,       hs_gate,         hs_delay,       hs_menu_visible,
                          hs_clock_speed_u32, hs_dependencies, hs_description, hs_skip_point,
                          hs_sync_state,      hs_skip_bool,    hs_skip_bool,   hs_reserved_bytes};
// Adds the hub id after the custom id, and the second skipped bool becomes a u16.
const Header HEADER_V4 = {hs_custom_id,       hs_hub_id,       hs_gate,          hs_delay,      hs_menu_visible,
                          hs_clock_speed_u32, hs_dependencies, hs_description,   hs_skip_point, hs_sync_state,
                          hs_skip_bool,       hs_skip_u16,     hs_reserved_bytes};
// Adds the hub description at the end. Version 6 uses this header too; it differs from version 5
// in its component record.
const Header HEADER_V5 = {hs_custom_id,       hs_hub_id,       hs_gate,           hs_delay,          hs_menu_visible,
                          hs_clock_speed_u32, hs_dependencies, hs_description,    hs_skip_point,     hs_sync_state,
                          hs_skip_bool,       hs_skip_u16,     hs_reserved_bytes, hs_hub_description};
// Serves versions 7 to 11. The clock speed takes its wider form and the skipped bool before the
// u16 is gone.
const Header HEADER_V7 = {hs_custom_id,   hs_hub_id,         hs_gate,           hs_delay,      hs_menu_visible,
                          hs_clock_speed, hs_dependencies,   hs_description,    hs_skip_point, hs_sync_state,
                          hs_skip_u16,    hs_reserved_bytes, hs_hub_description};
// Serves versions 12 to 15, without the skipped point. state_to_binary writes its fields in this
// order, so a change here must be made there as well.
const Header HEADER_V12 = {hs_custom_id,    hs_hub_id,      hs_gate,           hs_delay,
                           hs_menu_visible, hs_clock_speed, hs_dependencies,   hs_description,
                           hs_sync_state,   hs_skip_u16,    hs_reserved_bytes, hs_hub_description};

// Component records after the kind.
const Record RECORD_V0 = {all(cf_position_byte_point), all(cf_rotation), all(cf_permanent_id_u32), all(cf_label_long),
                          custom(cf_custom_id)};
// Version 0's record with the fuller encodings of position and permanent id.
const Record RECORD_V1 = {all(cf_position), all(cf_rotation), all(cf_permanent_id), all(cf_label_long),
                          custom(cf_custom_id)};
// Serves versions 2 to 5. The custom offset comes after the position it is added to, so the
// position is already known when it is read.
const Record RECORD_V2 = {all(cf_position),      all(cf_rotation),     all(cf_permanent_id),    all(cf_label),
                          all(cf_skip_u64_pair), custom(cf_custom_id), custom(cf_custom_offset)};
// Adds a skipped i16 and switches to the offset form that also involves CUSTOM_OFFSET.
const Record RECORD_V6 = {
    all(cf_position),      all(cf_rotation), all(cf_permanent_id), all(cf_label),
    all(cf_skip_u64_pair), all(cf_skip_i16), custom(cf_custom_id), custom(cf_custom_offset_shifted)};
// Settings take the place of the skipped u64 pair, and the custom offset is gone. Programs come
// before links here, while every later record has the links first.
const Record RECORD_V7 = {all(cf_position),
                          all(cf_rotation),
                          all(cf_permanent_id),
                          all(cf_label),
                          all(cf_settings),
                          all(cf_skip_i64),
                          all(cf_ui_order),
                          all(cf_word_size),
                          all(cf_skip_i64),
                          {cf_selected_programs, fc_version_7_set},
                          {cf_linked_short, fc_version_7_set},
                          custom(cf_custom_id),
                          custom(cf_explicit_word_sizes),
                          custom(cf_skip_id_pairs)};
// Links now belong to all kinds, but programs only to those that meet fc_register_word_config. The
// second skipped i64 and the id pairs are gone.
const Record RECORD_V8 = {all(cf_position),     all(cf_rotation),
                          all(cf_permanent_id), all(cf_label),
                          all(cf_settings),     all(cf_skip_i64),
                          all(cf_ui_order),     all(cf_word_size),
                          all(cf_linked_short), {cf_selected_programs, fc_register_word_config},
                          custom(cf_custom_id), custom(cf_explicit_word_sizes)};
// Differs from version 8 in one step: programs are present for all kinds.
const Record RECORD_V9 = {
    all(cf_position),     all(cf_rotation),          all(cf_permanent_id), all(cf_label),
    all(cf_settings),     all(cf_skip_i64),          all(cf_ui_order),     all(cf_word_size),
    all(cf_linked_short), all(cf_selected_programs), custom(cf_custom_id), custom(cf_explicit_word_sizes)};
// Differs from version 9 only in the link entries, which gain an offset.
const Record RECORD_V10 = {
    all(cf_position),           all(cf_rotation),          all(cf_permanent_id), all(cf_label),
    all(cf_settings),           all(cf_skip_i64),          all(cf_ui_order),     all(cf_word_size),
    all(cf_linked_with_offset), all(cf_selected_programs), custom(cf_custom_id), custom(cf_explicit_word_sizes)};
// Link entries gain a word size, and a skipped string follows the label.
const Record RECORD_V11 = {all(cf_position),
                           all(cf_rotation),
                           all(cf_permanent_id),
                           all(cf_label),
                           all(cf_skip_string),
                           all(cf_settings),
                           all(cf_skip_i64),
                           all(cf_ui_order),
                           all(cf_word_size),
                           all(cf_linked),
                           all(cf_selected_programs),
                           custom(cf_custom_id),
                           custom(cf_explicit_word_sizes)};
// Serves versions 12 and 13. The i64 skipped until now is read as the buffer size, and the string
// after the label is gone.
const Record RECORD_V12 = {all(cf_position),
                           all(cf_rotation),
                           all(cf_permanent_id),
                           all(cf_label),
                           all(cf_settings),
                           all(cf_buffer_size),
                           all(cf_ui_order),
                           all(cf_word_size),
                           all(cf_is_immutable),
                           all(cf_little_endian),
                           all(cf_init_data),
                           all(cf_linked),
                           all(cf_selected_programs),
                           custom(cf_custom_id),
                           custom(cf_explicit_word_sizes)};
// Adds the cost between the immutable flag and the byte order flag; the rest equals version 12.
const Record RECORD_V14 = {all(cf_position),      all(cf_rotation),
                           all(cf_permanent_id),  all(cf_label),
                           all(cf_settings),      all(cf_buffer_size),
                           all(cf_ui_order),      all(cf_word_size),
                           all(cf_is_immutable),  all(cf_cost),
                           all(cf_little_endian), all(cf_init_data),
                           all(cf_linked),        all(cf_selected_programs),
                           custom(cf_custom_id),  custom(cf_explicit_word_sizes)};
// Stores both texts of a component, where earlier records have one label that goes to either by
// kind. add_component writes these fields in the same order.
const Record RECORD_V15 = {all(cf_position),
                           all(cf_rotation),
                           all(cf_permanent_id),
                           all(cf_user_label),
                           all(cf_custom_string),
                           all(cf_settings),
                           all(cf_buffer_size),
                           all(cf_ui_order),
                           all(cf_word_size),
                           all(cf_is_immutable),
                           all(cf_cost),
                           all(cf_little_endian),
                           all(cf_init_data),
                           all(cf_linked),
                           all(cf_selected_programs),
                           custom(cf_custom_id),
                           custom(cf_explicit_word_sizes)};

// Wire records.
const WireRecord WIRE_V0 = {ws_skip_u32, ws_skip_u8, ws_color, ws_comment_long, ws_path_point_list};
// The skipped number at the front grows from u32 to i64, and the path changes from a point list to
// runs.
const WireRecord WIRE_V1 = {ws_skip_i64, ws_skip_u8, ws_color, ws_comment_long, ws_path_runs};
const WireRecord WIRE_V2 = {ws_skip_u8, ws_color, ws_comment, ws_path_runs};
// Serves versions 7 to 12: version 2's record without the skipped byte.
const WireRecord WIRE_V7 = {ws_color, ws_comment, ws_path_runs};
// Serves versions 13 to 15 and is the order in which add_wire writes.
const WireRecord WIRE_V13 = {ws_color, ws_comment, ws_path_segments};

// Versions 0 to 6 refuse unknown kinds and leave out com_none records; 7 on
// keep them and complete default settings and links.
FileLayout oldest(uint8_t version, bool is_compressed, const Header& header, const Record& record,
                  const WireRecord& wire) {
    // The values are matched to FileLayout's members by position. The four flags in the middle are
    // all bools, so a swapped pair would still compile.
    return {version, is_compressed, header, false, false, true, false, record, wire};
}

FileLayout completing(uint8_t version, const Header& header, bool has_design, const Record& record,
                      const WireRecord& wire) {
    // has_design is a parameter because versions 7 to 12 hold no design and 13 to 15 do; the other
    // flags are the same for all nine.
    return {version, true, header, has_design, true, false, true, record, wire};
}

// A row's position must equal its version number, since file_layout uses the version as the index.
// A missing row would not stop the build: the last one would be a default-made layout.
std::array<FileLayout, NEWEST_READABLE_VERSION + 1> make_layouts() {
    return {{
        oldest(0, false, HEADER_V0, RECORD_V0, WIRE_V0),
        oldest(1, false, HEADER_V1, RECORD_V1, WIRE_V1),
        oldest(2, true, HEADER_V2, RECORD_V2, WIRE_V2),
        oldest(3, true, HEADER_V3, RECORD_V2, WIRE_V2),
        oldest(4, true, HEADER_V4, RECORD_V2, WIRE_V2),
        oldest(5, true, HEADER_V5, RECORD_V2, WIRE_V2),
        oldest(6, true, HEADER_V5, RECORD_V6, WIRE_V2),
        completing(7, HEADER_V7, false, RECORD_V7, WIRE_V7),
        completing(8, HEADER_V7, false, RECORD_V8, WIRE_V7),
        completing(9, HEADER_V7, false, RECORD_V9, WIRE_V7),
        completing(10, HEADER_V7, false, RECORD_V10, WIRE_V7),
        completing(11, HEADER_V7, false, RECORD_V11, WIRE_V7),
        completing(12, HEADER_V12, false, RECORD_V12, WIRE_V7),
        completing(13, HEADER_V12, true, RECORD_V12, WIRE_V13),
        completing(14, HEADER_V12, true, RECORD_V14, WIRE_V13),
        completing(15, HEADER_V12, true, RECORD_V15, WIRE_V13),
    }};
}

}  // namespace

const FileLayout& file_layout(uint8_t version) {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const std::array<FileLayout, NEWEST_READABLE_VERSION + 1> LAYOUTS = make_layouts();
    // std::array's operator[] does not check its index. read_into turns newer versions away before
    // it calls this.
    KV_CHECK(version <= NEWEST_READABLE_VERSION, "only versions 0 to 15 have a layout");
    return LAYOUTS[version];
}

}  // namespace korvella
