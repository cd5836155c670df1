/*
 * Feeds short program texts to parse_program and checks the tree that comes back. The nodes refer
 * to each other by index: main_block picks a block, the block's first picks a slot in stmt_lists,
 * that slot picks a statement in stmts, and expressions are found in exprs the same way. How
 * operators bind is compared as fully parenthesised text, how statements nest as counts, and a
 * refused program as a thrown CompileError.
 */
#include "parser.hpp"

#include <gtest/gtest.h>

#include "diagnostics.hpp"

namespace simlang {
namespace {

// The expression tree written with full parentheses, to pin how operators bind.
std::string shape(const SyntaxTree& tree, int expr) {
    const Expr& e = tree.exprs[size_t(expr)];
    switch (e.kind) {
    case ek_number: return std::to_string(e.number);
    case ek_name: return tree.names[size_t(e.name)];
    case ek_outer: return "." + tree.names[size_t(e.name)];
    case ek_const: return "#" + tree.names[size_t(e.name)];
    case ek_unary: return std::string("(") + symbol_text(e.op) + shape(tree, e.a) + ")";
    case ek_binary: return "(" + shape(tree, e.a) + " " + symbol_text(e.op) + " " + shape(tree, e.b) + ")";
    case ek_conditional: return "(" + shape(tree, e.a) + " ? " + shape(tree, e.b) + " : " + shape(tree, e.c) + ")";
    case ek_cast: return "(cast " + shape(tree, e.a) + ")";
    case ek_field: return shape(tree, e.a) + "." + tree.names[size_t(e.name)];
    case ek_index: return shape(tree, e.a) + "[" + shape(tree, e.b) + "]";
    case ek_call: return tree.names[size_t(e.name)] + "(...)";
    // A kind with no case above prints as a question mark, which matches none of the expected
    // shapes.
    default: return "?";
    }
}

// Looks at the first statement of the main block alone, so the text must hold at least one.
std::string first_value_shape(const char* text) {
    SyntaxTree tree = parse_program(text);
    const Block& main = tree.blocks[size_t(tree.main_block)];
    const Stmt& s = tree.stmts[size_t(tree.stmt_lists[size_t(main.first)])];
    return shape(tree, s.a);
}

struct ShapeCase {
    const char* text;
    const char* shape;
};

const ShapeCase SHAPE_CASES[] = {
    {"let x = C & 1 + a + b", "(((C & 1) + a) + b)"},
    {"let x = s & 1 == 0 ? a : b", "(((s & 1) == 0) ? a : b)"},
    {"let x = U16 k | (U16 c) << 8", "((cast k) | ((cast c) << 8))"},
    {"let x = Int v & 255", "((cast v) & 255)"},
    {"let x = U64 -1", "(cast (-1))"},
    {"let x = U3 U1 0", "(cast (cast 0))"},
    {"let x = U8 text[i]", "(cast text[i])"},
    {"let x = Ptr .pins + i + 1", "(((cast .pins) + i) + 1)"},
    {"let x = a == b && !c || d", "(((a == b) && (!c)) || d)"},
    {"let x = .level_output.x", ".level_output.x"},
};

TEST(ParseProgram, OperatorsBindAsTheGeneratedTextNeeds) {
    for (const ShapeCase& c : SHAPE_CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(first_value_shape(c.text), c.shape);
    }
}

// The switch opens no brace of its own, so the brace after its cases closes the loop. Only then
// does the main block count two statements, the loop and `let after`; the blank lines between the
// cases must not end the switch either.
TEST(ParseProgram, SwitchWithoutBracesEndsAtTheEnclosingBrace) {
    SyntaxTree tree = parse_program(
        "while true {\n    switch c\n\n        case run {\n        }\n        case refresh {}\n\n}\nlet after = 1\n");
    const Block& main = tree.blocks[size_t(tree.main_block)];
    ASSERT_EQ(main.count, 2);
    const Stmt& loop = tree.stmts[size_t(tree.stmt_lists[size_t(main.first)])];
    const Block& body = tree.blocks[size_t(loop.body)];
    ASSERT_EQ(body.count, 1);
    EXPECT_EQ(tree.stmts[size_t(tree.stmt_lists[size_t(body.first)])].count, 2);
}

TEST(ParseProgram, RecordLiteralsOnlyOfDeclaredTypesAndNotInConditions) {
    EXPECT_NO_THROW(parse_program("type R { a: Int }\nvar r = R { a: 1 }\nvar e = R {}\n"));
    EXPECT_THROW(parse_program("type R { a: Int }\nif R {} { }"), CompileError);
    EXPECT_NO_THROW(parse_program("if a == b {\n}\n"));
}

}  // namespace
}  // namespace simlang
