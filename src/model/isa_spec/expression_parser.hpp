// expression_parser: reads one expression of the instruction-set language into
// a tree, by binding powers. Operand names ("%rd") resolve to their index in
// the caller's list while parsing, the last equal name winning. Every consumed
// piece is recorded as a token; failures come back as translated texts.
// Nesting is limited, so that player text cannot exhaust the stack here or in
// the recursive walks over the tree that follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/isa_spec/expressions.hpp"
#include "model/isa_spec/parse.hpp"

namespace korvella {

struct BindingPower {
    uint8_t left = 0;
    uint8_t right = 0;
    bool operator==(const BindingPower&) const = default;
};

inline constexpr uint8_t PREFIX_BINDING_POWER = 11;
// Deepest nesting of parentheses, operators and arguments, and deepest tree.
inline constexpr int MAX_EXPRESSION_DEPTH = 256;

// The stream stops before the first text that continues no expression, or
// where a failure was found. On failure the value is null.
ReadResult<ExpRef> get_expression(StreamSlice& s, const std::vector<std::string>& operands);
ReadResult<ExpRef> get_expression_bp(StreamSlice& s, uint8_t min_bp, const std::vector<std::string>& operands);
// When no atom starts here at all, the failure carries the number 0 as value.
ReadResult<ExpRef> get_atom(StreamSlice& s, const std::vector<std::string>& operands);

uint8_t get_binding_power_prefix(ExpKind kind);
BindingPower get_binding_power_infix(ExpKind kind);

}  // namespace korvella
