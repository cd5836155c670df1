#include "model/isa_spec/expressions.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/exp_shape.hpp"

namespace korvella {
namespace {

const ExpRef A = exp_var(0);
const ExpRef B = exp_var(1);
const ExpRef C = exp_var(2);
const ExpRef D = exp_var(3);

ExpRef op(ExpKind kind, std::vector<ExpRef> args) { return exp_op(kind, args); }
ExpRef num(uint64_t value) { return exp_num(value); }

struct MergeCase {
    const char* name;
    ExpRef tree;
    const char* shape;
};

TEST(ExpOp, MergesChainsByKind) {
    const MergeCase cases[] = {
        {"add of sums", op(exp_op_add, {op(exp_op_add, {A, B}), op(exp_op_add, {C, D})}), "add(%0, %1, %2, %3)"},
        {"prefix plus vanishes", op(exp_op_add, {op(exp_op_add, {A, B})}), "add(%0, %1)"},
        {"and over three", op(exp_op_and_bitwise, {A, op(exp_op_and_bitwise, {B, C})}), "and_bitwise(%0, %1, %2)"},
        {"mul on the right", op(exp_op_mul, {A, op(exp_op_mul, {B, C})}), "mul(%0, %1, %2)"},
        {"boolean or", op(exp_op_or_boolean, {op(exp_op_or_boolean, {A, B}), C}), "or_boolean(%0, %1, %2)"},
        {"div keeps a right nest", op(exp_op_div, {A, op(exp_op_div, {B, C})}), "div(%0, div(%1, %2))"},
        {"div merges a left nest", op(exp_op_div, {op(exp_op_div, {A, B}), C}), "div(%0, %1, %2)"},
        {"mod_u leading", op(exp_op_mod_u, {op(exp_op_mod_u, {A, B}), C}), "mod_u(%0, %1, %2)"},
        {"mod_u and mod differ", op(exp_op_mod_u, {op(exp_op_mod, {A, B}), C}), "mod_u(mod(%0, %1), %2)"},
        {"xor on both sides", op(exp_op_xor_bitwise, {op(exp_op_xor_bitwise, {A, B}), op(exp_op_xor_bitwise, {C, D})}),
         "xor_bitwise(%0, %1, %2, %3)"},
        {"and_boolean", op(exp_op_and_boolean, {A, op(exp_op_and_boolean, {B, C})}), "and_boolean(%0, %1, %2)"},
        {"div_u leading", op(exp_op_div_u, {op(exp_op_div_u, {A, B}), op(exp_op_div_u, {C, D})}),
         "div_u(%0, %1, div_u(%2, %3))"},
        {"sub chain", op(exp_op_sub, {op(exp_op_sub, {A, B}), C}), "sub(%0, %1, %2)"},
        {"sub keeps a negation", op(exp_op_sub, {op(exp_op_sub, {A}), B}), "sub(sub(%0), %1)"},
        {"negation of a difference", op(exp_op_sub, {op(exp_op_sub, {A, B})}), "sub(sub(%0, %1))"},
        {"sub keeps a right nest", op(exp_op_sub, {A, op(exp_op_sub, {B, C})}), "sub(%0, sub(%1, %2))"},
        {"plain kinds take any count", op(exp_op_eq, {A, B, C}), "eq(%0, %1, %2)"},
        {"plain kinds never merge", op(exp_op_lsl, {op(exp_op_lsl, {A, B}), C}), "lsl(lsl(%0, %1), %2)"},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(c.tree), c.shape);
    }
}

TEST(ExpOp, OrOfMaskedTermsBecomesABitJoin) {
    const MergeCase cases[] = {
        {"two fields",
         op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, num(240)}), op(exp_op_and_bitwise, {B, num(15)})}),
         "join[(and_bitwise(%0), 0, 240), (and_bitwise(%1), 0, 15)]"},
        {"overlapping masks",
         op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, num(240)}), op(exp_op_and_bitwise, {B, num(48)})}),
         "or_bitwise(and_bitwise(%0, 240), and_bitwise(%1, 48))"},
        {"a term without mask", op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, num(240)}), B}),
         "or_bitwise(and_bitwise(%0, 240), %1)"},
        {"nested or stays", op(exp_op_or_bitwise, {op(exp_op_or_bitwise, {A, B}), C}),
         "or_bitwise(or_bitwise(%0, %1), %2)"},
        {"one term", op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, num(240)})}), "join[(and_bitwise(%0), 0, 240)]"},
        {"no terms", op(exp_op_or_bitwise, {}), "join[]"},
        {"join then term",
         op(exp_op_or_bitwise,
            {op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, num(240)})}), op(exp_op_and_bitwise, {B, num(15)})}),
         "join[(and_bitwise(%0), 0, 240), (and_bitwise(%1), 0, 15)]"},
        {"join overlapping a term",
         op(exp_op_or_bitwise,
            {op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, num(240)})}), op(exp_op_and_bitwise, {B, num(16)})}),
         "or_bitwise(join[(and_bitwise(%0), 0, 240)], and_bitwise(%1, 16))"},
        {"numbers of one term claim each other",
         op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, num(240), num(48)}), op(exp_op_and_bitwise, {B, num(1)})}),
         "or_bitwise(and_bitwise(%0, 240, 48), and_bitwise(%1, 1))"},
        {"an & without numbers claims nothing",
         op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, B}), op(exp_op_and_bitwise, {C, num(1)})}),
         "join[(and_bitwise(%0, %1), 0, 18446744073709551615), (and_bitwise(%2), 0, 1)]"},
        {"an & of numbers alone does not join",
         op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {num(3), num(12)}), op(exp_op_and_bitwise, {A, num(16)})}),
         "or_bitwise(and_bitwise(3, 12), and_bitwise(%0, 16))"},
        {"bit_join requested", op(exp_op_bit_join, {op(exp_op_and_bitwise, {A, num(1)})}),
         "join[(and_bitwise(%0), 0, 1)]"},
        {"bit_join that cannot join", op(exp_op_bit_join, {B}), "or_bitwise(%1)"},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(c.tree), c.shape);
    }
}

TEST(ExpOp, SharesArgumentNodesAndCountsHeight) {
    ExpRef sum = op(exp_op_add, {A, op(exp_op_mul, {B, C})});
    EXPECT_EQ(sum->args[0], A);
    EXPECT_EQ(sum->height, 3u);
    EXPECT_EQ(op(exp_op_add, {sum, A})->height, 3u);  // the chain stays flat
    ExpRef join = op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {sum, num(1)})});
    EXPECT_EQ(join->height, 5u);
    EXPECT_EQ(A->height, 1u);
}

TEST(ExpOp, LeavesAreNoOperators) {
    EXPECT_THROW(exp_op(exp_number, {A}), InternalError);
    EXPECT_THROW(exp_op(exp_operand, {}), InternalError);
    EXPECT_THROW(exp_op(static_cast<ExpKind>(41), {}), InternalError);
    EXPECT_THROW(exp_op(exp_op_add, {A, nullptr}), InternalError);
}

TEST(ExpNodes, LeavesAndCheckedFields) {
    EXPECT_EQ(exp_value(*num(7)), 7u);
    EXPECT_EQ(exp_index(*exp_var(3)), 3u);
    EXPECT_FALSE(exp_is_address(*exp_var(3)));
    EXPECT_EQ(exp_index(*exp_output()), 255u);
    EXPECT_EQ(exp_location(*exp_address(addr_next)), addr_next);
    EXPECT_THROW(exp_value(*A), InternalError);
    EXPECT_THROW(exp_args(*A), InternalError);
    EXPECT_THROW(exp_joinees(*op(exp_op_add, {A, B})), InternalError);
    EXPECT_THROW(exp_index(*exp_address(addr_current)), InternalError);
    EXPECT_THROW(exp_location(*A), InternalError);
    EXPECT_THROW(exp_is_address(*num(1)), InternalError);
}

TEST(ExpKinds, NamesAndOperatorTables) {
    EXPECT_EQ(to_text(exp_op_boolean), "exp_op_boolean");
    EXPECT_EQ(to_text(exp_op_bit_join), "exp_op_bit_join");
    EXPECT_EQ(to_text(exp_operand), "exp_operand");
    EXPECT_EQ(to_text(static_cast<ExpKind>(41)), "");
    EXPECT_EQ(exp_number, 39);
    EXPECT_EQ(OP_INDEXES[exp_op_ge_u], ">=u");
    EXPECT_EQ(OP_INDEXES[exp_op_12_bit_set_member], "12_bit_set_member");
    EXPECT_EQ(OP_INDEXES[exp_operand], "operand");
    // Every syntax table lists a text before any text that it begins with.
    auto check_order = [](const auto& table) {
        for (size_t i = 0; i < table.size(); ++i) {
            for (size_t j = i + 1; j < table.size(); ++j) {
                EXPECT_FALSE(table[j].text.starts_with(table[i].text)) << table[i].text << " hides " << table[j].text;
            }
        }
    };
    check_order(FUNC_OPS);
    check_order(PREFIX_OPS);
    check_order(INFIX_OPS);
    for (const auto& entry : INFIX_OPS) EXPECT_EQ(OP_INDEXES[entry.value], entry.text);
    for (const auto& entry : FUNC_OPS) EXPECT_EQ(OP_INDEXES[entry.value.kind], entry.text);
}

TEST(IsPcRel, FollowsAddressesAndTheGivenOperands) {
    OperandSet none;
    OperandSet a_set;
    a_set.set(0);
    ExpRef plus_end = op(exp_op_add, {B, exp_address(addr_next)});
    ExpRef shifted = op(exp_op_or_bitwise, {op(exp_op_lsl, {A, num(2)}), num(1)});
    ExpRef joined = op(exp_op_or_bitwise, {op(exp_op_and_bitwise, {A, num(240)})});
    EXPECT_TRUE(is_pc_rel(exp_address(addr_current), none));
    EXPECT_TRUE(is_pc_rel(plus_end, none));
    EXPECT_FALSE(is_pc_rel(num(5), a_set));
    EXPECT_TRUE(is_pc_rel(A, a_set));
    EXPECT_TRUE(is_pc_rel(op(exp_op_add, {A, num(1)}), a_set));
    EXPECT_TRUE(is_pc_rel(shifted, a_set));
    EXPECT_TRUE(is_pc_rel(joined, a_set));
    EXPECT_FALSE(is_pc_rel(A, none));
    EXPECT_FALSE(is_pc_rel(shifted, none));
    EXPECT_FALSE(is_pc_rel(joined, none));
    OperandSet output;
    output.set(255);
    EXPECT_TRUE(is_pc_rel(exp_output(), output));
    EXPECT_FALSE(is_pc_rel(exp_var(300), output));
}

}  // namespace
}  // namespace korvella
