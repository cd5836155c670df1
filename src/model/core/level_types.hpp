// level_types: the campaign's level record and its vocabulary: level and
// hint kinds, level-UI elements and shared values, dialogue entries, the
// built-in level ids and the campaign record the level reader fills.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"

namespace korvella {

enum class LevelKind : uint8_t {
    misc = 0,
    combinational = 1,
    sequential = 2,
    architecture = 3,
    isa_test = 4,
    foundry = 5,
    preview_architecture = 6,
    preview_foundry = 7,
};
// As level files write them and to_text gives them.
inline constexpr std::array<const char*, 8> LEVEL_KIND_NAMES = {
    "misc",     "combinational", "sequential",           "architecture",
    "isa_test", "foundry",       "preview_architecture", "preview_foundry"};

// A schematic downloaded from the hub, opened read-only.
constexpr bool is_hub_preview(LevelKind kind) {
    return kind == LevelKind::preview_architecture || kind == LevelKind::preview_foundry;
}

enum HintKind : uint8_t { hk_misc = 0, hk_combinational = 1 };

enum UiElementKind : uint8_t {
    ui_text = 0,
    ui_disassembly_text = 1,
    ui_disassembly_text_address = 2,
    ui_disassembly_text_description = 3,
    ui_image = 4,
    ui_table = 5,
    ui_disassembly_table = 6,
};

enum DialogueKind : uint8_t {
    dia_info_left = 0,
    dia_info_centered = 1,
    dia_mentor_left = 2,
    dia_mentor_centered = 3,
    dia_mentor_smile = 4,
    dia_manual = 5,
    dia_overture = 6,
    dia_unlocks = 7,
    dia_initialize = 8,
    dia_finalize = 9,
};
inline constexpr std::array<const char*, 10> DIALOGUE_KIND_NAMES = {
    "dia_info_left", "dia_info_centered", "dia_mentor_left", "dia_mentor_centered", "dia_mentor_smile",
    "dia_manual",    "dia_overture",      "dia_unlocks",     "dia_initialize",      "dia_finalize"};

// The levels the program refers to by name; to_text gives the level id.
enum BuiltinLevelId : uint8_t {
    bl_main,
    bl_introduction,
    bl_nand_gate,
    bl_not_gate,
    bl_xor_gate,
    bl_always_on,
    bl_full_adder,
    bl_byte_adder,
    bl_multiply,
    bl_byte_divide,
    bl_counter,
    bl_dependency,
    bl_logic_gate_racer,
    bl_binary_racer,
    bl_negative_numbers,
    bl_hex_racer,
    bl_foundry,
    bl_sandbox,
    bl_preview_architecture,
    bl_preview_foundry,
    bl_score,
    bl_odd_number_of_signals,
    bl_overture_conditions,
    bl_overture_alu_1,
    bl_overture_1_registers,
    bl_overture_2_alu,
    bl_overture_3_immediates,
    bl_overture_4_program,
    bl_overture_5_conditionals,
    bl_binary_programming,
    bl_assembly_programming,
    bl_rivoruvu_decoder,
    bl_tower,
};

inline constexpr int BUILTIN_LEVEL_COUNT = 33;

// The two level ids that are not campaign levels.
inline const std::vector<std::string> UTILITY_LEVELS = {"sandbox", "foundry"};

// A level-UI value and the byte offset of its slot in the UI buffer, which the
// running simulation may overwrite.
template <typename T>
struct UiShared {
    T value{};
    int64_t offset = 0;
    bool operator==(const UiShared&) const = default;
};

// A slot only the running simulation writes; T names what it holds.
template <typename T>
struct UiReadonly {
    int64_t offset = 0;
    bool operator==(const UiReadonly&) const = default;
};

// Scoped: the GUI's FontFile has values of the same names, and level panels use both.
enum class UiFont : uint8_t { font_normal = 0, font_bold = 1 };
enum UiVerticalAlignment : uint8_t { ui_top = 0, ui_middle = 1, ui_bottom = 2 };
enum UiHorizontalAlignment : uint8_t { ui_left = 0, ui_center = 1, ui_right = 2 };

// The slots of one shown instruction: its word and the address it stands at.
struct UiInstruction {
    UiReadonly<uint64_t> machine_code{};
    UiReadonly<uint64_t> ip{};
    bool operator==(const UiInstruction&) const = default;
};

// Colours are 0xRRGGBBAA.
struct UiText {
    UiShared<Point> position{};
    UiShared<UiVerticalAlignment> v_align{};
    UiShared<UiFont> font{};
    UiShared<uint32_t> size{};
    UiShared<uint32_t> color{};
    UiShared<std::string> text{};
    bool operator==(const UiText&) const = default;
};

struct UiDisassemblyText {
    UiShared<Point> position{};
    UiShared<uint32_t> width{};
    UiShared<UiFont> font{};
    UiShared<uint32_t> size{};
    UiShared<uint32_t> color{};
    UiInstruction instruction{};
    std::string default_text{};
    bool operator==(const UiDisassemblyText&) const = default;
};

struct UiDisassemblyTextAddress {
    UiShared<Point> position{};
    UiShared<UiFont> font{};
    UiShared<uint32_t> size{};
    UiShared<uint32_t> color_address{};
    UiShared<uint32_t> color_instruction{};
    UiInstruction instruction{};
    bool operator==(const UiDisassemblyTextAddress&) const = default;
};

struct UiDisassemblyTextDescription {
    UiShared<Point> position{};
    UiShared<uint32_t> width{};
    UiShared<UiFont> font{};
    UiShared<uint32_t> size{};
    UiShared<uint32_t> color_instruction{};
    UiShared<uint32_t> color_description{};
    UiShared<uint32_t> color_row_header{};
    UiInstruction instruction{};
    std::string default_text{};
    bool operator==(const UiDisassemblyTextDescription&) const = default;
};

struct UiImage {
    UiShared<Point> position{};
    UiShared<UiHorizontalAlignment> h_align{};
    UiShared<UiVerticalAlignment> v_align{};
    UiShared<std::string> file{};  // as written; the panels look it up below the level's folder
    bool operator==(const UiImage&) const = default;
};

struct UiTableText {
    UiShared<bool> hidden{};
    UiShared<std::string> text{};
    bool operator==(const UiTableText&) const = default;
};

struct UiTableDimension {
    int64_t row = 0;
    int64_t row_output = 0;  // rows of a single cell, filled while the level runs
    int64_t column = 0;
    bool operator==(const UiTableDimension&) const = default;
};

// The output_remap key of the high-impedance state Z.
inline constexpr int64_t UI_HIGH_IMPEDANCE_KEY = std::numeric_limits<int64_t>::min();

struct UiTable {
    UiShared<Point> position{};
    UiShared<UiHorizontalAlignment> h_align{};
    UiShared<UiVerticalAlignment> v_align{};
    UiShared<UiFont> font{};
    UiShared<uint32_t> size{};
    UiShared<uint32_t> color{};
    UiShared<uint32_t> size_row_header{};
    UiShared<uint32_t> color_row_header{};
    UiShared<Point> spacing{};
    UiShared<bool> full_history{};
    std::vector<std::vector<UiTableText>> cells{};
    UiTableDimension dimension{};
    std::unordered_map<int64_t, std::string> output_remap{};
    bool operator==(const UiTable&) const = default;
};

struct UiDisassemblyTable {
    UiShared<Point> position{};
    UiShared<UiHorizontalAlignment> h_align{};
    UiShared<UiVerticalAlignment> v_align{};
    UiShared<UiFont> font{};
    UiShared<uint32_t> size{};
    UiShared<uint32_t> color{};
    UiShared<uint32_t> color_address{};
    UiShared<uint32_t> color_instruction{};
    UiShared<uint32_t> size_column_header{};
    UiShared<uint32_t> color_column_header{};
    UiShared<uint32_t> size_row_header{};
    UiShared<uint32_t> color_row_header{};
    UiShared<Point> spacing{};
    std::vector<UiInstruction> instructions{};  // output row r, column c: r * (column - 1) + c - 1
    std::vector<std::vector<UiTableText>> cells{};
    UiTableDimension dimension{};
    bool operator==(const UiDisassemblyTable&) const = default;
};

// One element of a level UI; kind says which record is used.
struct UiElement {
    std::string id{};
    UiShared<bool> hidden{};
    UiElementKind kind = ui_text;
    UiText text{};                                                // ui_text
    UiDisassemblyText disassembly_text{};                         // ui_disassembly_text
    UiDisassemblyTextAddress disassembly_text_address{};          // ui_disassembly_text_address
    UiDisassemblyTextDescription disassembly_text_description{};  // ui_disassembly_text_description
    UiImage image{};                                              // ui_image
    UiTable table{};                                              // ui_table
    UiDisassemblyTable disassembly_table{};                       // ui_disassembly_table
    bool operator==(const UiElement&) const = default;
};

struct LevelUi {
    std::string error{};
    std::vector<UiElement> ui_elements{};
    bool operator==(const LevelUi&) const = default;
};

struct DialogueEntry {
    DialogueKind kind = dia_info_left;
    std::string text{};
    // Another player's text (a hub schematic's description): drawn with its links ignored and only images
    // below the game's own folders.
    bool from_other_player = false;
    bool operator==(const DialogueEntry&) const = default;
};

struct Level {
    std::string level_id{};
    std::string title{};
    uint64_t background = 0;
    int16_t size = 0;
    std::string shared_data_folder{};
    LevelKind kind = LevelKind::misc;
    HintKind hint_kind = hk_misc;
    bool is_optional = false;
    bool complete_on_load = false;
    std::string next_level{};
    bool no_score = false;
    bool no_panel = false;
    bool no_state_ui = false;
    bool no_controls = false;
    LevelUi level_ui{};
    std::vector<LevelUi> hint_uis{};
    std::optional<LevelUi> solution_ui{};
    std::vector<DialogueEntry> dialogue{};
    std::vector<std::pair<std::string, std::string>> localized_labels{};
    std::vector<DialogueEntry> post_mortem{};
    std::vector<std::string> prerequisites{};
    std::vector<std::string> unlocks_special{};
    std::vector<std::string> unlocks_pages{};
    std::vector<ComponentKind> unlocks_components{};
    std::set<ComponentKind> unavailable_components{};
    std::vector<std::pair<ComponentKind, int64_t>> components_available{};  // insertion order kept
    std::map<ComponentKind, int64_t> modify_component_budget{};
    std::vector<std::string> copy_solution_to_level{};
    std::string copy_solution_to_architecture{};
    std::string copy_solution_to_foundry{};
    int64_t cycle_past_fail = 0;
    int64_t tests = 0;
    int64_t max_gate = 0;
    int64_t max_delay = 0;
    std::vector<std::string> delete_immutables_by_label{};
    std::string test_assembly_component{};
    std::vector<int64_t> test_instruction_count{};
    Bits arch_input_word_size{};
    std::string default_architecture{};
    std::string default_isa_spec{};
    bool immutable_isa = false;
    bool forced_wire_speed = false;
    bool operator==(const Level&) const = default;
};

// The loaded campaign, filled once at start-up. Both tables are ordered, so every walk over them, and every
// message and file line it produces, repeats run to run.
struct Campaign {
    std::map<std::string, Level> levels{};                          // by level id (the level's folder name)
    std::map<ComponentKind, std::string> component_unlock_level{};  // the level that unlocks each kind
    bool operator==(const Campaign&) const = default;
};

// Building shared values.
template <typename T>
UiShared<T> ui_shared(int64_t offset) {
    return {T{}, offset};
}

template <typename T>
UiShared<T> ui_shared(T value, int64_t offset) {
    return {std::move(value), offset};
}

template <typename T>
UiReadonly<T> ui_readonly(int64_t offset) {
    return {offset};
}

// Names of values; an unknown number gives the empty text.
std::string to_text(LevelKind kind);
std::string to_text(BuiltinLevelId level);
std::string to_text(UiElementKind kind);
std::string to_text(DialogueKind kind);

}  // namespace korvella
