/*
 * Parses expression text into a tree by operator precedence. parse_bp reads one left-hand side
 * through parse_lhs, then lets extend attach slices, conditionals and infix operators for as long
 * as they bind at least as tightly as min_bp. Nested parts call parse_bp again with a greater
 * depth, so the functions are mutually recursive and share one stream, which each moves past what
 * it has read. Failures travel back as Parsed values with a translated message, and the public
 * functions turn the final one into a ReadResult.
 */
#include "model/isa_spec/expression_parser.hpp"

#include <algorithm>

#include "model/core/added_texts.hpp"
#include "model/core/translations.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_UNRECOGNIZED_ADDRESS{3133749919016022369, "Unrecognized address: ${identifier}"};
const TranslatableText TEXT_INVALID_IDENTIFIER{3133786940018019179, "Invalid identifier: %{operand}"};
const TranslatableText TEXT_UNRECOGNIZED_IDENTIFIER{3133716677833364088, "Unrecognized identifier: %{operand}"};
const TranslatableText TEXT_EXPECTED_OPEN_PAREN{3133721791372106633, "Expected '('"};
const TranslatableText TEXT_EXPRESSION_EXPECTED_COMMA{3133762520916869207, "Expected ','"};
const TranslatableText TEXT_EXPECTED_CALL_CLOSE{3133718996202754936, "Expected ')'"};
const TranslatableText TEXT_EXPECTED_GROUP_CLOSE{3133750863314907270, "Expected ')'"};
const TranslatableText TEXT_UNRECOGNIZED_PREFIX{3133715525193700799, "Unrecognized prefix operator "};
const TranslatableText TEXT_EXPECTED_SLICE_END{3133776203559781109, "Expected ']' or ':', got '{sep}'"};
const TranslatableText TEXT_EXPRESSION_EXPECTED_COLON{3133717795651801484, "Expected ':'"};

constexpr BindingPower NO_INFIX{};
// A right power one above the left makes operators left-associative. In a - b - c the right side
// of the first "-" is parsed with min_bp 8; the second "-" has left power 7, so it is left for the
// outer loop and gives (a - b) - c. In a + b * c the "*" has left power 9, so it joins b and c
// first.
constexpr BindingPower OR_BP{1, 2};
constexpr BindingPower AND_BP{3, 4};
constexpr BindingPower COMPARE_BP{5, 6};
constexpr BindingPower ADD_BP{7, 8};
constexpr BindingPower MUL_BP{9, 10};

// Bitwise operators stand with + and -, and shifts with *: that is the language.
constexpr std::array<BindingPower, EXP_KIND_COUNT> INFIX_BINDING_POWERS{
    NO_INFIX,   NO_INFIX,   AND_BP,     OR_BP,      COMPARE_BP, COMPARE_BP, COMPARE_BP, COMPARE_BP, COMPARE_BP,
    COMPARE_BP, COMPARE_BP, COMPARE_BP, COMPARE_BP, COMPARE_BP, NO_INFIX,   ADD_BP,     ADD_BP,     ADD_BP,
    ADD_BP,     ADD_BP,     MUL_BP,     MUL_BP,     MUL_BP,     MUL_BP,     MUL_BP,     MUL_BP,     MUL_BP,
    NO_INFIX,   NO_INFIX,   NO_INFIX,   NO_INFIX,   NO_INFIX,   NO_INFIX,   NO_INFIX,   NO_INFIX,   NO_INFIX,
    NO_INFIX,   NO_INFIX,   NO_INFIX,   NO_INFIX,   NO_INFIX,
};

// Carries a tree, an error message or the no_atom mark. The mark is kept apart from errors so that
// parse_lhs can still try a prefix operator.
struct Parsed {
    std::string error{};
    ExpRef tree{};         // null on failure
    bool no_atom = false;  // nothing here could start an atom; error stays empty
};

struct ParseContext {
    const std::vector<std::string>* operands = nullptr;
};

bool failed(const Parsed& parsed) { return !parsed.error.empty() || parsed.no_atom; }

Parsed failure(std::string message) { return {std::move(message), nullptr, false}; }

Parsed too_deep() {
    return failure(translate(TEXT_EXPRESSION_TOO_DEEP, {{"max_depth", std::to_string(MAX_EXPRESSION_DEPTH)}}));
}

Parsed leaf(ExpRef tree) { return {"", std::move(tree), false}; }

Parsed combine(ExpKind kind, const std::vector<Parsed>& parts) {
    std::vector<ExpRef> args;
    for (const Parsed& part : parts) args.push_back(part.tree);
    ExpRef tree = exp_op(kind, args);
    // A chain such as 1 + 1 + 1 grows in the loop of parse_bp without deeper recursion, so the
    // depth check there does not see it. The height of the tree is therefore limited here as well.
    if (tree->height > static_cast<uint32_t>(MAX_EXPRESSION_DEPTH)) return too_deep();
    return {"", tree, false};
}

std::string operand_count_error(const std::vector<std::string>& operands) {
    if (operands.size() <= MAX_OPERAND_NAMES) return "";
    return translate(TEXT_TOO_MANY_OPERAND_NAMES, {{"max_operands", std::to_string(MAX_OPERAND_NAMES)}});
}

Parsed parse_bp(StreamSlice& s, uint8_t min_bp, const ParseContext& ctx, int depth);

Parsed parse_address(StreamSlice& s) {
    StreamSlice name = get_identifier(s, tk_literal);
    if (name == "start") return leaf(exp_address(addr_current));
    if (name == "end") return leaf(exp_address(addr_next));
    if (name == "output") return leaf(exp_output());
    return failure(translate(TEXT_UNRECOGNIZED_ADDRESS, {{"identifier", to_text(name)}}));
}

Parsed parse_operand(StreamSlice& s, const ParseContext& ctx) {
    StreamSlice name = get_identifier(s, tk_field_ref);
    const std::vector<std::string>& operands = *ctx.operands;
    if (len(name) == 0 || operands.empty()) {
        return failure(translate(TEXT_INVALID_IDENTIFIER, {{"operand", to_text(name)}}));
    }
    // Searched from the back, so the last of several equal names wins: with the names a, b, a,
    // "%a" becomes operand 2.
    for (size_t i = operands.size(); i-- > 0;) {
        if (name == operands[i]) return leaf(exp_var(static_cast<uint32_t>(i)));
    }
    return failure(translate(TEXT_UNRECOGNIZED_IDENTIFIER, {{"operand", to_text(name)}}));
}

// No blank may stand between the name and "(".
Parsed parse_function(StreamSlice& s, const FuncOp& func, const ParseContext& ctx, int depth) {
    if (read(s, tk_bracket) != '(') return failure(translate(TEXT_EXPECTED_OPEN_PAREN));
    std::vector<Parsed> args;
    for (int i = 0; i < func.arg_count; ++i) {
        if (i > 0) {
            skip_whitespaces(s);
            if (read(s, tk_separator) != ',') return failure(translate(TEXT_EXPRESSION_EXPECTED_COMMA));
        }
        Parsed arg = parse_bp(s, 0, ctx, depth + 1);
        if (failed(arg)) return arg;
        args.push_back(std::move(arg));
    }
    // Blanks after the last argument are already gone: with min_bp 0 the operator loop skips them
    // before it finds that no operator follows.
    if (read(s, tk_bracket) != ')') return failure(translate(TEXT_EXPECTED_CALL_CLOSE));
    return combine(func.kind, args);
}

// Whether get_unsigned would find a literal here; asking it would translate a
// message that is dropped whenever a prefix operator follows.
bool starts_number(const StreamSlice& s) {
    char c = peek(s);
    if (c >= '0' && c <= '9') return true;
    char base = peek(s, 1);
    return c == '#' && (base == 'x' || base == 'o' || base == 'b');
}

Parsed parse_number(StreamSlice& s) {
    // Returns before anything is read, so the caller can try another reading at the same place.
    if (!starts_number(s)) return {"", nullptr, true};
    ReadResult<StreamSlice> literal = get_unsigned(s);
    if (!literal.error.empty()) return failure(literal.error);
    ReadResult<uint64_t> value = parse_unsigned(literal.value);
    if (!value.error.empty()) return failure(value.error);
    return leaf(exp_num(value.value));
}

Parsed parse_atom(StreamSlice& s, const ParseContext& ctx, int depth) {
    if (matches(s, '$', true, tk_none)) return parse_address(s);
    if (matches(s, '%', true, tk_none)) return parse_operand(s, ctx);
    std::optional<FuncOp> func = find(s, FUNC_OPS, tk_operator);
    if (func) return parse_function(s, *func, ctx, depth);
    return parse_number(s);
}

Parsed parse_parenthesised(StreamSlice& s, const ParseContext& ctx, int depth) {
    Parsed inner = parse_bp(s, 0, ctx, depth + 1);
    if (failed(inner)) return inner;
    skip_whitespaces(s);
    if (read(s, tk_bracket) != ')') return failure(translate(TEXT_EXPECTED_GROUP_CLOSE));
    return inner;
}

Parsed parse_prefix(StreamSlice& s, const ParseContext& ctx, int depth) {
    std::optional<ExpKind> kind = find(s, PREFIX_OPS, tk_operator);
    if (!kind) return failure(translate(TEXT_UNRECOGNIZED_PREFIX) + at(s, 0));
    // A slice inside the operand still belongs to the operand, since extend accepts "[" without
    // comparing binding powers: -x[3] is -(x[3]).
    Parsed operand = parse_bp(s, get_binding_power_prefix(*kind), ctx, depth + 1);
    if (failed(operand)) return operand;
    return combine(*kind, {operand});
}

Parsed parse_lhs(StreamSlice& s, const ParseContext& ctx, int depth) {
    if (matches(s, '(', true, tk_bracket)) return parse_parenthesised(s, ctx, depth);
    Parsed atom = parse_atom(s, ctx, depth);
    // A real error, such as an unknown operand name, must be returned as it is; only no_atom
    // allows the attempt at a prefix operator.
    if (!atom.no_atom) return atom;
    return parse_prefix(s, ctx, depth);
}

Parsed slice_end_failure(char sep) {
    return failure(translate(TEXT_EXPECTED_SLICE_END, {{"sep", std::string(1, sep)}}));
}

// After "[": x[i] or x[hi:lo].
Parsed parse_slice(StreamSlice& s, const Parsed& lhs, const ParseContext& ctx, int depth) {
    Parsed high = parse_bp(s, 0, ctx, depth + 1);
    if (failed(high)) return high;
    skip_whitespaces(s);
    char c = read(s, tk_bracket);
    // One index gives a two-argument extraction, which the evaluator reads as a single bit; hi and
    // lo give three arguments, in that order.
    if (c == ']') return combine(exp_op_bit_extract, {lhs, high});
    if (c != ':') return slice_end_failure(c);
    // The character was read as a bracket before it was known to be ":", so its token kind is
    // corrected afterwards.
    change_token_kind(s, tk_bracket, tk_separator);
    Parsed low = parse_bp(s, 0, ctx, depth + 1);
    if (failed(low)) return low;
    skip_whitespaces(s);
    c = read(s, tk_bracket);
    if (c != ']') return slice_end_failure(c);
    return combine(exp_op_bit_extract, {lhs, high, low});
}

// After "?": c ? a : b, right-associative.
Parsed parse_conditional(StreamSlice& s, const Parsed& condition, const ParseContext& ctx, int depth) {
    Parsed chosen = parse_bp(s, 0, ctx, depth + 1);
    if (failed(chosen)) return chosen;
    skip_whitespaces(s);
    if (read(s, tk_separator) != ':') return failure(translate(TEXT_EXPRESSION_EXPECTED_COLON));
    // Parsing with min_bp 0 lets this part take a following "?", so a ? b : c ? d : e becomes a ?
    // b : (c ? d : e).
    Parsed otherwise = parse_bp(s, 0, ctx, depth + 1);
    if (failed(otherwise)) return otherwise;
    return combine(exp_op_conditional, {condition, chosen, otherwise});
}

// One step of the operator loop: false when the expression ends here.
bool extend(StreamSlice& s, Parsed& lhs, uint8_t min_bp, const ParseContext& ctx, int depth) {
    // Taken before any blanks are skipped, so that an operator which binds too weakly can be given
    // back with them and read again by an outer loop.
    RestorePoint cp = checkpoint(s);
    // A slice binds only when "[" follows directly.
    if (matches(s, '[', true, tk_bracket)) {
        lhs = parse_slice(s, lhs, ctx, depth);
        return !failed(lhs);
    }
    skip_whitespaces(s);
    if (matches(s, '?', true, tk_separator)) {
        // A conditional binds more weakly than the infix operators. In a + b ? c : d the "?" is
        // first met while b is parsed with min_bp 8 and is given back; the outer loop at 0 then
        // takes a + b as the condition.
        if (min_bp != 0) {
            restore(s, cp);
            return false;
        }
        lhs = parse_conditional(s, lhs, ctx, depth);
        return !failed(lhs);
    }
    std::optional<ExpKind> kind = find(s, INFIX_OPS, tk_operator);
    if (!kind) return false;
    BindingPower bp = get_binding_power_infix(*kind);
    if (bp.left < min_bp) {
        restore(s, cp);
        return false;
    }
    Parsed rhs = parse_bp(s, bp.right, ctx, depth + 1);
    // A failed right side replaces lhs, so its message reaches the caller and the loop in parse_bp
    // stops.
    lhs = failed(rhs) ? rhs : combine(*kind, {lhs, rhs});
    return !failed(lhs);
}

Parsed parse_bp(StreamSlice& s, uint8_t min_bp, const ParseContext& ctx, int depth) {
    if (depth > MAX_EXPRESSION_DEPTH) return too_deep();
    skip_whitespaces(s);
    Parsed lhs = parse_lhs(s, ctx, depth);
    // The body is empty because extend both reads the next operator and updates lhs.
    while (!failed(lhs) && !finished(s) && extend(s, lhs, min_bp, ctx, depth)) {
    }
    return lhs;
}

// Expects no no_atom result, since that would look like success with a null tree. parse_lhs and
// get_atom deal with the mark first.
ReadResult<ExpRef> to_result(const Parsed& parsed) { return {parsed.error, parsed.tree}; }

}  // namespace

ReadResult<ExpRef> get_expression(StreamSlice& s, const std::vector<std::string>& operands) {
    return get_expression_bp(s, 0, operands);
}

// Text after the expression is not an error here: parsing stops where no operator fits, and the
// caller must look at what remains in s.
ReadResult<ExpRef> get_expression_bp(StreamSlice& s, uint8_t min_bp, const std::vector<std::string>& operands) {
    std::string refused = operand_count_error(operands);
    if (!refused.empty()) return {refused, nullptr};
    return to_result(parse_bp(s, min_bp, ParseContext{&operands}, 1));
}

ReadResult<ExpRef> get_atom(StreamSlice& s, const std::vector<std::string>& operands) {
    std::string refused = operand_count_error(operands);
    if (!refused.empty()) return {refused, nullptr};
    Parsed atom = parse_atom(s, ParseContext{&operands}, 1);
    // A parenthesis or prefix operator ends up here too, since parse_atom takes neither.
    // get_unsigned runs on a copy to supply the message, and the tree returned with it is the
    // number 0 rather than null.
    if (atom.no_atom) {
        StreamSlice here = s;
        return {get_unsigned(here).error, exp_num(0)};
    }
    return to_result(atom);
}

uint8_t get_binding_power_prefix(ExpKind kind) {
    // exp_op_add and exp_op_sub serve as prefix and infix operators alike; the number of arguments
    // tells the two uses apart later.
    bool is_prefix = kind == exp_op_not_bitwise || kind == exp_op_boolean || kind == exp_op_not_boolean ||
                     kind == exp_op_add || kind == exp_op_sub;
    if (!is_prefix) internal_fault("Unrecognized prefix operator: " + to_text(kind));
    return PREFIX_BINDING_POWER;
}

BindingPower get_binding_power_infix(ExpKind kind) {
    // The range test must come first, because kind is the index into the table. The table follows
    // the order of ExpKind, so a kind inserted there needs its entry at the same position.
    if (kind >= EXP_KIND_COUNT || INFIX_BINDING_POWERS[kind] == NO_INFIX) {
        internal_fault("Unrecognized infix operator: " + to_text(kind));
    }
    return INFIX_BINDING_POWERS[kind];
}

}  // namespace korvella
