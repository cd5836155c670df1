/*
 * Reads successive "when" lines and turns each into one branch of the instruction. For every line
 * read_when takes the condition, the colon and the bit pattern in that order, then passes
 * condition and pattern to add_branch together with the decoders. Branches are therefore added in
 * source order, and the first line without the keyword ends the loop in success, even if there was
 * no branch at all.
 */
#include "model/isa_spec/when_branches.hpp"

#include "model/isa_spec/bit_pattern.hpp"
#include "model/isa_spec/decoder_gen.hpp"
#include "model/isa_spec/expression_parser.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_EXPECTED_BLANK{3133768066163358870, "Expected whitespace after 'when'"};
const TranslatableText TEXT_BAD_CONDITION{3133759877879891546,
                                          "Could not interpret 'when'-condition expression: {err}"};
const TranslatableText TEXT_WHEN_EXPECTED_COLON{3133723037984432484, "Expected ':' after 'when'-condition"};

// One line; false in `value` when the line is none and was left alone.
IsaRead<bool> read_when(StreamSlice& s, const OperandSet& pattern_operands, const FieldTypes& field_types,
                        InstructionUnbranched& instruction, InstructionDecoders& decoders,
                        const std::vector<std::string>& variable_names) {
    // Taken before the blanks, so that a line of another kind gets its indentation back.
    RestorePoint line_start = checkpoint(s);
    skip_whitespaces(s);
    if (!matches(s, "when", true, tk_keyword)) {
        restore(s, line_start);
        return {true, "", false};
    }
    // The keyword match does not look at the next character, so "whenever" gets this far and fails
    // for want of a blank. A comment moves the index too and thus counts as one.
    int64_t before_blank = get_index(s);
    skip_whitespaces(s);
    if (get_index(s) == before_blank) return read_failure<bool>(TEXT_EXPECTED_BLANK);
    ReadResult<ExpRef> condition = get_expression(s, variable_names);
    if (!condition.error.empty() || !condition.value) {
        return read_failure<bool>(TEXT_BAD_CONDITION, {{"err", condition.error}});
    }
    if (!matches(s, ':', true, tk_separator)) return read_failure<bool>(TEXT_WHEN_EXPECTED_COLON);
    IsaRead<std::string> pattern = get_bit_pattern(s, pattern_operands, variable_names, bpu_instruction);
    if (!pattern.ok) return pass_failure<bool>(pattern);
    // Condition and pattern are both complete here; an error in either returns earlier and adds no
    // branch for this line.
    IsaRead<> branch = add_branch(instruction, field_types, decoders, condition.value, pattern.value);
    if (!branch.ok) return pass_failure<bool>(branch);
    return {true, "", true};
}

}  // namespace

IsaRead<> get_ifs(StreamSlice& s, const OperandSet& pattern_operands, const FieldTypes& field_types,
                  InstructionUnbranched& instruction, InstructionDecoders& decoders,
                  const std::vector<std::string>& variable_names) {
    for (;;) {
        IsaRead<bool> line = read_when(s, pattern_operands, field_types, instruction, decoders, variable_names);
        if (!line.ok) return pass_failure<std::monostate>(line);
        if (!line.value) return {};
    }
}

}  // namespace korvella
