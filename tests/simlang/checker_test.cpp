/*
 * Parses short program texts, checks the tree and inspects the resulting Program. Its parts sit in
 * flat vectors that refer to each other by int index, so the tests follow indices from calls and
 * actions to functions, values and names. An exception on the way fails the test.
 */
#include "checker.hpp"

#include <gtest/gtest.h>

#include "parser.hpp"

namespace simlang {
namespace {

// The first match wins, so a text should declare a looked-up name once; the reference is valid
// only while p lives.
const Variable& variable_named(const Program& p, const std::string& name) {
    for (const Variable& v : p.variables)
        if (p.names[size_t(v.name)] == name) return v;
    throw std::runtime_error("no variable " + name);
}

TEST(CheckProgram, MarksWhatNestedFunctionsReach) {
    SyntaxTree tree = parse_program(
        "var global = 1\n"
        "def outer() Int {\n    var shared = 2\n    var own = 3\n    def inner() Int { return .shared + .global }\n"
        "    return inner() + own\n}\n");
    Program p = check_program(tree);
    EXPECT_TRUE(variable_named(p, "shared").captured);
    EXPECT_FALSE(variable_named(p, "own").captured);
    // -1 stands for the main program, which is no entry of p.functions.
    EXPECT_EQ(variable_named(p, "global").function, -1);
    ASSERT_EQ(p.functions.size(), 2u);
    EXPECT_TRUE(p.functions[0].has_nested);
    EXPECT_EQ(p.functions[1].parent, 0);
}

TEST(CheckProgram, FunctionsOfTheMainProgramAreSeenFromEarlierFunctions) {
    // As the generated program calls the level script's hooks, defined later inside its loop.
    SyntaxTree tree = parse_program(
        "def run() Int {\n    if in_scope(hook) { return hook(1) }\n    return 0\n}\n"
        "outer: while true {\n    def hook(x: Int) Int { return x + 1 }\n    break outer\n}\n");
    Program p = check_program(tree);
    ASSERT_EQ(p.calls.size(), 1u);
    EXPECT_EQ(p.names[size_t(p.functions[size_t(p.calls[0].second)].name)], "hook");
}

TEST(CheckProgram, FoldsConstantsWithTheRunTimeRules) {
    // U8 sums wrap: 250 + 10 = 260, and 260 - 256 = 4. #B only has to be accepted; its value is
    // not looked at.
    SyntaxTree tree = parse_program("const #A = U8 250 + U8 10\nconst #B = 7 / 0\nvar a = #A\nvar b = #B\n");
    Program p = check_program(tree);
    const Action& a = p.actions[size_t(p.action_lists[size_t(p.blocks[size_t(p.main_body)].first)])];
    EXPECT_EQ(p.values[size_t(a.a)].kind, vk_constant);
    EXPECT_EQ(p.values[size_t(a.a)].number, 4u);
}

}  // namespace
}  // namespace simlang
