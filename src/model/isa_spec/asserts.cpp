/*
 * Reads consecutive assert lines into an instruction's list, stopping without an error at the
 * first line that is not one. Both public overloads share one loop and differ only in the
 * instruction type whose list they fill. A line counts as an assert once "assert" and "(" are
 * read; from there on, anything malformed is a failure passed up to the caller.
 */
#include "model/isa_spec/asserts.hpp"

#include "model/isa_spec/expression_parser.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_ASSERT_EXPECTED_CLOSE{3133718247681204565, "Expected ')' after assertion"};
const TranslatableText TEXT_ASSERT_EXPECTED_NEWLINE{3133720574862674671, "Expected newline after virtual field"};

// The optional ", 'message'" after the condition.
IsaRead<std::string> read_message(StreamSlice& s) {
    // Without a comma there is no message, and the assertion keeps an empty one. After a comma a
    // quoted string is required, and its escapes are resolved before it is stored.
    if (!matches(s, ',', true, tk_separator)) return {};
    skip_whitespaces(s);
    ReadResult<StreamSlice> quoted = get_string(s, tk_string, tk_string);
    if (!quoted.error.empty()) return read_failure<std::string>(quoted.error);
    ReadResult<std::string> text = descape_string_content(quoted.value);
    if (!text.error.empty()) return read_failure<std::string>(text.error);
    return {true, "", text.value};
}

// One assert line; false in `value` when the line is none and was left alone.
IsaRead<bool> read_assert(StreamSlice& s, std::vector<Assertion>& asserts,
                          const std::vector<std::string>& variable_names) {
    RestorePoint line_start = checkpoint(s);
    // Both parts must match before the line is claimed. A line that starts with "assert" but has
    // no bracket is rewound to its start for the next reader.
    if (!matches(s, "assert", true, tk_keyword) || !matches(s, '(', true, tk_bracket)) {
        restore(s, line_start);
        return {true, "", false};
    }
    skip_whitespaces(s);
    ReadResult<ExpRef> condition = get_expression(s, variable_names);
    if (!condition.error.empty() || !condition.value) return read_failure<bool>(condition.error);
    skip_whitespaces(s);
    IsaRead<std::string> message = read_message(s);
    if (!message.ok) return pass_failure<bool>(message);
    skip_whitespaces(s);
    if (!matches(s, ')', true, tk_bracket)) return read_failure<bool>(TEXT_ASSERT_EXPECTED_CLOSE);
    skip_whitespaces(s);
    if (!matches(s, '\n', true, tk_whitespace)) return read_failure<bool>(TEXT_ASSERT_EXPECTED_NEWLINE);
    // The entry is added only after the newline has matched, so a failing line leaves nothing
    // behind, while asserts from the lines before it stay in the list.
    asserts.push_back({condition.value, message.value});
    return {true, "", true};
}

IsaRead<> read_asserts(StreamSlice& s, std::vector<Assertion>& asserts,
                       const std::vector<std::string>& variable_names) {
    for (;;) {
        skip_newlines(s);  // blank and comment-only lines
        IsaRead<bool> line = read_assert(s, asserts, variable_names);
        if (!line.ok) return pass_failure<std::monostate>(line);
        if (!line.value) return {};
    }
}

}  // namespace

IsaRead<> get_asserts(StreamSlice& s, InstructionUnbranched& instruction,
                      const std::vector<std::string>& variable_names) {
    return read_asserts(s, instruction.asserts, variable_names);
}

IsaRead<> get_asserts(StreamSlice& s, InstructionDebranched& instruction,
                      const std::vector<std::string>& variable_names) {
    return read_asserts(s, instruction.asserts, variable_names);
}

}  // namespace korvella
