/*
 * Pins the lines that define virtual operands after a syntax line. read_virtuals starts with the
 * operands a and b, runs get_virtuals and keeps what it left behind. Each definition appends an
 * operand and its name, so later lines can refer to it by index. The reader goes on until a line
 * that is no definition, which it leaves unread for whatever comes next.
 */
#include "model/isa_spec/virtual_operands.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/exp_shape.hpp"
#include "model/isa_spec/isa_test_helpers.hpp"

namespace korvella {
namespace {

struct VirtualRead {
    IsaRead<> result{};
    InstructionDebranched instruction{};
    std::vector<std::string> names{};
    int64_t stop = 0;
    std::vector<TokenString> tokens{};
};

// After a syntax line with the operands a and b.
VirtualRead read_virtuals(const std::string& text) {
    VirtualRead read;
    // The operands and their names must have the same order, since the position of a name gives
    // the index used in expressions: %a is %0 and %b is %1.
    read.instruction.operands = {field_operand("a", {fk_uimm(8)}), field_operand("b", {fk_uimm(8)})};
    read.names = {"a", "b"};
    StreamSlice s = new_stream_slice(text, true);
    read.result = get_virtuals(s, read.instruction, read.names);
    read.stop = get_index(s);
    read.tokens = collect_token_strings(s);
    return read;
}

std::vector<std::string> virtual_shapes(const VirtualRead& read) {
    std::vector<std::string> shapes;
    // Skips a and b, so that just the added operands are compared.
    for (size_t i = 2; i < read.instruction.operands.size(); ++i) {
        const OperandType& operand = read.instruction.operands[i];
        shapes.push_back(operand.variable_name + "=" + shape(operand_expr(operand)));
    }
    return shapes;
}

struct VirtualAcceptCase {
    const char* text;
    std::vector<std::string> virtuals;
    int64_t stop;
};

TEST(VirtualOperands, DefinitionsUntilALineOfAnotherKind) {
    // Without an equals sign a line is no definition, even if it starts with an operand name, and
    // the stop is at its first character behind the indent. Blank lines and comments are passed
    // over. In the fifth case v becomes operand 2, so w is %2, and the stop is 12 + 6 = 18. A
    // dotted name is a name of its own, so a.b does not shadow a.
    const VirtualAcceptCase cases[] = {
        {"0000\n", {}, 0},
        {"\n  ; c\n\n  0000\n", {}, 10},
        {"%a\n", {}, 0},
        {"  %a + 1\n", {}, 2},
        {"%v = %a + 1\n%w=%v\n0000\n", {"v=add(%0, 1)", "w=%2"}, 18},
        {"%v = 1 ; note\r\n\n// c\n%w = 2 /* n */\n", {"v=1", "w=2"}, 36},
        {"%a.b = %b\n", {"a.b=%1"}, 10},
        {"%v = $end - $start\n%a + 1\n", {"v=sub($end, $start)"}, 19},
    };
    for (const VirtualAcceptCase& c : cases) {
        SCOPED_TRACE(c.text);
        VirtualRead read = read_virtuals(c.text);
        ASSERT_TRUE(read.result.ok) << read.result.error;
        EXPECT_EQ(virtual_shapes(read), c.virtuals);
        EXPECT_EQ(read.names.size(), 2 + c.virtuals.size());
        EXPECT_EQ(read.stop, c.stop);
    }
}

TEST(VirtualOperands, ALineLeftAloneKeepsNoTokens) {
    VirtualRead read = read_virtuals("\n%a + 1\n");
    // The reader has to look past %a to find that no equals sign follows. The tokens of that look
    // are taken back, while the skipped newline keeps its token.
    EXPECT_EQ(read.tokens, (std::vector<TokenString>{{"\n", tk_whitespace}}));
    VirtualRead defined = read_virtuals("%v = 1\n");
    EXPECT_EQ(defined.tokens, (std::vector<TokenString>{{"%v", tk_identifier},
                                                        {" ", tk_whitespace},
                                                        {"=", tk_operator},
                                                        {" ", tk_whitespace},
                                                        {"1", tk_number},
                                                        {"\n", tk_whitespace}}));
}

struct VirtualErrorCase {
    const char* text;
    std::string error;
    int64_t stop;
};

TEST(VirtualOperands, Errors) {
    // Shadowing is checked once the equals sign is read, at stop 4 for the operand a, and before
    // the expression, so the stray parenthesis in the fourth case is not reached. A new name
    // counts only after its own expression, so v cannot use itself. The end of the text does not
    // replace the newline.
    const VirtualErrorCase cases[] = {
        {"% a = 1\n", "Expected an identifier after '%'", 1},
        {"%1 = 2\n", "Expected an identifier after '%'", 1},
        {"%a = 1\n", "Virtual operand a shadowed another operand on syntax line", 4},
        {"%v = 1\n%v = )\n", "Virtual operand v shadowed another operand on syntax line", 11},
        {"%v = %v + 1\n", "Could not interpret virtual operand %v: Unrecognized identifier: %v", 7},
        {"%v = 1 2\n", "Expected newline after virtual field", 7},
        {"%v = 1", "Expected newline after virtual field", 6},
    };
    for (const VirtualErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        VirtualRead read = read_virtuals(c.text);
        EXPECT_FALSE(read.result.ok);
        EXPECT_EQ(read.result.error, c.error);
        EXPECT_EQ(read.stop, c.stop);
    }
}

}  // namespace
}  // namespace korvella
