// expression_print: expression trees back as text, for messages such as a
// failed assertion. Every infix step brings its own parentheses and nothing
// else does, so the text shows the tree's grouping, not the source's spacing.
#pragma once

#include <string>
#include <vector>

#include "model/isa_spec/expressions.hpp"

namespace korvella {

// The operator's text from OP_INDEXES.
std::string to_str(ExpKind kind);
// names[i] names operand i; other operands print by number, 255 as "$output".
std::string to_str(const ExpRef& tree, const std::vector<std::string>& names);

}  // namespace korvella
