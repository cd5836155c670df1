#include "model/isa_spec/instruction_reader.hpp"

#include "model/isa_spec/asserts.hpp"
#include "model/isa_spec/bit_pattern.hpp"
#include "model/isa_spec/decoder_gen.hpp"
#include "model/isa_spec/syntax_line.hpp"
#include "model/isa_spec/virtual_operands.hpp"
#include "model/isa_spec/when_branches.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_TOO_MANY_OPERANDS{3133726426549472884, "Too many virtual operands"};
const TranslatableText TEXT_PATTERN_DESCRIPTION{3133758295598661589, "Description in patterns must be left empty"};

constexpr uint8_t ALL_PATTERNS = 255;

// The working values that the readers of one definition share.
struct DefinitionNames {
    OperandSet pattern_operands{};
    std::vector<std::string> variable_names{};
};

// The plain bit pattern, optional once there are when branches.
IsaRead<> read_plain_branch(StreamSlice& s, IsaSpec& spec, InstructionUnbranched& instruction,
                            const DefinitionNames& names) {
    RestorePoint before = checkpoint(s);
    IsaRead<std::string> pattern = get_bit_pattern(s, names.pattern_operands, names.variable_names, bpu_instruction);
    if (!pattern.ok) {
        if (instruction.chunks.empty()) return pass_failure<std::monostate>(pattern);
        restore(s, before);
        return {};
    }
    return add_branch(instruction, spec.field_types, spec.instruction_decoders, exp_num(1), pattern.value);
}

// "# text" on the line right after the encodings; the LF stays in the stream.
std::string read_description(StreamSlice& s) {
    std::string description;
    char after = peek(s, 1);
    if (peek(s) != '#' || (after != ' ' && after != '\t')) return description;
    skip(s, 1, tk_none);
    skip_whitespaces(s);
    while (!finished(s) && peek(s) != '\n') {
        char c = read(s, tk_text);
        if (c != '\r') description.push_back(c);
    }
    return description;
}

void describe_decoders(IsaSpec& spec, size_t first, const std::string& description) {
    if (!spec.instruction_decoders) return;
    std::vector<InstructionDecoder>& decoders = *spec.instruction_decoders;
    for (size_t i = first; i < decoders.size(); ++i) decoders[i].description = description;
}

IsaRead<> read_definition(StreamSlice& s, IsaSpec& spec, InstructionUnbranched& instruction) {
    DefinitionNames names;
    IsaRead<> step = get_syntax(s, instruction, names.pattern_operands, names.variable_names, spec.instruction_decoders,
                                spec, ALL_PATTERNS);
    if (!step.ok) return step;
    step = get_virtuals(s, instruction, names.variable_names);
    if (!step.ok) return step;
    if (instruction.operands.size() > MAX_INSTRUCTION_OPERANDS) return read_failure(TEXT_TOO_MANY_OPERANDS);
    step = get_asserts(s, instruction, names.variable_names);
    if (!step.ok) return step;
    step = get_ifs(s, names.pattern_operands, spec.field_types, instruction, spec.instruction_decoders,
                   names.variable_names);
    if (!step.ok) return step;
    return read_plain_branch(s, spec, instruction, names);
}

IsaRead<> read_pattern_body(StreamSlice& s, const IsaSpec& spec, uint8_t pattern_index,
                            InstructionDebranched& instruction) {
    DefinitionNames names;
    InstructionDecoders no_decoders;
    IsaRead<> step =
        get_syntax(s, instruction, names.pattern_operands, names.variable_names, no_decoders, spec, pattern_index);
    if (!step.ok) return step;
    step = get_virtuals(s, instruction, names.variable_names);
    if (!step.ok) return step;
    step = get_asserts(s, instruction, names.variable_names);
    if (!step.ok) return step;
    IsaRead<std::string> pattern = get_bit_pattern(s, names.pattern_operands, names.variable_names, bpu_pattern_body);
    if (!pattern.ok) return pass_failure<std::monostate>(pattern);
    instruction.bit_pattern = pattern.value;
    skip_newlines(s);
    if (!finished(s)) return read_failure(TEXT_PATTERN_DESCRIPTION);
    return {};
}

}  // namespace

IsaRead<InstructionUnbranched> get_instruction(StreamSlice& s, IsaSpec& spec) {
    size_t first_decoder = spec.instruction_decoders ? spec.instruction_decoders->size() : 0;
    InstructionUnbranched instruction;
    IsaRead<> definition = read_definition(s, spec, instruction);
    if (!definition.ok) return pass_failure<InstructionUnbranched>(definition);
    instruction.description = read_description(s);
    describe_decoders(spec, first_decoder, instruction.description);
    return {true, "", instruction};
}

IsaRead<InstructionDebranched> get_instruction(StreamSlice& s, const IsaSpec& spec, uint8_t pattern_index) {
    InstructionDebranched instruction;
    IsaRead<> body = read_pattern_body(s, spec, pattern_index, instruction);
    if (!body.ok) return pass_failure<InstructionDebranched>(body);
    return {true, "", instruction};
}

}  // namespace korvella
