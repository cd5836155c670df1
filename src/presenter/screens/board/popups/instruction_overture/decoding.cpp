/*
 * Splits an instruction byte into a 2-bit mode and two 3-bit groups and turns them into labels and
 * a sentence. read_instruction runs the steps in order: the mode decides how the groups are read,
 * and their fragments are then put into the sentence. The known flags in the data hold back what
 * is not to be shown yet, mostly by leaving texts empty.
 */
#include "presenter/screens/board/popups/instruction_overture/decoding.hpp"

#include <array>

#include "model/core/errors.hpp"

namespace korvella::instruction_overture {

namespace {

// The symbols of the condition codes. The first two are never shown: they stand for Never and Always.
const std::array<std::string, 8> CONDITION_SYMBOLS{
    std::string(1, '\0'), std::string(1, '\x01'), "=", "\u2260", "<", "\u2265", "\u2264", ">"};
// Operations 6 and 7 are unused; their name is translated.
const std::array<std::string, 6> OPERATION_NAMES{"NAND", "OR", "AND", "NOR", "ADD", "SUB"};
const std::string UNKNOWN_NAME = "???";

// Bits 3 to 5. For 157, binary 10 011 101, the mode is 2, the upper field 3 and the lower field 5.
uint8_t upper_field(uint8_t instruction) { return (instruction >> 3) & 7; }
uint8_t lower_field(uint8_t instruction) { return instruction & 7; }

std::string centred(const std::string& label) { return "[center]" + label + "[/center]"; }
// The colours of a move's operands and of a calculation's operation.
std::string operand_markup(const std::string& name) { return "[color=#DD6576][bold]" + name + "[/bold][/color]"; }
std::string operation_markup(const std::string& name) { return "[color=#E49F44][bold]" + name + "[/bold][/color]"; }

std::string register_name(uint8_t number) { return translate(TEXT_REGISTER, {{"nr", std::to_string(number)}}); }

// Codes 0 to 5 name registers; 6 is the port, 7 names nothing.
std::string destination_name(uint8_t code) {
    if (code < 6) return register_name(code);
    return code == 6 ? translate(TEXT_OUTPUT) : UNKNOWN_NAME;
}
// Numbered like destination_name, except that code 6 is the input instead of the output.
std::string source_name(uint8_t code) {
    if (code < 6) return register_name(code);
    return code == 6 ? translate(TEXT_INPUT) : UNKNOWN_NAME;
}
// The table has six entries, so codes 6 and 7 must not reach the index.
std::string operation_name(uint8_t code) { return code < 6 ? OPERATION_NAMES[code] : translate(TEXT_UNUSED); }

std::string condition_label(uint8_t code) {
    if (code == 0) return translate(TEXT_NEVER);
    if (code == 1) return translate(TEXT_ALWAYS);
    return translate(TEXT_WHEN, {{"condition", CONDITION_SYMBOLS[code]}});
}

// Recognises the condition by its symbol, not its code, so the entries of CONDITION_SYMBOLS must
// stay distinct and read_lower must pass them on without markup.
std::string describe_condition(const std::string& condition) {
    if (condition == CONDITION_SYMBOLS[0]) return translate(TEXT_NEVER_SENTENCE);
    if (condition == CONDITION_SYMBOLS[1]) return translate(TEXT_ALWAYS_SENTENCE);
    return translate(TEXT_WHEN_SENTENCE, {{"condition", condition}});
}

}  // namespace

InstructionMode read_mode(const InstructionOvertureData& data) {
    // The shift leaves 0 to 3. While modes are unknown, the byte is read as a move whatever its
    // top bits are.
    return data.modes_known ? static_cast<InstructionMode>(data.instruction >> 6) : imo_move;
}

std::string read_mode_label(const InstructionOvertureData& data, InstructionMode mode) {
    if (!data.modes_known) return "";
    return centred("[bold]" + translate(TEXT_MODE_NAMES[mode]) + "[/bold]");
}

GroupReading read_upper(InstructionMode mode, uint8_t instruction) {
    // The other modes do not use the upper group, so its reading stays empty.
    if (mode != imo_move) return {};
    const std::string destination = operand_markup(destination_name(upper_field(instruction)));
    return {centred(destination), destination};
}

GroupReading read_lower(InstructionMode mode, const InstructionOvertureData& data) {
    const uint8_t code = lower_field(data.instruction);
    switch (mode) {
    case imo_immediate: return {};
    case imo_alu: {
        const std::string operation = operation_markup(operation_name(code));
        // Codes 6 and 7 still get a label, but the empty fragment tells describe_instruction to
        // report the operation as unused.
        return {centred(operation), code < 6 ? operation : ""};
    }
    case imo_move: {
        const std::string source = operand_markup(source_name(code));
        return {centred(source), source};
    }
    case imo_condition:
        if (!data.conditions_known) return {};
        // The label is for display; the fragment is the bare symbol that describe_condition
        // compares.
        return {centred(condition_label(code)), CONDITION_SYMBOLS[code]};
    }
    internal_fault("unknown instruction mode");
}

std::string describe_instruction(InstructionMode mode, const InstructionOvertureData& data,
                                 const std::string& upper_fragment, const std::string& lower_fragment) {
    switch (mode) {
    case imo_immediate:
        if (!data.immediate_known) return "";
        // Uses the whole byte as the number, not one of its groups.
        return translate(TEXT_IMMEDIATE_SENTENCE, {{"nr", std::to_string(data.instruction)}});
    case imo_alu:
        // Tested first, so the sentence is not built around a missing operation.
        if (lower_fragment.empty()) return translate(TEXT_UNUSED);
        return translate(TEXT_ALU_SENTENCE, {{"operation", lower_fragment}});
    case imo_move: return translate(TEXT_MOVE_SENTENCE, {{"to", upper_fragment}, {"from", lower_fragment}});
    case imo_condition:
        if (!data.conditions_known) return "";
        return describe_condition(lower_fragment);
    }
    // Reached just by a mode outside the four cases, each of which returns.
    internal_fault("unknown instruction mode");
}

InstructionReading read_instruction(const InstructionOvertureData& data) {
    InstructionReading reading;
    reading.mode = read_mode(data);
    reading.mode_label = read_mode_label(data, reading.mode);
    reading.upper = read_upper(reading.mode, data.instruction);
    reading.lower = read_lower(reading.mode, data);
    // Comes last because it needs the fragments of both groups. For a move with upper field 0 and
    // lower field 6, it gets register 0 as "to" and the input as "from".
    reading.sentence = describe_instruction(reading.mode, data, reading.upper.fragment, reading.lower.fragment);
    return reading;
}

}  // namespace korvella::instruction_overture
