// model_types: what one placed component is: its kind, stable id, settings,
// where its values live in the simulation state, its memory description and
// its cost setting. Plain values, copied freely between threads as copies.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/allocation.hpp"
#include "model/core/geometry.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

// Stored as a 16-bit number; retired kinds keep their numbers so files keep their meaning.
enum ComponentKind : uint8_t {
    com_none = 0,
    com_off = 1,
    com_on = 2,
    com_not_bit = 3,
    com_and_bit = 4,
    com_and_3_bit = 5,
    com_nand_bit = 6,
    com_or_bit = 7,
    com_or_3_bit = 8,
    com_nor_bit = 9,
    com_xor_bit = 10,
    com_xnor_bit = 11,
    com_switch_bit = 12,
    com_delay_line_bit = 13,
    com_register_bit = 14,
    com_full_adder = 15,
    com_maker_bit_8 = 16,
    com_splitter_bit_8 = 17,
    com_not_word = 18,
    com_or_word = 19,
    com_and_word = 20,
    com_nand_word = 21,
    com_nor_word = 22,
    com_xor_word = 23,
    com_xnor_word = 24,
    com_switch_word = 25,
    com_equal = 26,
    com_less_u = 27,
    com_less_s = 28,
    com_neg = 29,
    com_add = 30,
    com_mul = 31,
    com_div = 32,
    com_lsl = 33,
    com_lsr = 34,
    com_rol = 35,
    com_ror = 36,
    com_asr = 37,
    com_counter = 38,
    com_register_word = 39,
    com_level_output_8_pin = 40,
    com_level_delay_gate = 41,
    com_mux = 42,
    com_decoder_1 = 43,
    com_decoder_2 = 44,
    com_decoder_3 = 45,
    com_constant = 46,
    com_splitter_word_2 = 47,
    com_maker_word_2 = 48,
    com_clz = 49,
    com_register_word_config = 50,
    com_probe_wire_asm = 51,
    com_push_button = 52,
    com_pipelined_load_port = 53,
    com_load_port = 54,
    com_delay_line_word = 55,
    com_store_port = 56,
    com_ctz = 57,
    com_cc_level_output = 58,
    com_level_gate = 59,
    com_level_input_1_pin = 60,
    com_level_input_word = 61,
    com_level_input_switched = 62,
    com_level_input_2_pin = 63,
    com_level_input_3_pin = 64,
    com_level_input_4_pin = 65,
    com_deleted_16 = 66,
    com_deleted_17 = 67,
    com_level_output_1_pin = 68,
    com_level_output_word = 69,
    com_level_output_switched = 70,
    com_deleted_2 = 71,
    com_deleted_3 = 72,
    com_level_output_2_pin = 73,
    com_level_output_3_pin = 74,
    com_level_output_4_pin = 75,
    com_deleted_18 = 76,
    com_level_output_counter = 77,
    com_custom = 78,
    com_cc_input = 79,
    com_cc_input_buffer = 80,
    com_cc_output = 81,
    com_probe_memory_bit = 82,
    com_probe_memory_word = 83,
    com_probe_wire_bit = 84,
    com_probe_wire_word = 85,
    com_deleted_20 = 86,
    com_halt = 87,
    com_deleted_1 = 88,
    com_segment_display = 89,
    com_static_value = 90,
    com_screen = 91,
    com_time = 92,
    com_keyboard = 93,
    com_static_eval = 94,
    com_verilog_input = 95,
    com_verilog_output = 96,
    com_maker_word_4 = 97,
    com_maker_word_8 = 98,
    com_splitter_word_4 = 99,
    com_splitter_word_8 = 100,
    com_static_indexer = 101,
    com_deleted_7 = 102,
    com_deleted_8 = 103,
    com_inc = 104,
    com_deleted_19 = 105,
    com_cc_level_input = 106,
    com_deleted_9 = 107,
    com_mod = 108,
    com_splitter_bit_2 = 109,
    com_splitter_bit_4 = 110,
    com_maker_bit_2 = 111,
    com_maker_bit_4 = 112,
    com_deleted_10 = 113,
    com_concatenator_2 = 114,
    com_concatenator_4 = 115,
    com_concatenator_8 = 116,
    com_static_indexer_config = 117,
    com_ram = 118,
    com_delay_line_word_config = 119,
    com_deleted_11 = 120,
    com_deleted_12 = 121,
    com_deleted_13 = 122,
    com_deleted_14 = 123,
    com_deleted_15 = 124,
};

inline constexpr int COMPONENT_KIND_COUNT = 125;

// The map's gates to levels, plain or with a delay condition.
constexpr bool is_level_gate(ComponentKind kind) { return kind == com_level_gate || kind == com_level_delay_gate; }

enum WireCompKind : uint8_t { wck_normal = 0, wck_bus = 1 };

enum CostVariantKind : uint8_t { cvk_min_gate = 0, cvk_min_delay = 1, cvk_explicit = 2 };

enum InitialDataKind : uint8_t {
    ini_zeroes = 0,
    ini_assembler = 1,
    ini_punch_card = 2,
    ini_file = 3,
    ini_hex_editor = 4,
    ini_persistent = 5,
};

struct PermanentId {
    int64_t value = 0;
    auto operator<=>(const PermanentId&) const = default;
};

inline constexpr PermanentId NO_ID{0};

// Where one value lives in the simulation state.
struct ValueStructure {
    WireCompKind kind = wck_normal;  // only a bus has its Z flag read
    Allocation index = NO_ALLOC;
    Allocation replay_index = NO_ALLOC;  // preferred by readers unless NO_ALLOC
    Bits word_size{};
    int16_t input_count = 0;
    uint16_t output_index = 0;
    int64_t any_top_level_wire_id = 0;
    bool operator==(const ValueStructure&) const = default;
};

struct LinkedComponent {
    PermanentId permanent_id{};
    PermanentId inner_id{};
    std::string name{};
    int64_t offset = 0;
    Bits word_size{};
    bool operator==(const LinkedComponent&) const = default;
};

struct LinkedIndex {
    std::string name{};
    int64_t pointer = 0;
    Bits word_size{};
    std::string sim_address{};
    int64_t component_id = 0;
    Point position{};
    bool custom_is_bit = false;
    PermanentId custom_permanent_id{};
    bool operator==(const LinkedIndex&) const = default;
};

struct PortData {
    int64_t component_id = 0;
    int64_t enable_pointer = 0;
    int64_t data_pointer = 0;
    Bits address_size{};
    Bits port_size{};
    bool can_enable_be_z = false;
    bool is_load = false;
    bool critical_path = false;
    bool circular_dependency = false;
    bool operator==(const PortData&) const = default;
};

// A program file path relative to the schematic's folder.
struct AsmRelativePath {
    std::string value{};
    auto operator<=>(const AsmRelativePath&) const = default;
};

struct Cost {
    int64_t gate = 0;
    int64_t delay = 0;
    bool operator==(const Cost&) const = default;
};

// A point of a level's score frontier: gate and delay scores and the cycles the solution took.
struct Score {
    int64_t gate = 0;
    int64_t delay = 0;
    int64_t cycle = 0;
    bool operator==(const Score&) const = default;
};

struct CostVariant {
    CostVariantKind kind = cvk_min_gate;
    Cost cost{};  // cvk_explicit
    bool operator==(const CostVariant&) const = default;
};

// The live memory of a memory component; the handles name memory shared with the simulation.
struct Buffer {
    Bytes size{};
    bool is_little_endian = false;
    int64_t data = 0;
    int64_t reset_data = 0;
    int64_t settings = 0;
    InitialDataKind init_data = ini_zeroes;
    int64_t generation = 0;
    bool operator==(const Buffer&) const = default;
};

struct BufferInitializeInfo {
    Bytes size{};
    bool is_little_endian = false;
    InitialDataKind init_data = ini_zeroes;
    int64_t generation = 0;
    bool operator==(const BufferInitializeInfo&) const = default;
};

// One placed component. Fields marked "saved" are stored in schematic files (and copied for the saver thread,
// board/schematics.cpp); the others are working values rebuilt at run time.
struct Component {
    ComponentKind kind = com_none;  // saved
    Point position{};               // saved
    uint8_t rotation = 0;           // saved, quarter turns 0..3
    PermanentId permanent_id{};     // saved
    PermanentId parent_permanent_id{};
    PermanentId top_level_permanent_id{};
    bool is_late_version = false;
    int64_t other_version = 0;
    std::vector<ValueStructure> inputs{};
    std::vector<ValueStructure> outputs{};
    ValueStructure memory{};
    uint16_t global_input_start = 0;
    std::vector<uint64_t> settings{};  // saved
    int16_t ui_order = 0;              // saved
    std::string user_label{};          // saved
    std::string custom_string{};       // saved
    Bits word_size{};                  // saved, may be a sentinel
    Bits computed_word_size{};
    std::vector<LinkedComponent> linked_components{};  // saved
    std::vector<LinkedIndex> linked_indexes{};
    bool is_overlap_ghost = false;
    ComponentKind out_of_budget_ghost_kind = com_none;
    int64_t calculated_gate = 0;
    int64_t calculated_delay = 0;
    int64_t parent_ram_id = 0;
    int64_t cc_input_custom_delay = 0;
    Buffer buffer{};
    BufferInitializeInfo buffer_info{};                          // saved: size, byte order, init kind
    int64_t custom_id = 0;                                       // saved, com_custom
    std::map<PermanentId, Bits> custom_explicit_word_sizes{};    // saved, com_custom
    std::map<std::string, AsmRelativePath> selected_programs{};  // saved
    std::vector<PortData> connected_port_data{};
    int64_t port_index_on_ram = 0;
    bool is_immutable = false;   // saved
    CostVariant cost_variant{};  // saved
    std::string inlined_ram_custom_path{};
    uint32_t draw_index = 0;
    uint32_t draw_index_static_value = 0;
    uint32_t draw_index_segment_display = 0;
    uint32_t draw_index_bit_watchee = 0;
    uint32_t draw_index_word_watchee = 0;
    uint32_t draw_index_byte_port_color = 0;
    uint32_t draw_index_screen = 0;
    uint32_t draw_index_comment = 0;
    uint32_t draw_index_button = 0;
    uint32_t draw_mode_button = 0;
    uint32_t draw_index_io = 0;
    bool operator==(const Component&) const = default;
};

// Default settings of new components; kinds not listed have none.
extern const std::map<ComponentKind, std::vector<uint64_t>> COMPONENT_DEFAULT_SETTING;

// Default memory size in bytes of the memory kinds.
extern const std::map<ComponentKind, int64_t> MEMORY_COMPONENTS;

// Permanent ids.
PermanentId id(int64_t value);
int64_t get_value(PermanentId permanent_id);
bool is_valid(PermanentId permanent_id);
PermanentId new_permanent_id();
PermanentId mix(PermanentId a, PermanentId b);
PermanentId mix(PermanentId a, PermanentId b, PermanentId c);
PermanentId inverse(PermanentId permanent_id);

// Component queries.
bool is_ghost(const Component& component);
bool is_immutable_data(const Component& component);
Cost get_explicit_cost(const CostVariant& variant);  // InternalError unless cvk_explicit

// Names of values; an unknown number gives the empty text.
std::string to_text(PermanentId permanent_id);
std::string to_text(ComponentKind kind);
std::string_view kind_name_view(ComponentKind kind);  // to_text's name, for writers that append it
std::string to_text(WireCompKind kind);
std::string to_text(CostVariantKind kind);
std::string to_text(InitialDataKind kind);

}  // namespace korvella

template <>
struct std::hash<korvella::PermanentId> {
    size_t operator()(korvella::PermanentId permanent_id) const noexcept {
        return std::hash<int64_t>{}(permanent_id.value);
    }
};
