/*
 * Computes an expression tree from the leaves up. eval hands the root to eval_node, which answers
 * numbers directly, sends operands and bit joins to their own functions, and evaluates the
 * arguments of other nodes before bit_extract or apply_operator combines them. Values stay
 * uint64_t throughout, and signed operators reinterpret them through as_signed. A missing operand
 * or address comes back as text in ReadResult.error and ends the walk at once, while a malformed
 * tree, such as an operator short of arguments, runs into KV_CHECK or internal_fault.
 */
#include "model/isa_spec/expression_eval.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "model/core/errors.hpp"
#include "model/core/translations.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_NO_ADDRESS{3133736919792698704, "Instruction pointer not available"};
const TranslatableText TEXT_NO_OPERAND{3133714037712136328, "Operand {op} not found"};

constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();

struct EvalInput {
    const std::vector<uint64_t>* operands = nullptr;
    uint64_t start = 0;
    uint64_t size = 0;
};

int64_t as_signed(uint64_t value) { return static_cast<int64_t>(value); }

uint64_t arg(const std::vector<uint64_t>& values, size_t i) {
    KV_CHECK(i < values.size(), "an operator is missing an argument");
    return values[i];
}

template <class Step>
uint64_t fold(const std::vector<uint64_t>& values, Step step) {
    // Works from the left, so 10 - 3 - 2 gives 5. A single value comes back unchanged, which is
    // how a one-argument exp_op_add works, and an empty list fails the check in arg.
    uint64_t result = arg(values, 0);
    for (size_t i = 1; i < values.size(); ++i) result = step(result, values[i]);
    return result;
}

// A zero divisor anywhere makes the result 0.
template <class Step>
uint64_t divide_chain(const std::vector<uint64_t>& values, Step step) {
    // 100 / 0 / 5 becomes 0 at the first divisor and stays 0, since 0 / 5 is 0 too.
    return fold(values, [step](uint64_t acc, uint64_t d) { return d == 0 ? 0 : step(acc, d); });
}

// The one quotient that does not fit wraps to itself, with remainder 0.
uint64_t signed_quotient(uint64_t a, uint64_t d) {
    // I64_MIN / -1 overflows, which is undefined behaviour in C++, so it must not reach the
    // division.
    if (as_signed(a) == I64_MIN && as_signed(d) == -1) return a;
    return static_cast<uint64_t>(as_signed(a) / as_signed(d));
}

uint64_t signed_remainder(uint64_t a, uint64_t d) {
    // Any value modulo -1 is 0, and answering here keeps I64_MIN % -1 from overflowing. Otherwise
    // the sign follows the dividend: -7 % 2 is -1.
    if (as_signed(d) == -1) return 0;
    return static_cast<uint64_t>(as_signed(a) % as_signed(d));
}

uint64_t choose(const std::vector<uint64_t>& values) {
    // Read before the condition is looked at, so a missing third argument is caught whichever
    // value is chosen.
    uint64_t otherwise = arg(values, 2);
    return arg(values, 0) != 0 ? arg(values, 1) : otherwise;
}

uint64_t highest_bit_signed(uint64_t a) {
    if (a == 0) return 0;
    // A negative value is inverted first, so that its leading sign bits do not count: 5 gives
    // log2(5) + 1 = 3, and -8 gives log2(7) + 1 = 3.
    return (a >> 63 ? log2(~a) : log2(a)) + 1;
}

// The values after a are a bit set of 64 members per word.
uint64_t bit_set_member(const std::vector<uint64_t>& values) {
    uint64_t a = arg(values, 0);
    // values[0] is a itself, hence the + 1: a = 70 looks at bit 6 of values[2]. Numbers past the
    // last word are not members.
    uint64_t word = (a >> 6) + 1;
    if (word >= values.size()) return 0;
    return (values[word] >> (a & 63)) & 1;
}

uint64_t any_equal_to_first(const std::vector<uint64_t>& values) {
    uint64_t a = arg(values, 0);
    return std::find(values.begin() + 1, values.end(), a) != values.end();
}

uint64_t all_true(const std::vector<uint64_t>& values) {
    return std::all_of(values.begin(), values.end(), [](uint64_t v) { return v != 0; });
}

uint64_t any_true(const std::vector<uint64_t>& values) {
    return std::any_of(values.begin(), values.end(), [](uint64_t v) { return v != 0; });
}

// The operator kinds whose arguments are all evaluated first.
uint64_t apply_operator(ExpKind kind, const std::vector<uint64_t>& v) {
    switch (kind) {
    case exp_op_boolean: return arg(v, 0) != 0;
    case exp_op_not_boolean: return arg(v, 0) == 0;
    case exp_op_and_boolean: return all_true(v);
    case exp_op_or_boolean: return any_true(v);
    case exp_op_eq: return arg(v, 0) == arg(v, 1);
    case exp_op_ne: return arg(v, 0) != arg(v, 1);
    case exp_op_lt_u: return arg(v, 0) < arg(v, 1);
    case exp_op_lt: return as_signed(arg(v, 0)) < as_signed(arg(v, 1));
    case exp_op_ge_u: return arg(v, 0) >= arg(v, 1);
    case exp_op_ge: return as_signed(arg(v, 0)) >= as_signed(arg(v, 1));
    case exp_op_le_u: return arg(v, 0) <= arg(v, 1);
    case exp_op_le: return as_signed(arg(v, 0)) <= as_signed(arg(v, 1));
    case exp_op_gt_u: return arg(v, 0) > arg(v, 1);
    case exp_op_gt: return as_signed(arg(v, 0)) > as_signed(arg(v, 1));
    case exp_op_not_bitwise: return ~arg(v, 0);
    case exp_op_and_bitwise: return fold(v, [](uint64_t a, uint64_t b) { return a & b; });
    case exp_op_or_bitwise: return fold(v, [](uint64_t a, uint64_t b) { return a | b; });
    case exp_op_xor_bitwise: return fold(v, [](uint64_t a, uint64_t b) { return a ^ b; });
    case exp_op_add: return fold(v, [](uint64_t a, uint64_t b) { return a + b; });
    case exp_op_sub:
        // With one argument the operator negates, wrapping modulo 2^64.
        if (v.size() == 1) return 0 - v[0];
        return fold(v, [](uint64_t a, uint64_t b) { return a - b; });
    case exp_op_mul: return fold(v, [](uint64_t a, uint64_t b) { return a * b; });
    case exp_op_div_u: return divide_chain(v, [](uint64_t a, uint64_t d) { return a / d; });
    case exp_op_div: return divide_chain(v, signed_quotient);
    case exp_op_mod_u: return divide_chain(v, [](uint64_t a, uint64_t d) { return a % d; });
    case exp_op_mod: return divide_chain(v, signed_remainder);
    // Shifting a 64-bit value by 64 or more is undefined in C++, so the count is masked: a count
    // of 64 shifts by 0 and leaves the value unchanged.
    case exp_op_lsl: return arg(v, 0) << (arg(v, 1) & 63);
    case exp_op_lsr: return arg(v, 0) >> (arg(v, 1) & 63);
    case exp_op_asr: return static_cast<uint64_t>(as_signed(arg(v, 0)) >> (arg(v, 1) & 63));
    case exp_op_log2_u: return log2(arg(v, 0));
    case exp_op_log2: return as_signed(arg(v, 0)) <= 0 ? 0 : log2(arg(v, 0));
    case exp_op_highest_bit_u: return arg(v, 0) == 0 ? 0 : log2(arg(v, 0)) + 1;
    case exp_op_highest_bit: return highest_bit_signed(arg(v, 0));
    case exp_op_popcount: return static_cast<uint64_t>(std::popcount(arg(v, 0)));
    // std::countr_zero gives 64 for the value 0.
    case exp_op_trailing_zeros: return static_cast<uint64_t>(std::countr_zero(arg(v, 0)));
    case exp_op_conditional: return choose(v);
    case exp_op_12_bit_set_member: return bit_set_member(v);
    case exp_op_unbounded_set_member: return any_equal_to_first(v);
    case exp_op_bit_extract:
    case exp_op_bit_join:
    case exp_number:
    case exp_operand: internal_fault("not an operator over evaluated arguments");
    }
    internal_fault("unknown expression kind");
}

ReadResult<uint64_t> eval_node(const ExpNode& node, const EvalInput& input);

ReadResult<uint64_t> eval_operand(const ExpNode& node, const EvalInput& input) {
    if (exp_is_address(node)) {
        if (input.start == NO_ADDRESS) return {translate(TEXT_NO_ADDRESS), 0};
        return {"", exp_location(node) == addr_current ? input.start : input.start + input.size};
    }
    const std::vector<uint64_t>& operands = *input.operands;
    uint32_t index = exp_index(node);
    // OUTPUT_OPERAND is a marker, not a position in the list. Without operands it falls through to
    // the error below.
    if (index == OUTPUT_OPERAND && !operands.empty()) return {"", operands.front()};
    if (index < operands.size()) return {"", operands[index]};
    return {translate(TEXT_NO_OPERAND, {{"op", std::to_string(index)}}), 0};
}

ReadResult<uint64_t> eval_bit_join(const ExpNode& node, const EvalInput& input) {
    uint64_t result = 0;
    for (const Joinee& joinee : exp_joinees(node)) {
        ReadResult<uint64_t> part = eval_node(*joinee.node, input);
        if (!part.error.empty()) return part;
        // The mask applies after the shift, so it selects bits of the result: 0x1AB with shift 8
        // and mask 0xFF00 contributes 0xAB00.
        result |= (part.value << (joinee.shift & 63)) & joinee.mask;
    }
    return {"", result};
}

// Every argument is evaluated, also where the operator would not need it.
ReadResult<std::vector<uint64_t>> eval_args(const ExpNode& node, const EvalInput& input) {
    std::vector<uint64_t> values;
    values.reserve(node.args.size());
    // A conditional therefore fails even when only the branch it does not choose names a missing
    // operand.
    for (const ExpRef& arg : exp_args(node)) {
        ReadResult<uint64_t> value = eval_node(*arg, input);
        if (!value.error.empty()) return {value.error, {}};
        values.push_back(value.value);
    }
    return {"", values};
}

// Bits lo to hi of x; counts outside 0 to 63 wrap modulo 64.
uint64_t bit_extract(const std::vector<uint64_t>& values) {
    KV_CHECK(values.size() == 2 || values.size() == 3, "a bit extraction takes two or three arguments");
    uint64_t x = values[0];
    uint64_t hi = values[1];
    uint64_t lo = values.size() == 3 ? values[2] : hi;
    // The left shift drops the bits above hi, and the right shift brings lo down to bit 0. For x =
    // 0xAB, hi = 7 and lo = 4 the counts are 56 and 60, which gives 0xA. With two arguments lo
    // equals hi and one bit remains.
    return (x << ((63 - hi) & 63)) >> ((63 - hi + lo) & 63);
}

ReadResult<uint64_t> eval_node(const ExpNode& node, const EvalInput& input) {
    if (node.exp_kind == exp_number) return {"", exp_value(node)};
    if (node.exp_kind == exp_operand) return eval_operand(node, input);
    // Joins need the shift and mask of each part, which eval_args would not pass on.
    if (node.exp_kind == exp_op_bit_join) return eval_bit_join(node, input);
    ReadResult<std::vector<uint64_t>> values = eval_args(node, input);
    if (!values.error.empty()) return {values.error, 0};
    if (node.exp_kind == exp_op_bit_extract) return {"", bit_extract(values.value)};
    return {"", apply_operator(node.exp_kind, values.value)};
}

}  // namespace

ReadResult<uint64_t> eval(const ExpRef& exp, const std::vector<uint64_t>& operands, uint64_t start, uint64_t size) {
    KV_CHECK(exp != nullptr, "no expression to evaluate");
    return eval_node(*exp, EvalInput{&operands, start, size});
}

uint64_t log2(uint64_t x) {
    // Copies the highest set bit into every position below it, so 0x90 becomes 0xFF, the pattern
    // whose table entry holds 7. The shift by 58 leaves a 6-bit index, which fits LUT's 64
    // entries. An x of 0 stays 0 and reads entry 0, the same entry that k = 0 uses.
    for (int shift : {1, 2, 4, 8, 16, 32}) x |= x >> shift;
    return LUT[(x * LOG2_MULTIPLIER) >> 58];
}

}  // namespace korvella
