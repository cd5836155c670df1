// expressions: the trees of the instruction-set expression language and the
// operator tables of its syntax. Nodes are immutable once built and shared
// through reference-counted pointers, so one tree may be read by the build
// worker and the main thread at once. Every operator node is built through
// exp_op, which normalises: chains of one operator become one node, and an OR
// of masked, non-overlapping terms becomes a bit join.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/isa_spec/literals.hpp"

namespace korvella {

// A value name ending in _u marks the unsigned form of its operator.
enum ExpKind : uint8_t {
    exp_op_boolean,
    exp_op_not_boolean,
    exp_op_and_boolean,
    exp_op_or_boolean,
    exp_op_eq,
    exp_op_ne,
    exp_op_lt_u,
    exp_op_lt,
    exp_op_ge_u,
    exp_op_ge,
    exp_op_le_u,
    exp_op_le,
    exp_op_gt_u,
    exp_op_gt,
    exp_op_not_bitwise,
    exp_op_and_bitwise,
    exp_op_or_bitwise,
    exp_op_xor_bitwise,
    exp_op_add,
    exp_op_sub,
    exp_op_mul,
    exp_op_div_u,
    exp_op_div,
    exp_op_mod_u,
    exp_op_mod,
    exp_op_lsl,
    exp_op_lsr,
    exp_op_asr,
    exp_op_log2_u,
    exp_op_log2,
    exp_op_highest_bit_u,
    exp_op_highest_bit,
    exp_op_popcount,
    exp_op_trailing_zeros,
    exp_op_bit_extract,
    exp_op_conditional,
    exp_op_12_bit_set_member,
    exp_op_unbounded_set_member,
    exp_op_bit_join,
    exp_number,
    exp_operand,
};

// A mask that keeps every bit of a value.
inline constexpr uint64_t ALL_BITS = ~uint64_t{0};

inline constexpr size_t EXP_KIND_COUNT = 41;

enum ExpAddress : uint8_t {
    addr_current,  // $start
    addr_next,     // $end
};

// Operand index of the whole machine word being decoded, written "$output".
inline constexpr uint32_t OUTPUT_OPERAND = 255;
// Operand names an instruction may list; one more would reach OUTPUT_OPERAND.
inline constexpr size_t MAX_OPERAND_NAMES = 255;

struct ExpNode;
using ExpRef = std::shared_ptr<const ExpNode>;

struct Joinee {
    ExpRef node{};
    uint64_t shift = 0;
    uint64_t mask = 0;
};

// Read the fields through the exp_ accessors below, which check the kind.
struct ExpNode {
    ExpKind exp_kind = exp_number;
    std::vector<ExpRef> args{};          // operator kinds except exp_op_bit_join
    std::vector<Joinee> joinees{};       // exp_op_bit_join
    uint64_t value = 0;                  // exp_number
    bool is_address = false;             // exp_operand
    ExpAddress location = addr_current;  // exp_operand with is_address
    uint32_t index = 0;                  // exp_operand without is_address
    // Nodes on the longest path down to a leaf, this one included; the
    // constructors set it, so that parsers can refuse trees too deep to walk.
    uint32_t height = 1;
};

// Operand indexes 0 to 255 that count as relative to the instruction's address.
using OperandSet = std::bitset<256>;

struct FuncOp {
    ExpKind kind = exp_op_asr;
    int arg_count = 0;
};

// Syntax tables, looked up in order: a text that begins with another comes first.
inline constexpr std::array<OptionEntry<FuncOp>, 7> FUNC_OPS{{
    {"asr", {exp_op_asr, 2}},
    {"log2_u", {exp_op_log2_u, 1}},
    {"log2", {exp_op_log2, 1}},
    {"highest_bit_u", {exp_op_highest_bit_u, 1}},
    {"highest_bit", {exp_op_highest_bit, 1}},
    {"popcount", {exp_op_popcount, 1}},
    {"trailing_zeros", {exp_op_trailing_zeros, 1}},
}};

// The function rows are never reached: a function name is read as an atom first.
inline constexpr std::array<OptionEntry<ExpKind>, 12> PREFIX_OPS{{
    {"~", exp_op_not_bitwise},
    {"!!", exp_op_boolean},
    {"!", exp_op_not_boolean},
    {"+", exp_op_add},
    {"-", exp_op_sub},
    {"asr", exp_op_asr},
    {"log2_u", exp_op_log2_u},
    {"log2", exp_op_log2},
    {"highest_bit_u", exp_op_highest_bit_u},
    {"highest_bit", exp_op_highest_bit},
    {"popcount", exp_op_popcount},
    {"trailing_zeros", exp_op_trailing_zeros},
}};

inline constexpr std::array<OptionEntry<ExpKind>, 24> INFIX_OPS{{
    {"&&", exp_op_and_boolean}, {"||", exp_op_or_boolean}, {"&", exp_op_and_bitwise}, {"|", exp_op_or_bitwise},
    {"^", exp_op_xor_bitwise},  {"<<", exp_op_lsl},        {">>", exp_op_lsr},        {">=u", exp_op_ge_u},
    {">=", exp_op_ge},          {"<=u", exp_op_le_u},      {"<=", exp_op_le},         {"==", exp_op_eq},
    {"!=", exp_op_ne},          {"<u", exp_op_lt_u},       {"<", exp_op_lt},          {">u", exp_op_gt_u},
    {">", exp_op_gt},           {"+", exp_op_add},         {"-", exp_op_sub},         {"*", exp_op_mul},
    {"/u", exp_op_div_u},       {"/", exp_op_div},         {"%u", exp_op_mod_u},      {"%", exp_op_mod},
}};

// The operator texts the printer uses, by kind.
inline constexpr std::array<std::string_view, EXP_KIND_COUNT> OP_INDEXES{
    "!!",
    "!",
    "&&",
    "||",
    "==",
    "!=",
    "<u",
    "<",
    ">=u",
    ">=",
    "<=u",
    "<=",
    ">u",
    ">",
    "~",
    "&",
    "|",
    "^",
    "+",
    "-",
    "*",
    "/u",
    "/",
    "%u",
    "%",
    "<<",
    ">>",
    "asr",
    "log2_u",
    "log2",
    "highest_bit_u",
    "highest_bit",
    "popcount",
    "trailing_zeros",
    "[]",
    "?:",
    "12_bit_set_member",
    "unbounded_set_member",
    "bit_join",
    "number",
    "operand",
};

// Building trees; argument nodes are shared, never copied.
ExpRef exp_num(uint64_t value);
ExpRef exp_var(uint32_t index);
ExpRef exp_address(ExpAddress location);
ExpRef exp_output();
ExpRef exp_op(ExpKind kind, const std::vector<ExpRef>& args);

// Reading a field that the node's kind does not have is our own mistake.
const std::vector<ExpRef>& exp_args(const ExpNode& node);
const std::vector<Joinee>& exp_joinees(const ExpNode& node);
uint64_t exp_value(const ExpNode& node);
bool exp_is_address(const ExpNode& node);
ExpAddress exp_location(const ExpNode& node);
uint32_t exp_index(const ExpNode& node);

// Whether the tree depends on the instruction's own address, directly or
// through an operand of the set.
bool is_pc_rel(const ExpRef& tree, const OperandSet& pc_rel_operands);

// The value's name ("exp_op_boolean" to "exp_operand"); empty outside the enumeration.
std::string to_text(ExpKind kind);

}  // namespace korvella
