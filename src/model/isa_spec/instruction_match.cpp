#include "model/isa_spec/instruction_match.hpp"

#include <algorithm>

#include "model/isa_spec/bit_layout.hpp"
#include "model/isa_spec/fixed_syntax.hpp"

namespace korvella {

namespace {

// The fixed-text test on the stream's position; it moves nothing.
PreParseResult check_fixed_text(StreamSlice& s, const std::vector<Syntax>& syntax, const IsaSpec& spec) {
    RestorePoint start = checkpoint(s);
    PreParseResult result = pre_parse_instruction(s, syntax, spec);
    restore(s, start);
    return result;
}

InstParseResult pattern_error(int64_t end_index, std::string message, int64_t priority) {
    InstParseResult result;
    result.end_index = end_index;
    result.is_err = true;
    result.error = std::move(message);
    result.error_priority = priority;
    return result;
}

}  // namespace

std::vector<InstIncompleteParseResult> parse_instruction(StreamSlice& s, const InstructionUnbranched& instruction,
                                                         MatchContext& ctx) {
    PreParseResult fixed_text = check_fixed_text(s, instruction.syntax, *ctx.spec);
    if (!fixed_text.error.empty()) {
        InstIncompleteParseResult failure;
        failure.is_err = true;
        failure.error = fixed_text.error;
        failure.error_priority = fixed_text.priority;
        return {failure};
    }
    std::vector<OperandValue> values;
    std::vector<OperandName> names;
    std::vector<InstIncompleteParseResult> readings =
        parse_instruction_syntax_part(s, instruction.syntax, instruction.operands, 0, 0, ctx, values, names, mu_line);
    for (InstIncompleteParseResult& reading : readings) {
        std::reverse(reading.pattern_substitutions.begin(), reading.pattern_substitutions.end());
    }
    return readings;
}

std::vector<InstParseResult> parse_instruction(StreamSlice& s, const InstructionDebranched& pattern_instruction,
                                               MatchContext& ctx) {
    PreParseResult fixed_text = check_fixed_text(s, pattern_instruction.syntax, *ctx.spec);
    if (!fixed_text.error.empty()) return {pattern_error(0, fixed_text.error, fixed_text.priority)};
    std::vector<OperandValue> values;
    std::vector<OperandName> names;
    std::vector<InstIncompleteParseResult> readings = parse_instruction_syntax_part(
        s, pattern_instruction.syntax, pattern_instruction.operands, 0, 0, ctx, values, names, mu_pattern);
    InstParseResult best = pattern_error(0, "", 0);
    std::vector<InstParseResult> matches;
    matches.reserve(readings.size());
    for (InstIncompleteParseResult& reading : readings) {
        if (reading.is_err) {
            if (reading.error_priority > best.error_priority) {
                best = pattern_error(reading.end_index, reading.error, reading.error_priority);
            }
            continue;
        }
        std::reverse(reading.pattern_substitutions.begin(), reading.pattern_substitutions.end());
        IsaRead<InstructionBits> bits =
            get_bit_pattern(pattern_instruction.bit_pattern, *ctx.spec, pattern_instruction, reading.values,
                            reading.pattern_substitutions, bpu_pattern_body);
        if (!bits.ok) return {pattern_error(reading.end_index, bits.error, TOP_PRIORITY)};
        matches.push_back({reading.end_index, false, std::move(bits.value), std::move(reading.values),
                           std::move(reading.tokens), "", 0});
    }
    if (matches.empty()) return {best};
    return matches;
}

}  // namespace korvella
