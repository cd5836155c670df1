/*
 * Checks the functions that turn an instruction with several conditional branches into forms with
 * a single bit pattern, and the small queries on names, operands and address use. A form keeps the
 * instruction's own asserts first, then adds negations of earlier branch conditions where they
 * apply, and ends with its own branch's condition. Instructions are built by hand with branched,
 * and expressions are compared as text through shape, or directly where sharing of nodes is the
 * point.
 */
#include "model/isa_spec/instruction_queries.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"

namespace korvella {
namespace {

// An instruction with one own assert and branches whose conditions are %0 == k.
InstructionUnbranched branched(int when_count, bool plain, std::vector<OperandType> extra = {}) {
    InstructionUnbranched instruction;
    instruction.syntax = {{SyntaxKind::sk_fixed, "op"}};
    instruction.operands = {field_operand("a", {fk_uimm(8)})};
    instruction.operands.insert(instruction.operands.end(), extra.begin(), extra.end());
    instruction.asserts = {{exp_num(7), "own"}};
    for (int k = 0; k < when_count; ++k) {
        instruction.chunks.push_back(
            {exp_op(exp_op_eq, {exp_var(0), exp_num(static_cast<uint64_t>(k))}), std::to_string(k) + "0000000"});
    }
    if (plain) instruction.chunks.push_back({exp_num(1), "11111111"});
    instruction.description = "d";
    return instruction;
}

// Also checks that no assert carries a message other than the instruction's own, so conditions
// turned into asserts must have an empty one.
std::vector<std::string> shapes(const std::vector<Assertion>& asserts) {
    std::vector<std::string> result;
    for (const Assertion& assertion : asserts) {
        EXPECT_TRUE(assertion.msg.empty() || assertion.msg == "own");
        result.push_back(shape(assertion.exp));
    }
    return result;
}

TEST(Debranch, LastBranchNegatesEveryEarlierCondition) {
    struct Case {
        int when_count;
        bool plain;
        std::vector<std::string> asserts;
        std::string bit_pattern;
    };
    const Case cases[] = {
        {0, true, {"7", "1"}, "11111111"},
        {3, false, {"7", "not_boolean(eq(%0, 0))", "not_boolean(eq(%0, 1))", "eq(%0, 2)"}, "20000000"},
        {3, true, {"7", "not_boolean(eq(%0, 0))", "not_boolean(eq(%0, 1))", "not_boolean(eq(%0, 2))", "1"}, "11111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when_count);
        InstructionUnbranched instruction = branched(c.when_count, c.plain);
        // Kept to show that building a form leaves its input unchanged.
        InstructionUnbranched before = instruction;
        InstructionDebranched form = debranch_to_last_branch(instruction);
        EXPECT_EQ(shapes(form.asserts), c.asserts);
        EXPECT_EQ(form.bit_pattern, c.bit_pattern);
        EXPECT_EQ(form.syntax, instruction.syntax);
        EXPECT_EQ(form.operands, instruction.operands);
        EXPECT_EQ(form.description, "d");
        EXPECT_EQ(instruction, before);
        // The branches' own nodes are shared, not copied.
        EXPECT_EQ(form.asserts.back().exp, instruction.chunks.back().cond);
        if (c.when_count > 0) {
            // Index 0 is the instruction's own assert, so index 1 is the first negation, and its
            // argument must be the very node of the first condition.
            EXPECT_EQ(form.asserts[1].exp->args[0], instruction.chunks[0].cond);
        }
    }
    // Without branches there is no last one to take, which is an internal error and not an empty
    // form.
    EXPECT_THROW(debranch_to_last_branch(InstructionUnbranched{}), InternalError);
}

TEST(Debranch, WidestBranchIsTheLastOneWhateverItsWidth) {
    InstructionUnbranched instruction = branched(1, false);
    instruction.chunks.push_back({exp_num(1), "1111"});
    // The first branch is now 16 characters wide and the last only 4, yet the last is the one
    // returned, with the same asserts as debranch_to_last_branch.
    instruction.chunks.front().bit_pattern = "0000000000000000";
    EXPECT_EQ(debranch_to_widest_branch(instruction).bit_pattern, "1111");
    EXPECT_EQ(shapes(debranch_to_widest_branch(instruction).asserts),
              shapes(debranch_to_last_branch(instruction).asserts));
}

std::vector<std::vector<std::string>> all_forms(const InstructionUnbranched& instruction) {
    std::vector<std::vector<std::string>> forms;
    // The iterator holds the position, so each call yields the next branch's form until an empty
    // optional ends the loop.
    BranchForms iterator = debranch_to_each_branch(instruction);
    while (std::optional<InstructionDebranched> form = next_branch_form(iterator)) {
        forms.push_back(shapes(form->asserts));
    }
    return forms;
}

TEST(Debranch, EachBranchSelectsLikeItsDecoderUnlessAnAddressDecides) {
    EXPECT_EQ(all_forms(branched(2, true)), (std::vector<std::vector<std::string>>{
                                                {"7", "eq(%0, 0)"},
                                                {"7", "not_boolean(eq(%0, 0))", "eq(%0, 1)"},
                                                {"7", "not_boolean(eq(%0, 0))", "not_boolean(eq(%0, 1))", "1"},
                                            }));
    // A virtual operand that depends on the instruction's address changes the result: the forms
    // then hold only their own condition, without the negations of earlier ones.
    ExpRef relative = exp_op(exp_op_sub, {exp_var(0), exp_address(addr_current)});
    EXPECT_EQ(all_forms(branched(2, true, {virtual_operand("d", relative)})),
              (std::vector<std::vector<std::string>>{{"7", "eq(%0, 0)"}, {"7", "eq(%0, 1)"}, {"7", "1"}}));
    // An instruction without branches yields no forms here and does not throw.
    EXPECT_TRUE(all_forms(InstructionUnbranched{}).empty());
}

TEST(Debranch, FormOfEachBranchMatchesTheFormItsDecoderCameFrom) {
    InstructionUnbranched instruction = branched(2, true);
    BranchForms iterator = debranch_to_each_branch(instruction);
    // The first form is skipped; only the second is compared.
    next_branch_form(iterator);
    std::optional<InstructionDebranched> second = next_branch_form(iterator);
    InstructionUnbranched first_two = instruction;
    // With the plain branch removed, the %0 == 1 branch becomes the last one. Its last-branch form
    // must then match the second form of the full instruction: not 0, and equal to 1.
    first_two.chunks.pop_back();
    EXPECT_EQ(shapes(second->asserts), shapes(debranch_to_last_branch(first_two).asserts));
    EXPECT_EQ(second->bit_pattern, "10000000");
}

TEST(InstructionQueries, NameIsTheFirstFixedText) {
    InstructionDebranched instruction;
    instruction.syntax = {{SyntaxKind::sk_field, "a"},
                          {SyntaxKind::sk_any_number_of_spaces, ""},
                          {SyntaxKind::sk_fixed, "="},
                          {SyntaxKind::sk_fixed, "x"}};
    EXPECT_EQ(name(instruction), "=");
    // Without any fixed text the name is empty; field and pattern names are not used instead.
    instruction.syntax = {
        {SyntaxKind::sk_field, "a"}, {SyntaxKind::sk_at_least_one_space, ""}, {SyntaxKind::sk_pattern, "b"}};
    EXPECT_EQ(name(instruction), "");
}

TEST(InstructionQueries, OperandNamesInOperandOrder) {
    InstructionUnbranched instruction = branched(0, true, {virtual_operand("v", exp_num(1))});
    // Virtual and pattern operands count as well, each at its place in the list.
    instruction.operands.push_back({"p", otk_pattern, {}, {}, {{NO_PATTERN, {}}}});
    EXPECT_EQ(operand_names(instruction), (std::vector<std::string>{"a", "v", "p"}));
    EXPECT_EQ(operand_names(debranch_to_last_branch(instruction)), (std::vector<std::string>{"a", "v", "p"}));
    EXPECT_TRUE(operand_names(InstructionDebranched{}).empty());
}

TEST(InstructionQueries, PcRelativeOnlyThroughVirtualOperands) {
    // The address sits two operators deep, so a check of the top node or its direct arguments
    // alone would miss it.
    ExpRef deep_end = exp_op(exp_op_add, {exp_num(1), exp_op(exp_op_mul, {exp_var(0), exp_address(addr_next)})});
    EXPECT_TRUE(has_pc_rel_virtual(branched(0, true, {virtual_operand("d", deep_end)})));
    EXPECT_FALSE(
        has_pc_rel_virtual(branched(0, true, {virtual_operand("d", exp_op(exp_op_add, {exp_var(0), exp_num(2)}))})));
    InstructionUnbranched address_in_condition = branched(0, false);
    // Addresses in a branch condition or an assert do not count, even though the same kind of node
    // in a virtual operand does.
    address_in_condition.chunks.push_back({exp_address(addr_current), "00000000"});
    address_in_condition.asserts.push_back({exp_address(addr_next), ""});
    EXPECT_FALSE(has_pc_rel_virtual(address_in_condition));
}

TEST(InstructionRecords, CopiesShareExpressionNodes) {
    auto first = std::make_unique<InstructionUnbranched>(branched(1, true));
    InstructionUnbranched second = *first;
    EXPECT_EQ(second.chunks[0].cond, first->chunks[0].cond);
    // Destroying the original leaves the copy's condition readable, so the nodes must be owned
    // jointly and not by the first record.
    first.reset();
    EXPECT_EQ(shape(second.chunks[0].cond), "eq(%0, 0)");
}

}  // namespace
}  // namespace korvella
