// decoding: what the instruction explainer says about the byte it shows, as markup: the mode the top two bits
// choose, the label over each group of bits and the sentence on what the byte does, under what the level has
// explained so far (the flags of InstructionOvertureData). Every reading is made afresh from the byte; nothing
// is kept. Pure functions; the texts come from the active language.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/translations.hpp"
#include "presenter/state/popups.hpp"

namespace korvella::instruction_overture {

// Bits 7 and 6 of the byte.
enum InstructionMode : uint8_t { imo_immediate = 0, imo_alu = 1, imo_move = 2, imo_condition = 3 };

inline const TranslatableText TEXT_MODE_NAMES[4] = {{3133754909668901048, "Immediate"},
                                                    {3133726521666422399, "ALU"},
                                                    {3133798983752580592, "Move"},
                                                    {3133792046368194170, "Condition"}};
inline const TranslatableText TEXT_REGISTER{3133743723329256095, "REG {nr}"};
inline const TranslatableText TEXT_OUTPUT{3133731185395052385, "OUTPUT"};
inline const TranslatableText TEXT_INPUT{3133781322935207536, "INPUT"};
inline const TranslatableText TEXT_UNUSED{3133753665446068319, "UNUSED"};
inline const TranslatableText TEXT_NEVER{3133739935096343723, "Never"};
inline const TranslatableText TEXT_ALWAYS{3133725145891843959, "Always"};
inline const TranslatableText TEXT_WHEN{3133738497477227061, "When [color=#e49f44]result {condition} 0[/color]"};
inline const TranslatableText TEXT_IMMEDIATE_SENTENCE{3133710141348037745, "Immediate: {nr}"};
inline const TranslatableText TEXT_ALU_SENTENCE{
    3133789294533225655,
    "{operation} [color=#DD6576][bold]REG 1[/bold][/color] and [color=#DD6576][bold]REG 2[/bold][/color]"};
inline const TranslatableText TEXT_MOVE_SENTENCE{3133741846451178700, "Move to {to} from {from}"};
inline const TranslatableText TEXT_NEVER_SENTENCE{3133767413863640193,
                                                  "Never move [color=#DD6576][bold]REG 0[/bold][/color] to counter"};
inline const TranslatableText TEXT_ALWAYS_SENTENCE{3133789662716409733,
                                                   "Always move [color=#DD6576][bold]REG 0[/bold][/color] to counter"};
inline const TranslatableText TEXT_WHEN_SENTENCE{
    3133759958585065722,
    "When [color=#e49f44]result {condition} 0[/color], move [color=#DD6576][bold]REG 0[/bold][/color] to counter"};

// The mode as the level has explained it: a Move whatever the byte while the modes are not known.
InstructionMode read_mode(const InstructionOvertureData& data);

// A group's label, "[center]…[/center]" (empty: the group shows neither label nor bracket), and the fragment
// of the sentence it gives.
struct GroupReading {
    std::string label{};
    std::string fragment{};
    bool operator==(const GroupReading&) const = default;
};

std::string read_mode_label(const InstructionOvertureData& data, InstructionMode mode);
GroupReading read_upper(InstructionMode mode, uint8_t instruction);                  // bits 5 to 3
GroupReading read_lower(InstructionMode mode, const InstructionOvertureData& data);  // bits 2 to 0
// Empty when the byte's mode is not explained far enough for a sentence.
std::string describe_instruction(InstructionMode mode, const InstructionOvertureData& data,
                                 const std::string& upper_fragment, const std::string& lower_fragment);

// All of it for the byte as it stands.
struct InstructionReading {
    InstructionMode mode = imo_move;
    std::string mode_label{};
    GroupReading upper{};
    GroupReading lower{};
    std::string sentence{};
    bool operator==(const InstructionReading&) const = default;
};
InstructionReading read_instruction(const InstructionOvertureData& data);

}  // namespace korvella::instruction_overture
