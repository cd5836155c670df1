/*
 * Checks the text that to_str gives for parsed trees, for trees built by hand and for single
 * kinds. The printed form follows the tree, not the source: numbers come out in decimal and infix
 * steps gain parentheses. The list of names used for parsing must also be used for printing, as a
 * tree holds just operand numbers. Trees with a wrong number of arguments throw InternalError
 * instead of giving partial text.
 */
#include "model/isa_spec/expression_print.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/expression_parser.hpp"

namespace korvella {
namespace {

const std::vector<std::string> NAMES{"a", "b", "c", "x"};

// Uses EXPECT because the function returns a value. The source is added to the failure text, since
// not all callers trace it.
ExpRef parsed(const std::string& text) {
    StreamSlice s = new_stream_slice(text, false);
    ReadResult<ExpRef> result = get_expression(s, NAMES);
    EXPECT_EQ(result.error, "") << text;
    return result.value;
}

struct PrintCase {
    const char* source;
    const char* printed;
};

TEST(ToStr, EveryInfixStepBringsItsOwnParentheses) {
    // A node with several arguments is printed as nested pairs: the single sum of %a, %b and %c
    // becomes ((%a + %b) + %c). A conditional adds no parentheses, so in (%c ? %a : %b) + 1 the
    // printed pair belongs to the sum.
    const PrintCase cases[] = {
        {"0x10", "16"},
        {"0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"-5", "-(5)"},
        {"%a + %b + %c", "((%a + %b) + %c)"},
        {"%a - %b", "(%a - %b)"},
        {"-%a", "-(%a)"},
        {"+%a", "+(%a)"},
        {"%a * (%b + 1)", "(%a * (%b + 1))"},
        {"%c ? %a : %b", "%c ? %a : %b"},
        {"(%c ? %a : %b) + 1", "(%c ? %a : %b + 1)"},
        {"%x[7:4]", "%x[7:4]"},
        {"%x[3]", "%x[3]"},
        {"(%a + 1)[3]", "(%a + 1)[3]"},
        {"asr(%x, 2)", "asr(%x, 2)"},
        {"popcount(%x) + log2_u(1)", "(popcount(%x) + log2_u(1))"},
        {"!!1 && !0 || ~%a", "((!!(1) && !(0)) || ~(%a))"},
        {"$start + $end", "($start + $end)"},
        {"$output", "$output"},
        {"%a >=u 2 /u 1 %u 3", "(%a >=u ((2 /u 1) %u 3))"},
        {"(%x & 0xF0) | (%a & 0x0F)", "((%x & 240) | (%a & 15))"},
        {"(%x & %a) | (%b & 1)", "((%x & %a) | (%b & 1))"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(to_str(parsed(c.source), NAMES), c.printed);
    }
}

TEST(ToStr, OperandsWithoutANamePrintByNumber) {
    const std::vector<std::string> names{"a", "b"};
    EXPECT_EQ(to_str(exp_var(0), names), "%a");
    // The number is past the end of the list, so it is printed itself.
    EXPECT_EQ(to_str(exp_var(5), names), "%5");
    EXPECT_EQ(to_str(exp_output(), names), "$output");
    // With 256 names the number 255 has a name of its own, which takes precedence over $output.
    std::vector<std::string> many(256, "n");
    EXPECT_EQ(to_str(exp_output(), many), "%n");
}

TEST(ToStr, TreesBuiltByOtherStages) {
    ExpNode shifted;
    shifted.exp_kind = exp_op_bit_join;
    // A shift of 0 and a mask of all ones change nothing and are left out, so the second term is
    // just %b.
    shifted.joinees = {{exp_var(0), 4, 0xF0}, {exp_var(1), 0, ~uint64_t{0}}};
    EXPECT_EQ(to_str(std::make_shared<const ExpNode>(shifted), NAMES), "(((%a << 4) & 240) | %b)");
    // An or without terms prints as 0, the value it also evaluates to.
    EXPECT_EQ(to_str(exp_op(exp_op_or_bitwise, {}), NAMES), "0");
    // This join has a plain argument and no joinees; a single argument prints without operator or
    // parentheses.
    EXPECT_EQ(to_str(exp_op(exp_op_bit_join, {exp_var(2)}), NAMES), "%c");
    EXPECT_EQ(to_str(exp_op(exp_op_12_bit_set_member, {exp_num(1), exp_num(2)}), NAMES), "(1 12_bit_set_member 2)");
    EXPECT_EQ(to_str(exp_op(exp_op_unbounded_set_member, {exp_num(1), exp_num(2), exp_num(3)}), NAMES),
              "((1 unbounded_set_member 2) unbounded_set_member 3)");
}

TEST(ToStr, BrokenTreesHaveNoText) {
    ExpRef a = exp_var(0);
    EXPECT_THROW(to_str(exp_op(exp_op_add, {}), NAMES), InternalError);
    // Wrong argument counts are refused for calls, conditionals and slices too, not just for infix
    // operators.
    EXPECT_THROW(to_str(exp_op(exp_op_asr, {a}), NAMES), InternalError);
    EXPECT_THROW(to_str(exp_op(exp_op_conditional, {a, a}), NAMES), InternalError);
    EXPECT_THROW(to_str(exp_op(exp_op_bit_extract, {a, a, a, a}), NAMES), InternalError);
}

TEST(ToStr, KindTexts) {
    // This overload takes a kind alone and gives its symbol, or its name without exp_ where it has
    // none. The cast value 41 names no kind and must throw.
    EXPECT_EQ(to_str(exp_op_ge_u), ">=u");
    EXPECT_EQ(to_str(exp_op_bit_extract), "[]");
    EXPECT_EQ(to_str(exp_operand), "operand");
    EXPECT_THROW(to_str(static_cast<ExpKind>(41)), InternalError);
}

}  // namespace
}  // namespace korvella
