/*
 * Supplies the tables and small helpers behind the component model: kind names, default settings,
 * id arithmetic, component queries and enum-to-text conversion. The kind name table is shared by
 * the string and string_view lookups, so both give the same name for a kind. Ids are plain 64-bit
 * numbers in which zero means no id, and the mixing and inverting helpers derive new ids from
 * existing ones without storing anything. Apart from drawing new ids, the functions depend only on
 * their arguments and on constant tables.
 */
#include "model/core/model_types.hpp"

#include <array>
#include <limits>

#include "model/core/checked_math.hpp"
#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"
#include "model/core/random.hpp"

namespace korvella {

namespace {

// The position in this list is the kind's number, so the order must match the enum: com_off = 1 is
// found at entry 1. Retired kinds keep a placeholder entry, because removing one would shift the
// name of every later kind. A list shorter than the declared size still compiles and leaves null
// pointers at its end.
constexpr std::array<const char*, COMPONENT_KIND_COUNT> COMPONENT_KIND_NAMES = {
    "com_none",
    "com_off",
    "com_on",
    "com_not_bit",
    "com_and_bit",
    "com_and_3_bit",
    "com_nand_bit",
    "com_or_bit",
    "com_or_3_bit",
    "com_nor_bit",
    "com_xor_bit",
    "com_xnor_bit",
    "com_switch_bit",
    "com_delay_line_bit",
    "com_register_bit",
    "com_full_adder",
    "com_maker_bit_8",
    "com_splitter_bit_8",
    "com_not_word",
    "com_or_word",
    "com_and_word",
    "com_nand_word",
    "com_nor_word",
    "com_xor_word",
    "com_xnor_word",
    "com_switch_word",
    "com_equal",
    "com_less_u",
    "com_less_s",
    "com_neg",
    "com_add",
    "com_mul",
    "com_div",
    "com_lsl",
    "com_lsr",
    "com_rol",
    "com_ror",
    "com_asr",
    "com_counter",
    "com_register_word",
    "com_level_output_8_pin",
    "com_level_delay_gate",
    "com_mux",
    "com_decoder_1",
    "com_decoder_2",
    "com_decoder_3",
    "com_constant",
    "com_splitter_word_2",
    "com_maker_word_2",
    "com_clz",
    "com_register_word_config",
    "com_probe_wire_asm",
    "com_push_button",
    "com_pipelined_load_port",
    "com_load_port",
    "com_delay_line_word",
    "com_store_port",
    "com_ctz",
    "com_cc_level_output",
    "com_level_gate",
    "com_level_input_1_pin",
    "com_level_input_word",
    "com_level_input_switched",
    "com_level_input_2_pin",
    "com_level_input_3_pin",
    "com_level_input_4_pin",
    "com_deleted_16",
    "com_deleted_17",
    "com_level_output_1_pin",
    "com_level_output_word",
    "com_level_output_switched",
    "com_deleted_2",
    "com_deleted_3",
    "com_level_output_2_pin",
    "com_level_output_3_pin",
    "com_level_output_4_pin",
    "com_deleted_18",
    "com_level_output_counter",
    "com_custom",
    "com_cc_input",
    "com_cc_input_buffer",
    "com_cc_output",
    "com_probe_memory_bit",
    "com_probe_memory_word",
    "com_probe_wire_bit",
    "com_probe_wire_word",
    "com_deleted_20",
    "com_halt",
    "com_deleted_1",
    "com_segment_display",
    "com_static_value",
    "com_screen",
    "com_time",
    "com_keyboard",
    "com_static_eval",
    "com_verilog_input",
    "com_verilog_output",
    "com_maker_word_4",
    "com_maker_word_8",
    "com_splitter_word_4",
    "com_splitter_word_8",
    "com_static_indexer",
    "com_deleted_7",
    "com_deleted_8",
    "com_inc",
    "com_deleted_19",
    "com_cc_level_input",
    "com_deleted_9",
    "com_mod",
    "com_splitter_bit_2",
    "com_splitter_bit_4",
    "com_maker_bit_2",
    "com_maker_bit_4",
    "com_deleted_10",
    "com_concatenator_2",
    "com_concatenator_4",
    "com_concatenator_8",
    "com_static_indexer_config",
    "com_ram",
    "com_delay_line_word_config",
    "com_deleted_11",
    "com_deleted_12",
    "com_deleted_13",
    "com_deleted_14",
    "com_deleted_15",
};

}  // namespace

// The three com_ram entries matter by position: is_immutable_data reads entry 2 as the
// mutable-data flag, so the default leaves it at 0.
const std::map<ComponentKind, std::vector<uint64_t>> COMPONENT_DEFAULT_SETTING = {
    {com_cc_input, {2}},        {com_static_indexer, {0}}, {com_push_button, {0}}, {com_level_gate, {0}},
    {com_segment_display, {0}}, {com_keyboard, {0}},       {com_ram, {0, 0, 0}},   {com_level_delay_gate, {0, 0}},
    {com_cc_output, {0}},       {com_constant, {0}},
};

const std::map<ComponentKind, int64_t> MEMORY_COMPONENTS = {{com_ram, 256}};

PermanentId id(int64_t value) { return {value}; }

int64_t get_value(PermanentId permanent_id) { return permanent_id.value; }

// Negative ids count as valid, since inverse produces them from positive ones.
bool is_valid(PermanentId permanent_id) { return permanent_id.value != 0; }

PermanentId new_permanent_id() { return {random_int(0, std::numeric_limits<int64_t>::max())}; }

// XOR ignores argument order and undoes itself: 5 and 3 give 6, and mixing 6 with 3 gives 5 again.
// Mixing with NO_ID changes nothing, while mixing an id with itself yields NO_ID.
PermanentId mix(PermanentId a, PermanentId b) { return {a.value ^ b.value}; }

PermanentId mix(PermanentId a, PermanentId b, PermanentId c) { return {a.value ^ b.value ^ c.value}; }

// Negation maps 7 to -7 and back, and NO_ID to itself. It goes through checked_sub because the
// lowest 64-bit value has no positive counterpart.
PermanentId inverse(PermanentId permanent_id) { return {checked_sub(int64_t{0}, permanent_id.value)}; }

bool is_ghost(const Component& component) {
    return component.is_overlap_ghost || component.out_of_budget_ghost_kind != com_none;
}

// A non-zero third setting marks the contents as changeable even on an immutable RAM: settings {0,
// 0, 1} give false, {0, 0} give true.
bool is_immutable_data(const Component& component) {
    if (!component.is_immutable || component.kind != com_ram) return false;
    // Old or damaged files may lack the mutable-data flag: a missing one reads as 0.
    return component.settings.size() < 3 || component.settings[2] == 0;
}

// Check the variant's kind before calling; for the other kinds the cost field carries no meaning.
Cost get_explicit_cost(const CostVariant& variant) {
    if (variant.kind != cvk_explicit) {
        internal_fault("field 'cost' is not accessible for type 'CostVariant' using 'kind = " + to_text(variant.kind) +
                       "'");
    }
    return variant.cost;
}

std::string to_text(PermanentId permanent_id) { return std::to_string(permanent_id.value); }

std::string to_text(ComponentKind kind) { return enum_text(COMPONENT_KIND_NAMES, kind); }

// The view points at a string literal, so it stays valid for the whole run and needs no
// allocation. The bound check is needed because the enum's byte can hold numbers up to 255, past
// the last name.
std::string_view kind_name_view(ComponentKind kind) {
    return size_t(kind) < COMPONENT_KIND_NAMES.size() ? COMPONENT_KIND_NAMES[kind] : "";
}

std::string to_text(WireCompKind kind) { return enum_text(std::array<const char*, 2>{"wck_normal", "wck_bus"}, kind); }

std::string to_text(CostVariantKind kind) {
    return enum_text(std::array<const char*, 3>{"cvk_min_gate", "cvk_min_delay", "cvk_explicit"}, kind);
}

// As in the other inline tables, names stand in enum number order and the array size is written by
// hand, so a new enum value needs both changed.
std::string to_text(InitialDataKind kind) {
    return enum_text(std::array<const char*, 6>{"ini_zeroes", "ini_assembler", "ini_punch_card", "ini_file",
                                                "ini_hex_editor", "ini_persistent"},
                     kind);
}

}  // namespace korvella
