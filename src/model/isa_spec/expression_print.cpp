/*
 * Turns an expression tree back into text by recursive descent. print_node picks a printer by the
 * node's kind, and the operator and join printers call it again for their children, passing the
 * operand names down unchanged. For operators, PRINT_FORMS chooses the layout and OP_INDEXES
 * supplies the spelling. Bit joins, numbers and operands branch off before that table is
 * consulted.
 */
#include "model/isa_spec/expression_print.hpp"

#include "model/core/errors.hpp"

namespace korvella {

namespace {

enum PrintForm : uint8_t {
    pf_infix,        // ((a op b) op c)
    pf_prefix,       // op(a)
    pf_sign,         // prefix with one argument, else infix
    pf_call,         // asr(a, b)
    pf_slice,        // a[b] or a[b:c]
    pf_conditional,  // a ? b : c
    pf_join,
    pf_number,
    pf_operand,
};

// Indexed by ExpKind, so the entries follow the enumeration's order. Too short a list still
// compiles: the kinds at its end would get value 0, which is pf_infix.
constexpr std::array<PrintForm, EXP_KIND_COUNT> PRINT_FORMS{
    pf_prefix, pf_prefix, pf_infix,  pf_infix,  pf_infix,   pf_infix,  pf_infix,  pf_infix, pf_infix,
    pf_infix,  pf_infix,  pf_infix,  pf_infix,  pf_infix,   pf_prefix, pf_infix,  pf_infix, pf_infix,
    pf_sign,   pf_sign,   pf_infix,  pf_infix,  pf_infix,   pf_infix,  pf_infix,  pf_infix, pf_infix,
    pf_call,   pf_prefix, pf_prefix, pf_prefix, pf_prefix,  pf_prefix, pf_prefix, pf_slice, pf_conditional,
    pf_infix,  pf_infix,  pf_join,   pf_number, pf_operand,
};

std::string print_node(const ExpNode& node, const std::vector<std::string>& names);

std::string print_operand(const ExpNode& node, const std::vector<std::string>& names) {
    if (exp_is_address(node)) return exp_location(node) == addr_next ? "$end" : "$start";
    // Only reached for nodes that are no address, since exp_index refuses those. The list is asked
    // first, so index 255 prints as $output as long as there are at most 255 names.
    uint32_t index = exp_index(node);
    if (index < names.size()) return "%" + names[index];
    if (index == OUTPUT_OPERAND) return "$output";
    return "%" + std::to_string(index);
}

// Folds a flattened chain to the left, which is how subtraction and division group: sub(a, b, c)
// gives ((a - b) - c). A single argument prints without operator or parentheses, as for the & node
// that a bit join makes from x & 15.
std::string print_infix(const ExpNode& node, const std::vector<std::string>& names) {
    std::string text = print_node(*node.args.front(), names);
    for (size_t i = 1; i < node.args.size(); ++i) {
        text = "(" + text + " " + std::string(OP_INDEXES[node.exp_kind]) + " " + print_node(*node.args[i], names) + ")";
    }
    return text;
}

// A join prints as the OR of its masked, shifted terms, which reads back to the
// same value; shifts of 0 and masks of all bits are left out.
std::string print_joinee(const Joinee& joinee, const std::vector<std::string>& names) {
    std::string text = print_node(*joinee.node, names);
    if ((joinee.shift & 63) != 0) text = "(" + text + " << " + std::to_string(joinee.shift) + ")";
    if (joinee.mask != ALL_BITS) text = "(" + text + " & " + std::to_string(joinee.mask) + ")";
    return text;
}

// For (%a & 15) | (%b & 240) the joinees hold the masks 15 and 240, and the text is ((%a & 15) |
// (%b & 240)). No joinees means an OR of nothing, hence 0.
std::string print_join(const ExpNode& node, const std::vector<std::string>& names) {
    const std::vector<Joinee>& joinees = exp_joinees(node);
    if (joinees.empty()) return "0";
    std::string text = print_joinee(joinees.front(), names);
    for (size_t i = 1; i < joinees.size(); ++i) text = "(" + text + " | " + print_joinee(joinees[i], names) + ")";
    return text;
}

std::string print_operator(const ExpNode& node, const std::vector<std::string>& names) {
    const std::vector<ExpRef>& args = exp_args(node);
    KV_CHECK(!args.empty(), "an operator without arguments has no text");
    // The count is checked only when an argument is used, so each form below demands just as many
    // as it prints.
    auto text_of = [&](size_t i) {
        KV_CHECK(i < args.size(), "an operator is missing an argument");
        return print_node(*args[i], names);
    };
    std::string op(OP_INDEXES[node.exp_kind]);
    switch (PRINT_FORMS[node.exp_kind]) {
    case pf_sign:
        if (args.size() >= 2) return print_infix(node, names);
        return op + "(" + text_of(0) + ")";
    case pf_prefix: return op + "(" + text_of(0) + ")";
    case pf_call: return op + "(" + text_of(0) + ", " + text_of(1) + ")";
    case pf_slice:
        KV_CHECK(args.size() <= 3, "a bit extraction takes two or three arguments");
        if (args.size() == 3) return text_of(0) + "[" + text_of(1) + ":" + text_of(2) + "]";
        return text_of(0) + "[" + text_of(1) + "]";
    case pf_conditional: return text_of(0) + " ? " + text_of(1) + " : " + text_of(2);
    case pf_infix: return print_infix(node, names);
    case pf_join:
    case pf_number:
    case pf_operand: internal_fault("not an operator with arguments");
    }
    internal_fault("unknown print form");
}

std::string print_node(const ExpNode& node, const std::vector<std::string>& names) {
    // Numbers print as unsigned decimals: a stored -1 appears as 18446744073709551615.
    if (node.exp_kind == exp_number) return std::to_string(exp_value(node));
    if (node.exp_kind == exp_operand) return print_operand(node, names);
    if (node.exp_kind == exp_op_bit_join) return print_join(node, names);
    return print_operator(node, names);
}

}  // namespace

std::string to_str(ExpKind kind) {
    // The enumeration's byte can hold values beyond the table, so the bound is tested before
    // indexing.
    KV_CHECK(kind < EXP_KIND_COUNT, "not an expression kind");
    return std::string(OP_INDEXES[kind]);
}

std::string to_str(const ExpRef& tree, const std::vector<std::string>& names) {
    KV_CHECK(tree != nullptr, "no expression to print");
    return print_node(*tree, names);
}

}  // namespace korvella
