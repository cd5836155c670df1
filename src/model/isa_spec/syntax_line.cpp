/*
 * Reads one syntax line, such as "add %a:U8(immediate)", into the instruction's syntax pieces,
 * operands and range assertions. read_syntax alternates between add_string_syntax, which collects
 * fixed text and spaces, and read_operand, which reads a name, an optional size and a bracketed
 * list. An operand's index is the count of names before it; its assertion and its bit in
 * pattern_operands use that number. Results are appended as reading goes on, so a failure can
 * leave the instruction partly filled.
 */
#include "model/isa_spec/syntax_line.hpp"

#include <algorithm>
#include <optional>

#include "model/core/added_texts.hpp"
#include "model/isa_spec/field_kinds.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/strings.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_SYNTAX_EXPECTED_IDENTIFIER{3133764093416909416, "Expected an identifier after '%'"};
const TranslatableText TEXT_SYNTAX_SHADOWED{3133768533544457789,
                                            "Operand {variable_name} on syntax line shadowed another operand"};
const TranslatableText TEXT_WIDTH_TOO_BIG{3133761352853872444,
                                          "Only immediates of width 0 to {max_field_size} are allowed"};
const TranslatableText TEXT_EXPECTED_LIST{3133742160516340132,
                                          "Expected either '(' or '[' after the operand name, like: "
                                          "{variable_name}(immediate), {variable_name}[pattern()]"};
const TranslatableText TEXT_EXPECTED_PATTERN_NAME{3133716564670893367, "Was expecting a pattern name here"};
const TranslatableText TEXT_EXPECTED_ARGUMENTS{3133761772889138477, "Expected a '(' before the pattern parameter list"};
const TranslatableText TEXT_EXPECTED_ARGUMENT_END{3133755537815420873, "Expected ',' or ')' after pattern argument"};
const TranslatableText TEXT_PATTERN_NOT_DEFINED{
    3133763957561177031, "Pattern '{pattern_name}' with {argument_count} parameters not defined"};
const TranslatableText TEXT_PATTERN_TOO_LATE{3133733105996916812, "Patterns can only invoke those defined before them"};
const TranslatableText TEXT_EXPECTED_PATTERN_CLOSE{3133727111936748508,
                                                   "Expected a closing parenthesis after the pattern type"};
const TranslatableText TEXT_EXPECTED_FIELD_NAME{3133778591996283483,
                                                "Was expecting a field name or a sized immediate here"};
const TranslatableText TEXT_FIELD_NOT_DEFINED{3133751752498682665, "Field name '{field_name}' not defined"};
const TranslatableText TEXT_IMMEDIATE_NEEDS_SIZE{3133790809893168338,
                                                 "Immediate operand must have size constraint, e.g. %a:U8(immediate)."};
const TranslatableText TEXT_EXPECTED_FIELD_CLOSE{3133755444523984237,
                                                 "Expected a closing parenthesis after the field type"};
const TranslatableText TEXT_SYNTAX_EXPECTED_NEWLINE{3133752710717731997,
                                                    "Was expecting a newline here after syntax declaration"};
const TranslatableText TEXT_SYNTAX_UNSIGNED_RANGE{3133745247724910259,
                                                  "Operand value outside of {n}-bit unsigned range"};
const TranslatableText TEXT_SYNTAX_SIGNED_RANGE{3133756352157276583, "Operand value outside of {n}-bit signed range"};

// An exact test of the w-bit signed range: the bits from w - 1 up are all
// copies of one sign, so shifting them down leaves 0 or -1.
ExpRef signed_range_test(uint32_t index, uint64_t width) {
    // Width 0 needs its own test, since the unsigned width - 1 below would wrap round to a huge
    // shift.
    if (width == 0) return exp_op(exp_op_le_u, {exp_op(exp_op_highest_bit, {exp_var(index)}), exp_num(0)});
    // With width 8 the shift is by 7: 127 gives 0, -128 gives -1, 128 gives 1 and -129 gives -2.
    // Adding 1 makes these 1, 0, 2 and -1. The unsigned comparison with 1 accepts the first two
    // only, as -1 counts there as the largest value.
    ExpRef high = exp_op(exp_op_asr, {exp_var(index), exp_num(width - 1)});
    return exp_op(exp_op_le_u, {exp_op(exp_op_add, {high, exp_num(1)}), exp_num(1)});
}

// The index becomes the variable number in the expression, so it has to be the operand's final
// position. The width goes into the message as {n}.
Assertion range_assertion(size_t index, const SizeDecl& size) {
    auto operand = static_cast<uint32_t>(index);
    std::vector<Placeholder> width{{"n", std::to_string(size.width)}};
    if (size.is_signed) return {signed_range_test(operand, size.width), translate(TEXT_SYNTAX_SIGNED_RANGE, width)};
    ExpRef highest = exp_op(exp_op_highest_bit_u, {exp_var(operand)});
    return {exp_op(exp_op_le_u, {highest, exp_num(size.width)}), translate(TEXT_SYNTAX_UNSIGNED_RANGE, width)};
}

// Needs at least one piece in syntax, because of back(). The first space after another piece adds
// sk_any_number_of_spaces, the second turns it into sk_at_least_one_space, and further ones change
// nothing.
void lengthen_space(std::vector<Syntax>& syntax) {
    if (syntax.back().kind == SyntaxKind::sk_any_number_of_spaces) {
        syntax.back().kind = SyntaxKind::sk_at_least_one_space;
    } else if (syntax.back().kind != SyntaxKind::sk_at_least_one_space) {
        syntax.push_back({SyntaxKind::sk_any_number_of_spaces, ""});
    }
}

std::optional<FieldKind> find_field_kind(const IsaSpec& spec, const StreamSlice& name) {
    for (const auto& [kind, type] : spec.field_types) {
        // An empty type name marks a kind that cannot be written in the list, such as the sized
        // immediates.
        if (!type.name.empty() && name == type.name) return kind;
    }
    return std::nullopt;
}

// Name and argument count together pick the pattern, so p with one parameter and p with two are
// distinct. Of two definitions equal in both, the earlier one is found. The index stays below
// NO_PATTERN, so a result cannot be mistaken for that value.
std::optional<uint8_t> find_pattern(const IsaSpec& spec, const std::string& name, size_t argument_count) {
    for (size_t k = 0; k < spec.patterns.size() && k < NO_PATTERN; ++k) {
        const PatternDefinition& pattern = spec.patterns[k];
        if (pattern.name == name && pattern.parameter_count == static_cast<int64_t>(argument_count)) {
            return static_cast<uint8_t>(k);
        }
    }
    return std::nullopt;
}

// "(" and the quoted arguments up to ")".
IsaRead<std::vector<std::string>> read_pattern_arguments(StreamSlice& s) {
    using Args = std::vector<std::string>;
    skip_whitespaces(s);
    if (!matches(s, '(', true, tk_bracket)) return read_failure<Args>(TEXT_EXPECTED_ARGUMENTS);
    Args args;
    // "()" gives no arguments. After a comma a string is required, so ("a",) fails at the ")".
    for (;;) {
        skip_whitespaces(s);
        if (matches(s, ')', true, tk_bracket)) return {true, "", args};
        if (!args.empty()) {
            if (!matches(s, ',', true, tk_separator)) return read_failure<Args>(TEXT_EXPECTED_ARGUMENT_END);
            skip_whitespaces(s);
        }
        ReadResult<StreamSlice> quoted = get_string(s, tk_string, tk_string);
        if (!quoted.error.empty()) return read_failure<Args>(quoted.error);
        ReadResult<std::string> text = descape_string_content(quoted.value);
        if (!text.error.empty()) return read_failure<Args>(text.error);
        args.push_back(text.value);
    }
}

IsaRead<> read_pattern_invocation(StreamSlice& s, const IsaSpec& spec, uint8_t pattern_limit,
                                  std::vector<OperandTypePattern>& alternatives) {
    skip_whitespaces(s);
    std::string name = to_text(get_identifier(s, tk_pattern_name));
    if (name.empty()) return read_failure(TEXT_EXPECTED_PATTERN_NAME);
    IsaRead<std::vector<std::string>> args = read_pattern_arguments(s);
    if (!args.ok) return pass_failure<std::monostate>(args);
    std::optional<uint8_t> index = find_pattern(spec, name, args.value.size());
    if (!index) {
        return read_failure(TEXT_PATTERN_NOT_DEFINED,
                            {{"pattern_name", name}, {"argument_count", std::to_string(args.value.size())}});
    }
    alternatives.push_back({*index, args.value});
    // The limit bars patterns at or after it in spec.patterns: with 2, only patterns 0 and 1 may
    // be invoked. A limit equal to a pattern's own index keeps it from invoking itself.
    if (*index >= pattern_limit) return read_failure(TEXT_PATTERN_TOO_LATE);
    return {};
}

// After "[": alternatives separated by "|"; an empty one invokes nothing.
IsaRead<> read_pattern_list(StreamSlice& s, const IsaSpec& spec, uint8_t pattern_limit,
                            std::vector<OperandTypePattern>& alternatives) {
    skip_whitespaces(s);
    // Each turn begins where an alternative is due, so a "]" or "|" met there stands for an empty
    // one. "[]" gives one empty alternative, "[p()|]" gives p and then an empty one, and "[|p()]"
    // the same two in reverse.
    for (;;) {
        if (matches(s, ']', true, tk_bracket)) {
            alternatives.push_back({});
            return {};
        }
        if (matches(s, '|', true, tk_separator)) {
            alternatives.push_back({});
            skip_whitespaces(s);
            continue;
        }
        IsaRead<> invocation = read_pattern_invocation(s, spec, pattern_limit, alternatives);
        if (!invocation.ok) return invocation;
        skip_whitespaces(s);
        if (matches(s, ']', true, tk_bracket)) return {};
        if (!matches(s, '|', true, tk_separator)) return read_failure(TEXT_EXPECTED_PATTERN_CLOSE);
        skip_whitespaces(s);
    }
}

// The generic immediate takes the operand's size as its kind.
IsaRead<FieldKind> sized_kind(FieldKind kind, const std::optional<SizeDecl>& size) {
    // Other kinds ignore the size here. For "immediate", U8 gives fk_uimm(8), while width 0 keeps
    // fk_imm_0 because the sized kinds start at 1.
    if (kind != fk_imm_0) return {true, "", kind};
    if (!size) return read_failure<FieldKind>(TEXT_IMMEDIATE_NEEDS_SIZE);
    if (size->width == 0) return {true, "", kind};
    auto width = static_cast<int>(size->width);
    return {true, "", size->is_signed ? fk_simm(width) : fk_uimm(width)};
}

// After "(": field type names separated by "|".
IsaRead<> read_field_list(StreamSlice& s, const IsaSpec& spec, const std::optional<SizeDecl>& size,
                          std::vector<FieldKind>& options) {
    skip_whitespaces(s);
    // Each turn needs a name, so "()" and a trailing "|" both fail, unlike in the pattern list.
    for (;;) {
        StreamSlice type_name = get_identifier(s, tk_type_name);
        if (len(type_name) == 0) return read_failure(TEXT_EXPECTED_FIELD_NAME);
        std::optional<FieldKind> kind = find_field_kind(spec, type_name);
        if (!kind) return read_failure(TEXT_FIELD_NOT_DEFINED, {{"field_name", to_text(type_name)}});
        IsaRead<FieldKind> option = sized_kind(*kind, size);
        if (!option.ok) return pass_failure<std::monostate>(option);
        options.push_back(option.value);
        skip_whitespaces(s);
        if (matches(s, ')', true, tk_bracket)) return {};
        if (!matches(s, '|', true, tk_separator)) return read_failure(TEXT_EXPECTED_FIELD_CLOSE);
        skip_whitespaces(s);
    }
}

// The operand's name after "%"; a new name is required.
IsaRead<std::string> read_operand_name(StreamSlice& s, const std::vector<std::string>& variable_names) {
    // Checked before the name is read, so the index that read_operand takes from this list stays
    // below MAX_SYNTAX_OPERANDS.
    if (variable_names.size() >= MAX_SYNTAX_OPERANDS) {
        return read_failure<std::string>(TEXT_TOO_MANY_SYNTAX_OPERANDS,
                                         {{"max_operands", std::to_string(MAX_SYNTAX_OPERANDS)}});
    }
    std::string name = to_text(get_identifier(s, tk_identifier));
    if (name.empty()) return read_failure<std::string>(TEXT_SYNTAX_EXPECTED_IDENTIFIER);
    if (std::find(variable_names.begin(), variable_names.end(), name) != variable_names.end()) {
        return read_failure<std::string>(TEXT_SYNTAX_SHADOWED, {{"variable_name", name}});
    }
    return {true, "", name};
}

// ":U8" and the like; a width below 64 asks for a range assertion at once.
IsaRead<std::optional<SizeDecl>> read_operand_size(StreamSlice& s, size_t index, std::vector<Assertion>& asserts) {
    using Size = std::optional<SizeDecl>;
    // Without ":" this succeeds with no size. That suits named fields, but sized_kind then refuses
    // "immediate".
    if (!matches(s, ':', true, tk_bracket)) return {};
    ReadResult<SizeDecl> size = get_size(s);
    if (!size.error.empty()) return read_failure<Size>(size.error);
    if (size.value.width > static_cast<uint64_t>(MAX_FIELD_WIDTH)) {
        return read_failure<Size>(TEXT_WIDTH_TOO_BIG, {{"max_field_size", std::to_string(MAX_FIELD_WIDTH)}});
    }
    if (size.value.width < static_cast<uint64_t>(MAX_FIELD_WIDTH)) {
        asserts.push_back(range_assertion(index, size.value));
    }
    return {true, "", size.value};
}

template <class Instruction>
IsaRead<> read_operand(StreamSlice& s, Instruction& instruction, OperandSet& pattern_operands,
                       std::vector<std::string>& variable_names, InstructionDecoders& decoders, const IsaSpec& spec,
                       uint8_t pattern_limit) {
    IsaRead<std::string> name = read_operand_name(s, variable_names);
    if (!name.ok) return pass_failure<std::monostate>(name);
    // Taken before the name is appended at the end, so it is this operand's own position.
    // Appending earlier would shift the assertion and the pattern bit by one.
    size_t index = variable_names.size();
    IsaRead<std::optional<SizeDecl>> size = read_operand_size(s, index, instruction.asserts);
    if (!size.ok) return pass_failure<std::monostate>(size);
    OperandType operand{name.value, otk_normal, {}, {}, {}};
    IsaRead<> list;
    // The bracket decides the operand's kind. No blanks are skipped before it here, and a name
    // with neither bracket is an error.
    if (matches(s, '[', true, tk_bracket)) {
        decoders.reset();  // an instruction set with a pattern operand has no decoders at all
        pattern_operands.set(index);
        operand.kind = otk_pattern;
        list = read_pattern_list(s, spec, pattern_limit, operand.patterns);
    } else if (matches(s, '(', true, tk_bracket)) {
        list = read_field_list(s, spec, size.value, operand.options);
    } else {
        return read_failure(TEXT_EXPECTED_LIST, {{"variable_name", name.value}});
    }
    if (!list.ok) return list;
    // The syntax piece, the operand and the name are added only after the list was read in full,
    // which keeps variable_names and operands in step.
    instruction.syntax.push_back(
        {operand.kind == otk_pattern ? SyntaxKind::sk_pattern : SyntaxKind::sk_field, name.value});
    instruction.operands.push_back(std::move(operand));
    variable_names.push_back(name.value);
    return {};
}

template <class Instruction>
IsaRead<> read_syntax(StreamSlice& s, Instruction& instruction, OperandSet& pattern_operands,
                      std::vector<std::string>& variable_names, InstructionDecoders& decoders, const IsaSpec& spec,
                      uint8_t pattern_limit) {
    // The text before the first operand may be empty. add_string_syntax stops at a newline, at
    // '\0' or at a "%" that is not doubled, so a "%" met by the loop starts an operand.
    add_string_syntax(s, instruction.syntax);
    while (matches(s, '%', true, tk_none)) {
        IsaRead<> operand =
            read_operand(s, instruction, pattern_operands, variable_names, decoders, spec, pattern_limit);
        if (!operand.ok) return operand;
        add_string_syntax(s, instruction.syntax);
    }
    // Takes the newline along, so the next reader starts on a fresh line. A text that ends without
    // one fails here.
    if (!matches(s, '\n', true, tk_whitespace)) return read_failure(TEXT_SYNTAX_EXPECTED_NEWLINE);
    return {};
}

}  // namespace

// Both overloads run the same template, which stays local to this file, so a change in read_syntax
// reaches both instruction types.
IsaRead<> get_syntax(StreamSlice& s, InstructionUnbranched& instruction, OperandSet& pattern_operands,
                     std::vector<std::string>& variable_names, InstructionDecoders& decoders, const IsaSpec& spec,
                     uint8_t pattern_limit) {
    return read_syntax(s, instruction, pattern_operands, variable_names, decoders, spec, pattern_limit);
}

IsaRead<> get_syntax(StreamSlice& s, InstructionDebranched& instruction, OperandSet& pattern_operands,
                     std::vector<std::string>& variable_names, InstructionDecoders& decoders, const IsaSpec& spec,
                     uint8_t pattern_limit) {
    return read_syntax(s, instruction, pattern_operands, variable_names, decoders, spec, pattern_limit);
}

void add_string_syntax(StreamSlice& s, std::vector<Syntax>& syntax) {
    // For "mov  50%%" the pieces are the text "mov", one sk_at_least_one_space for the two spaces,
    // and the text "50%".
    Syntax chunk{SyntaxKind::sk_fixed, ""};
    for (char c = peek(s); c != '\0' && c != '\n'; c = peek(s)) {
        // A single "%" is left unread for read_syntax, while "%%" is consumed whole and adds one
        // "%" to the text.
        if (c == '%' && peek(s, 1) != '%') break;
        if (c == '%') {
            skip(s, 2, tk_mnenomic);
            chunk.text += '%';
        } else if (c == ' ' || c == '\t' || c == '\r') {
            read(s, tk_whitespace);
            // A blank closes the current text. Only ' ' is recorded as a space, so a tab or '\r'
            // splits the text without adding a space piece. Spaces at the start of the line are
            // dropped while syntax is still empty.
            if (!chunk.text.empty()) syntax.push_back(std::exchange(chunk, {SyntaxKind::sk_fixed, ""}));
            if (c == ' ' && !syntax.empty()) lengthen_space(syntax);
        } else {
            chunk.text += read(s, tk_mnenomic);
        }
    }
    if (!chunk.text.empty()) syntax.push_back(chunk);
}

}  // namespace korvella
