// The structure of an expression tree as compact text, for comparing trees in
// tests: add(1, mul(2, 3)), sub(%0), $start, join[(and(%0), 0, 240)].
#pragma once

#include <string>

#include "model/isa_spec/expressions.hpp"

namespace korvella {

// Walks the tree recursively with children in stored order, so both argument order and grouping
// show in the text. A null tree gives "<null>" instead of a crash, which lets a failed parse be
// compared like any other result.
inline std::string shape(const ExpRef& tree) {
    if (!tree) return "<null>";
    const ExpNode& node = *tree;
    if (node.exp_kind == exp_number) return std::to_string(node.value);
    if (node.exp_kind == exp_operand) {
        // Addresses share exp_operand with the numbered operands, so this test comes before index
        // is read.
        if (node.is_address) return node.location == addr_current ? "$start" : "$end";
        return "%" + std::to_string(node.index);
    }
    std::string text;
    // A join keeps its children in joinees, not args; the loop further down would lose their
    // shifts and masks.
    if (node.exp_kind == exp_op_bit_join) {
        for (const Joinee& joinee : node.joinees) {
            if (!text.empty()) text += ", ";
            text += "(" + shape(joinee.node) + ", " + std::to_string(joinee.shift) + ", " +
                    std::to_string(joinee.mask) + ")";
        }
        return "join[" + text + "]";
    }
    for (const ExpRef& arg : node.args) {
        if (!text.empty()) text += ", ";
        text += shape(arg);
    }
    std::string name = to_text(node.exp_kind);
    // Cuts the seven leading characters, so exp_op_add becomes "add".
    if (name.rfind("exp_op_", 0) == 0) name = name.substr(7);
    return name + "(" + text + ")";
}

}  // namespace korvella
