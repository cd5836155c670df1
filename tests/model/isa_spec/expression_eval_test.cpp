/*
 * Parses short expression texts, evaluates them with given operand values, start address and size,
 * and compares the 64-bit result or the error text. Most tests are tables run through eval_text,
 * which chains the parser and the evaluator. Trees that are easier to state directly, such as
 * shifted joins, set membership and nodes with missing arguments, are built by hand and passed
 * straight to eval. Bad input comes back as an error in the ReadResult, while a malformed tree
 * throws InternalError.
 */
#include "model/isa_spec/expression_eval.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/expression_parser.hpp"
#include "model/isa_spec/test_texts.hpp"

namespace korvella {
namespace {

constexpr uint64_t ALL = ~uint64_t{0};

// Two's complement negation in unsigned arithmetic, so no signed overflow can occur: neg(3) is
// 2^64 - 3.
uint64_t neg(uint64_t value) { return 0 - value; }

// Operands are named a, b and c, so %a reads operands[0] and %c reads operands[2]. The checks are
// EXPECT because ASSERT needs a function returning void; the explicit return then keeps a null
// tree from reaching eval. Requiring finished(s) stops a row from passing on just the first part
// of its text.
ReadResult<uint64_t> eval_text(const std::string& text, const std::vector<uint64_t>& operands = {}, uint64_t start = 0,
                               uint64_t size = 0) {
    StreamSlice s = new_stream_slice(text, false);
    ReadResult<ExpRef> tree = get_expression(s, {"a", "b", "c"});
    EXPECT_EQ(tree.error, "") << text;
    EXPECT_TRUE(finished(s)) << text;
    if (!tree.error.empty()) return {"parse failed", 0};
    return eval(tree.value, operands, start, size);
}

struct ValueCase {
    const char* text;
    uint64_t value;
    std::vector<uint64_t> operands = {};
};

TEST(Eval, ArithmeticWrapsAndDivisionByZeroGivesZero) {
    // Signed division truncates towards zero and the remainder takes the sign of the dividend: -7
    // / 2 is -3 with remainder -1. The u forms read the same bits as unsigned, so -7 /u 2 is (2^64
    // - 7) / 2, rounded down to 2^63 - 4. The lowest signed value divided by -1 has no signed
    // result in C++, so it needs its own handling and is expected to wrap back to itself.
    const ValueCase cases[] = {
        {"12 / 0", 0},
        {"12 /u 0", 0},
        {"12 % 0", 0},
        {"12 %u 0", 0},
        {"12 / 0 / 3", 0},
        {"100 / 5 / 2", 10},
        {"-7 / 2", neg(3)},
        {"-7 % 2", neg(1)},
        {"7 % -2", 1},
        {"-7 /u 2", (uint64_t{1} << 63) - 4},
        {"-7 %u 2", 1},
        {"0x8000000000000000 / -1", uint64_t{1} << 63},
        {"0x8000000000000000 % -1", 0},
        {"1 - 2", ALL},
        {"0xFFFFFFFFFFFFFFFF + 2", 1},
        {"0x8000000000000000 * 2", 0},
        {"-0", 0},
        {"2 * 3 * 7", 42},
        {"6 ^ 3 ^ 1", 4},
        {"0xF0 | 0x0F & 0xFF", 0xFF},
        {"~0", ALL},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        ReadResult<uint64_t> result = eval_text(c.text, c.operands);
        // Division by zero is an ordinary result of 0, not a failure, so the error must stay empty
        // as well.
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.value, c.value);
    }
}

TEST(Eval, ShiftsCountModulo64) {
    // Just the low six bits of the count matter: 65 acts as 1, and -1, which is 2^64 - 1, acts as
    // 63. asr copies the sign bit while >> shifts in zeros, so asr(-8, 1) is -4 but -8 >> 1 is
    // 2^63 - 4.
    const ValueCase cases[] = {
        {"1 << 64", 1},
        {"1 << 65", 2},
        {"%a >> 64", 0x1234, {0x1234}},
        {"%a >> 4", 0x123, {0x1234}},
        {"asr(-8, 1)", neg(4)},
        {"asr(-8, 65)", neg(4)},
        {"asr(8, 1)", 4},
        {"-8 >> 1", (uint64_t{1} << 63) - 4},
        {"1 << -1", uint64_t{1} << 63},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eval_text(c.text, c.operands).value, c.value);
    }
}

TEST(Eval, ComparisonsAndTruthValues) {
    // Comparisons and logical operators yield 1 or 0, not one of their operands: 3 && 4 is 1. Read
    // as unsigned, -1 is the largest value, which flips its order against 0. 2 == 2 == 1 tells the
    // grouping apart: from the left it is 1 == 1, giving 1, while from the right it would be 2 ==
    // 0, giving 0.
    const ValueCase cases[] = {
        {"-1 < 0", 1},   {"-1 <u 0", 0},   {"-1 > 0", 0},    {"-1 >u 0", 1},   {"3 <= 3", 1},      {"-3 <=u 3", 0},
        {"-3 >= -4", 1}, {"-3 >=u -4", 1}, {"5 == 5", 1},    {"5 != 5", 0},    {"2 == 2 == 1", 1}, {"3 && 4", 1},
        {"3 && 0", 0},   {"0 || 0", 0},    {"0 || 9", 1},    {"!!7", 1},       {"!!0", 0},         {"!7", 0},
        {"!0", 1},       {"+5", 5},        {"0 ? 1 : 2", 2}, {"9 ? 1 : 2", 1},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eval_text(c.text).value, c.value);
    }
}

TEST(Eval, BitCountsAndLogarithms) {
    // highest_bit_u is one more than the logarithm, with 0 for 0: 256 gives 9. The signed form
    // measures a negative number by its complement: -129 becomes 128, which needs 8 bits, and -128
    // becomes 127, which needs 7. -1 has the complement 0 yet still counts as 1. The logarithms
    // give 0 for 0, and log2 also does so for negative values, where no logarithm exists.
    const ValueCase cases[] = {
        {"log2_u(0)", 0},
        {"log2_u(1)", 0},
        {"log2_u(0xFFFFFFFFFFFFFFFF)", 63},
        {"log2_u(1024)", 10},
        {"log2(-8)", 0},
        {"log2(0)", 0},
        {"log2(1023)", 9},
        {"highest_bit_u(0)", 0},
        {"highest_bit_u(1)", 1},
        {"highest_bit_u(255)", 8},
        {"highest_bit_u(256)", 9},
        {"highest_bit(-1)", 1},
        {"highest_bit(-2)", 1},
        {"highest_bit(-128)", 7},
        {"highest_bit(-129)", 8},
        {"highest_bit(127)", 7},
        {"highest_bit(128)", 8},
        {"highest_bit(0)", 0},
        {"trailing_zeros(0)", 64},
        {"trailing_zeros(8)", 3},
        {"popcount(0)", 0},
        {"popcount(0xFFFFFFFFFFFFFFFF)", 64},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eval_text(c.text).value, c.value);
    }
}

TEST(Eval, BitExtraction) {
    // Both ends of a range are included, high end first: bits 7 to 4 of 0x1234 are 3. A range
    // written the wrong way round, such as [3:4], holds no bits and gives 0 even though bit 4 of
    // 0xF0 is set.
    const ValueCase cases[] = {
        {"0x1234[7:4]", 3}, {"0x1234[63:0]", 0x1234},
        {"5[0]", 1},        {"5[1]", 0},
        {"%a[64]", 1, {5}},                                       // the counts wrap
        {"%a[65]", 0, {5}}, {"0xFF[0x8000000000000003:0]", 0xF},  // counts taken modulo 64 in every case
        {"0xF0[3:4]", 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eval_text(c.text, c.operands).value, c.value);
    }
}

class EvalFailures : public WithTexts {};

TEST_F(EvalFailures, AddressesAndOperands) {
    EXPECT_EQ(eval_text("$start", {}, 0x100, 4).value, 0x100u);
    // $end is start plus size and wraps like other sums: 2^64 - 2 plus 4 is 2.
    EXPECT_EQ(eval_text("$end", {}, 0x100, 4).value, 0x104u);
    EXPECT_EQ(eval_text("$end - $start", {}, 0, 0).value, 0u);
    EXPECT_EQ(eval_text("$end", {}, ALL - 1, 4).value, 2u);
    // $output carries the index 255 but reads the first operand when there is one. With no
    // operands the error names 255, as a row below shows.
    EXPECT_EQ(eval_text("$output", {7, 8}).value, 7u);
    EXPECT_EQ(eval_text("%b", {7, 8}).value, 8u);

    struct Case {
        const char* text;
        std::vector<uint64_t> operands;
        uint64_t start;
        const char* error;
        int64_t id;
    };
    const Case cases[] = {
        {"$start", {}, NO_ADDRESS, "Instruction pointer not available", 3133736919792698704},
        {"1 + $end", {}, NO_ADDRESS, "Instruction pointer not available", 3133736919792698704},
        {"%c", {1, 2}, 0, "Operand 2 not found", 3133714037712136328},
        {"$output", {}, 0, "Operand 255 not found", 3133714037712136328},
        // Nothing short-circuits: every argument is evaluated.
        {"0 ? %c : 1", {1, 2}, 0, "Operand 2 not found", 3133714037712136328},
        {"0 && %c", {1, 2}, 0, "Operand 2 not found", 3133714037712136328},
        {"1 || %c", {1, 2}, 0, "Operand 2 not found", 3133714037712136328},
        {"%c[3]", {1, 2}, 0, "Operand 2 not found", 3133714037712136328},
        {"(%c & 1) | (%a & 2)", {1, 2}, 0, "Operand 2 not found", 3133714037712136328},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReadResult<uint64_t> result = eval_text(c.text, c.operands, c.start);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.value, 0u);
        // The second evaluation must return the marker, which proves that the message is looked up
        // by this id. Clearing the entries afterwards gives the next row the English text again.
        mark_text(c.id);
        EXPECT_EQ(eval_text(c.text, c.operands, c.start).error, marker_text(c.id));
        replace_translation_entries({});
    }
    // Two arguments already decide an equality, but the surplus third one is still evaluated and
    // its error wins.
    ExpRef extra = exp_op(exp_op_eq, {exp_num(1), exp_num(1), exp_var(0)});
    EXPECT_EQ(eval(extra, {}, 0, 0).error, "Operand 0 not found");
}

TEST(Eval, BitJoinsOrTheirShiftedMaskedTerms) {
    ExpNode join;
    join.exp_kind = exp_op_bit_join;
    // The shift comes before the mask: 0x1F << 4 is 0x1F0, masked to 0xF0, and 0x2A & 0x0F is
    // 0x0A, together 0xFA. The parsed text below has no shift, so its first term is 0x10 and the
    // result 0x1A.
    join.joinees = {{exp_var(0), 4, 0xF0}, {exp_var(1), 0, 0x0F}};
    ExpRef tree = std::make_shared<const ExpNode>(join);
    EXPECT_EQ(eval(tree, {0x1F, 0x2A}, 0, 0).value, 0xFAu);
    EXPECT_EQ(eval(exp_op(exp_op_or_bitwise, {}), {}, 0, 0).value, 0u);
    StreamSlice s = new_stream_slice("(%a & 0xF0) | (%b & 0x0F)", false);
    EXPECT_EQ(eval(get_expression(s, {"a", "b"}).value, {0x1F, 0x2A}, 0, 0).value, 0x1Au);
}

TEST(Eval, SetMembership) {
    // The first value is the one looked for. For the 12-bit kind the rest are 64-bit mask words:
    // 70 is bit 6 of the second word, and a value beyond the last word is no member. The unbounded
    // kind compares with the listed values one by one. The boolean kinds reuse the helper to pin
    // their results without arguments, 1 for and, 0 for or.
    auto set_member = [](ExpKind kind, std::vector<uint64_t> values) {
        std::vector<ExpRef> args;
        for (uint64_t value : values) args.push_back(exp_num(value));
        return eval(exp_op(kind, args), {}, 0, 0).value;
    };
    EXPECT_EQ(set_member(exp_op_12_bit_set_member, {70, 0, uint64_t{1} << 6}), 1u);
    EXPECT_EQ(set_member(exp_op_12_bit_set_member, {70, ALL, ~(uint64_t{1} << 6)}), 0u);
    EXPECT_EQ(set_member(exp_op_12_bit_set_member, {3, 8}), 1u);
    EXPECT_EQ(set_member(exp_op_12_bit_set_member, {128, ALL, ALL}), 0u);
    EXPECT_EQ(set_member(exp_op_12_bit_set_member, {ALL, ALL}), 0u);
    EXPECT_EQ(set_member(exp_op_unbounded_set_member, {5, 1, 5}), 1u);
    EXPECT_EQ(set_member(exp_op_unbounded_set_member, {5, 1}), 0u);
    EXPECT_EQ(set_member(exp_op_unbounded_set_member, {5}), 0u);
    EXPECT_EQ(set_member(exp_op_and_boolean, {}), 1u);
    EXPECT_EQ(set_member(exp_op_or_boolean, {}), 0u);
}

TEST(Eval, TreesMissingArgumentsAreOurMistake) {
    ExpRef a = exp_num(1);
    EXPECT_THROW(eval(exp_op(exp_op_eq, {a}), {}, 0, 0), InternalError);
    EXPECT_THROW(eval(exp_op(exp_op_add, {}), {}, 0, 0), InternalError);
    EXPECT_THROW(eval(exp_op(exp_op_conditional, {a, a}), {}, 0, 0), InternalError);
    // A bit extraction takes a value with one or two positions, so a fourth argument is refused
    // just like a missing one.
    EXPECT_THROW(eval(exp_op(exp_op_bit_extract, {a, a, a, a}), {}, 0, 0), InternalError);
    EXPECT_THROW(eval(nullptr, {}, 0, 0), InternalError);
}

TEST(Log2, HighestSetBitThroughTheTable) {
    const std::array<uint8_t, 8> start{0, 58, 1, 59, 47, 53, 2, 60};
    // Pins the start of the table itself; the loop below then goes through all 64 bit positions.
    EXPECT_TRUE(std::equal(start.begin(), start.end(), LUT.begin()));
    EXPECT_EQ(log2(0), 0u);
    for (uint64_t k = 0; k < 64; ++k) {
        SCOPED_TRACE(k);
        uint64_t bit = uint64_t{1} << k;
        EXPECT_EQ(log2(bit), k);
        // Lower set bits must not change the answer: for k = 3 the value is 8 | 4 | 1 = 13, still
        // 3.
        EXPECT_EQ(log2(bit | (bit >> 1) | 1), k);
    }
}

}  // namespace
}  // namespace korvella
