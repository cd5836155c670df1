// Checking long blocks in slices on several threads gives the one-thread check's program, table for table, or
// its first error, however many slices the blocks are cut into.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "checker.hpp"
#include "diagnostics.hpp"
#include "parser.hpp"
#include "same_table.hpp"
#include "simlang_program_text.hpp"

namespace simlang {
namespace sliced_check_test {
namespace {

auto fields(const TypeInfo& t) {
    std::vector<std::tuple<int, int, int, int>> record;
    for (const Field& f : t.fields) record.emplace_back(f.name, f.type, f.default_value, f.line);
    return std::make_tuple(t.kind, t.is_signed, t.bits, t.name, t.element, t.count, t.members, record, t.fields_ready);
}
auto fields(const Value& v) {
    return std::tie(v.kind, v.op, v.line, v.type, v.operand_type, v.a, v.b, v.c, v.first, v.count, v.id, v.number);
}
auto fields(const Action& a) {
    return std::tie(a.kind, a.line, a.a, a.b, a.var, a.body, a.else_body, a.loop, a.first, a.count);
}
auto fields(const ActionBlock& b) { return std::tie(b.first, b.count); }
auto fields(const SwitchCase& s) { return std::tie(s.first, s.count, s.body); }
auto fields(const Variable& v) {
    return std::tie(v.name, v.type, v.function, v.is_mutable, v.captured, v.outlined, v.line);
}
auto fields(const Function& f) {
    return std::tie(f.name, f.line, f.params, f.result, f.body, f.parent, f.has_nested, f.segment, f.chunk);
}
auto fields(const ConstArray& a) { return std::tie(a.type, a.elements); }
auto fields(const std::string& s) { return std::tie(s); }
auto fields(const int& i) { return std::tie(i); }
auto fields(const std::pair<int, int>& p) { return std::tie(p.first, p.second); }

template <typename List>
::testing::AssertionResult same_table(const char* table, const List& got, const List& want) {
    return simlang_test::same_table(table, got, want, [](const auto& row) { return fields(row); });
}

void expect_same_program(const Program& got, const Program& want) {
    EXPECT_TRUE(same_table("types", got.types.types, want.types.types));
    EXPECT_TRUE(same_table("names", got.names, want.names));
    EXPECT_TRUE(same_table("strings", got.strings, want.strings));
    EXPECT_TRUE(same_table("values", got.values, want.values));
    EXPECT_TRUE(same_table("actions", got.actions, want.actions));
    EXPECT_TRUE(same_table("blocks", got.blocks, want.blocks));
    EXPECT_TRUE(same_table("switch_cases", got.switch_cases, want.switch_cases));
    EXPECT_TRUE(same_table("variables", got.variables, want.variables));
    EXPECT_TRUE(same_table("functions", got.functions, want.functions));
    EXPECT_TRUE(same_table("const_arrays", got.const_arrays, want.const_arrays));
    EXPECT_TRUE(same_table("value_lists", got.value_lists, want.value_lists));
    EXPECT_TRUE(same_table("action_lists", got.action_lists, want.action_lists));
    EXPECT_TRUE(same_table("calls", got.calls, want.calls));
    EXPECT_TRUE(same_table("segments", got.segments, want.segments));
    EXPECT_EQ(got.main_body, want.main_body);
    EXPECT_EQ(got.loop_count, want.loop_count);
}

struct Outcome {
    Program program{};
    std::string error{};  // "Line N: message" when the check failed
};

Outcome check_with(const SyntaxTree& tree, unsigned threads, int min_statements) {
    Outcome o;
    try {
        o.program = check_program_in_slices(tree, threads, min_statements);
    } catch (const CompileError& e) {
        o.error = line_message(e.line, e.what());
    }
    return o;
}

// Every block of two statements or more is cut into up to `threads` slices, down to a statement each.
void expect_same_outcome(const std::string& text, const std::string& error = "") {
    SCOPED_TRACE(text);
    const SyntaxTree tree = parse_program(text);
    const Outcome want = check_with(tree, 1, 2);
    EXPECT_EQ(want.error, error);
    for (unsigned threads : {2u, 3u, 5u, 8u}) {
        SCOPED_TRACE(threads);
        const Outcome got = check_with(tree, threads, 2);
        EXPECT_EQ(got.error, want.error);
        if (want.error.empty() && got.error.empty()) expect_same_program(got.program, want.program);
    }
}

TEST(SlicedCheck, GeneratedProgramGivesTheOneThreadProgram) {
    simlang_bench::ProgramSpec spec;
    spec.groups = 6;
    const SyntaxTree tree = parse_program(simlang_bench::generate_program_text(spec));
    const Program want = check_program_in_slices(tree, 1, 2);
    expect_same_program(check_program(tree), want);
    // The program takes the tree's names once the check has found the ones it looks up by their text.
    SyntaxTree taken = tree;
    expect_same_program(check_program(std::move(taken)), want);
    for (unsigned threads : {2u, 3u, 5u, 8u}) {
        SCOPED_TRACE(threads);
        expect_same_program(check_program_in_slices(tree, threads, 2), want);
        expect_same_program(check_program_in_slices(tree, threads, 64), want);
        // The threads' rows given back as soon as they are moved, as a large program's are.
        expect_same_program(check_program_in_slices(tree, threads, 2, 0), want);
    }
}

// Slices long enough that their rows go back to the system in whole huge pages while they are moved, slices side by
// side: nothing goes before it is moved, neither of the slice itself nor of its neighbours.
TEST(SlicedCheck, LongSlicesGiveTheOneThreadProgramWhileTheirRowsGoBack) {
    simlang_bench::ProgramSpec spec;
    spec.groups = 1000;
    const SyntaxTree tree = parse_program(simlang_bench::generate_program_text(spec));
    ASSERT_GT(tree.exprs.size() * sizeof(Value) / 9, size_t(8) << 20);
    const Program want = check_program_in_slices(tree, 1, 2);
    for (unsigned threads : {2u, 3u}) {
        SCOPED_TRACE(threads);
        expect_same_program(check_program_in_slices(tree, threads, 2, 0), want);
        // The tree's expressions of the slices go back too, once every slice is checked.
        SyntaxTree taken = tree;
        expect_same_program(check_program_in_slices(std::move(taken), threads, 2, 0), want);
        EXPECT_GT(std::count_if(taken.exprs.begin(), taken.exprs.end(), [](const Expr& e) { return e.line == 0; }),
                  ptrdiff_t(tree.exprs.size() / 2));
    }
}

// A function declared in a long block is checked after the block, from the tree's expressions amid the slices'
// own: those stay.
TEST(SlicedCheck, AFunctionDeclaredAmidLongSlicesKeepsItsExpressions) {
    std::string text = "def f(p: Int) Int {\n    var x = p\n";
    const int statements = 100000;
    for (int i = 0; i < statements; ++i) {
        text += "    x = x + p * 3 - 1\n";
        if (i == statements / 2) text += "    def g(q: Int) Int { return q * 7 + 5 }\n";
    }
    text += "    return x + g(p)\n}\nlet z = f(1)\n";
    const SyntaxTree tree = parse_program(text);
    const Program want = check_program_in_slices(tree, 1, 2);
    SyntaxTree taken = tree;
    expect_same_program(check_program_in_slices(std::move(taken), 2, 2, 0), want);
}

TEST(SlicedCheck, LaterSlicesSeeTheVariablesOfEarlierOnes) {
    // Declarations whose types the text shows (casts, load, literals, operators and conditionals on them) and
    // ones it does not (a call), used further down; loops, a switch and blocks nested in the long one.
    expect_same_outcome(
        "type E Enum[one, two]\n"
        "def twice(x: Int) Int { return 2 * x }\n"
        "def f(p: Int) Int {\n"
        "    let a = U8 3\n"
        "    let b = load(<U16>, Ptr 64)\n"
        "    var c = a + U8 1\n"
        "    let d = ~a\n"
        "    let e = a == U8 3 && true\n"
        "    let s = \"x\"\n"
        "    let n = 7\n"
        "    let big = 18446744073709551615\n"
        "    var t = c << 2\n"
        "    let q = twice(n)\n"
        "    c = c + U8 q\n"
        "    var k: U32 = 5\n"
        "    let m = E two\n"
        "    let g = e ? a : U8 4\n"
        "    let h = e ? b : a\n"
        "    let u = load(<U64>, Ptr 16) == U64 1 ? load(<U8>, Ptr 24) : load(<U8>, Ptr 32)\n"
        "    outer: while t < U8 10 {\n"
        "        t += U8 1\n"
        "        let inner = t + d\n"
        "        for i in 0..n {\n"
        "            if i == 3 { continue outer }\n"
        "            if e { break outer }\n"
        "        }\n"
        "    }\n"
        "    switch m\n"
        "        case one { k += 1 }\n"
        "        case two {\n"
        "            let w = k * 2\n"
        "            k = w\n"
        "        }\n"
        "        else { k = 0 }\n"
        "    store(Ptr 8, b)\n"
        "    return Int c + n + Int b + q + Int k + s.len() + Int big + Int t + Int (g + u) + Int h\n"
        "}\n"
        "var total = 0\n"
        "let r = f(1)\n"
        "total = r + total\n");
}

TEST(SlicedCheck, ShadowingAndWhatASliceCannotDoAloneGiveTheOneThreadProgram) {
    // A global shadowed half way; a string joined, a constant array and a generic instance made, a constant
    // and a function declared in blocks nested in the long one; a nested function capturing its parent's
    // variable.
    expect_same_outcome(
        "var x = 1\n"
        "var y = U8 2\n"
        "def id(v: @T) @T { return v }\n"
        "def f() Int {\n"
        "    let a = .x\n"
        "    let x = U8 7\n"
        "    let b = x + U8 1\n"
        "    let c = .x\n"
        "    let y = true\n"
        "    let d = y && true\n"
        "    let s = \"a\" + \"b\"\n"
        "    const #K = [1, 2, 3]\n"
        "    let k = #K[1]\n"
        "    let g = id(U16 4)\n"
        "    var h: [U8; 3] = [1, 2, 3]\n"
        "    if d {\n"
        "        const #L = 5\n"
        "        h[0] = #L\n"
        "    }\n"
        "    if d {\n"
        "        def inner() Int { return .a + 1 }\n"
        "        h[1] = U8 inner()\n"
        "    }\n"
        "    def later() Int { let u = 1\n let v = .a + u\n return v }\n"
        "    return a + Int b + Int c + Int g + k + later() + Int h[0] + s.len()\n"
        "}\n"
        "let z = f()\n");
}

TEST(SlicedCheck, TheFirstErrorIsTheOneThreadCheckOne) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        // A redeclaration across a cut.
        {"def f() {\n    let a = 1\n    let b = 2\n    let c = 3\n    let a = 4\n    let d = 5\n}\n",
         "Line 5: 'a' is already declared here"},
        // A type error in a later slice, after one in a nested block further down.
        {"def f() {\n    let a = U8 1\n    let b = a + U8 1\n    let c = 2\n    let d: Bool = b\n"
         "    if true {\n        let e: Bool = 1\n    }\n}\n",
         "Line 5: 'd' needs Bool, not U8"},
        // An unknown name, then a use of a name declared only later.
        {"def f() {\n    let a = 1\n    let b = a\n    let c = z\n    let z = 2\n}\n", "Line 4: unknown name 'z'"},
        // The main program's own block.
        {"var a = 1\nvar b = a + 1\nvar c = b\nvar d = true\nd = c\n", "Line 5: this place needs Bool, not Int"},
    };
    for (const auto& [text, error] : cases) expect_same_outcome(text, error);
}

}  // namespace
}  // namespace sliced_check_test
}  // namespace simlang
