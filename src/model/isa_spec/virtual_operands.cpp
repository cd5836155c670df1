/*
 * Turns consecutive "%name = expression" lines into operands of kind otk_virtual. The loop in
 * read_virtuals skips blank lines and hands each line that starts with '%' to read_virtual, which
 * reports one of three results: a definition added, a line that is none, or a failure. Both public
 * overloads share these templates, which need only an operand list and operand_names from the
 * instruction type.
 */
#include "model/isa_spec/virtual_operands.hpp"

#include <algorithm>

#include "model/isa_spec/expression_parser.hpp"
#include "model/isa_spec/instruction_queries.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_VIRTUAL_EXPECTED_IDENTIFIER{3133777449878176461, "Expected an identifier after '%'"};
const TranslatableText TEXT_VIRTUAL_SHADOWED{3133755289908013299,
                                             "Virtual operand {variable_name} shadowed another operand on syntax line"};
const TranslatableText TEXT_BAD_EXPRESSION{3133733504435568130,
                                           "Could not interpret virtual operand %{variable_name}: {err}"};
const TranslatableText TEXT_VIRTUAL_EXPECTED_NEWLINE{3133720574862674671, "Expected newline after virtual field"};

// One definition; false in `value` when the line is none and was left alone.
template <class Instruction>
IsaRead<bool> read_virtual(StreamSlice& s, Instruction& instruction, std::vector<std::string>& variable_names) {
    RestorePoint line_start = checkpoint(s);
    // The result can be ignored because read_virtuals has already seen the '%'.
    matches(s, '%', true, tk_none);
    std::string name = to_text(get_identifier(s, tk_identifier));
    if (name.empty()) return read_failure<bool>(TEXT_VIRTUAL_EXPECTED_IDENTIFIER);
    skip_whitespaces(s);
    // The '=' decides whose line this is: without it the stream goes back to the '%' and the loop
    // ends in success, while errors after it are final.
    if (!matches(s, '=', true, tk_operator)) {
        restore(s, line_start);
        return {true, "", false};
    }
    std::vector<std::string> names = operand_names(instruction);
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return read_failure<bool>(TEXT_VIRTUAL_SHADOWED, {{"variable_name", name}});
    }
    // The new name is not in variable_names yet, so in "%x = %x + 1" the expression is read
    // without knowing x.
    ReadResult<ExpRef> expr = get_expression(s, variable_names);
    if (!expr.error.empty() || !expr.value) {
        return read_failure<bool>(TEXT_BAD_EXPRESSION, {{"variable_name", name}, {"err", expr.error}});
    }
    // A trailing comment may follow the expression, but the LF is required, even on the last line
    // of the slice.
    skip_whitespaces(s);
    if (!matches(s, '\n', true, tk_whitespace)) return read_failure<bool>(TEXT_VIRTUAL_EXPECTED_NEWLINE);
    // Appended only after the whole line was read, so a failed line leaves both lists as they
    // were.
    instruction.operands.push_back({name, otk_virtual, {}, expr.value, {}});
    variable_names.push_back(name);
    return {true, "", true};
}

template <class Instruction>
IsaRead<> read_virtuals(StreamSlice& s, Instruction& instruction, std::vector<std::string>& variable_names) {
    for (;;) {
        // These blank lines stay consumed even when the next line turns out to be no definition.
        skip_newlines(s);  // blank and comment-only lines
        if (peek(s) != '%') return {};
        IsaRead<bool> line = read_virtual(s, instruction, variable_names);
        if (!line.ok) return pass_failure<std::monostate>(line);
        if (!line.value) return {};
    }
}

}  // namespace

IsaRead<> get_virtuals(StreamSlice& s, InstructionUnbranched& instruction, std::vector<std::string>& variable_names) {
    return read_virtuals(s, instruction, variable_names);
}

IsaRead<> get_virtuals(StreamSlice& s, InstructionDebranched& instruction, std::vector<std::string>& variable_names) {
    return read_virtuals(s, instruction, variable_names);
}

}  // namespace korvella
