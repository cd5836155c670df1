/*
 * Gives level, UI element and dialogue kinds their text by using the enum's number as an index
 * into a table of names. Each table must therefore keep the order of its enum.
 */
#include "model/core/level_types.hpp"

#include <array>

#include "model/core/enum_text.hpp"

namespace korvella {

namespace {

// Indexed by BuiltinLevelId, so a new id needs its name at the same position and a higher
// BUILTIN_LEVEL_COUNT. Surplus names fail to compile, but missing ones leave null pointers at the
// end.
constexpr std::array<const char*, BUILTIN_LEVEL_COUNT> BUILTIN_LEVEL_NAMES = {
    "main",
    "introduction",
    "nand_gate",
    "not_gate",
    "xor_gate",
    "always_on",
    "full_adder",
    "byte_adder",
    "multiply",
    "byte_divide",
    "counter",
    "dependency",
    "logic_gate_racer",
    "binary_racer",
    "negative_numbers",
    "hex_racer",
    "foundry",
    "sandbox",
    "preview_architecture",
    "preview_foundry",
    "score",
    "odd_number_of_signals",
    "overture_conditions",
    "overture_alu_1",
    "overture_1_registers",
    "overture_2_alu",
    "overture_3_immediates",
    "overture_4_program",
    "overture_5_conditionals",
    "binary_programming",
    "assembly_programming",
    "rivoruvu_decoder",
    "tower",
};

}  // namespace

// LevelKind is a scoped enum and doesn't convert to an index by itself, hence the cast.
std::string to_text(LevelKind kind) { return enum_text(LEVEL_KIND_NAMES, static_cast<size_t>(kind)); }

std::string to_text(BuiltinLevelId level) { return enum_text(BUILTIN_LEVEL_NAMES, level); }

std::string to_text(UiElementKind kind) {
    return enum_text(
        std::array<const char*, 7>{"ui_text", "ui_disassembly_text", "ui_disassembly_text_address",
                                   "ui_disassembly_text_description", "ui_image", "ui_table", "ui_disassembly_table"},
        kind);
}

std::string to_text(DialogueKind kind) { return enum_text(DIALOGUE_KIND_NAMES, kind); }

}  // namespace korvella
