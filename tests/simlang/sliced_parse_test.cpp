// Reading a program in slices on several threads gives the one-thread parse's tree, table for table, or its
// error, wherever the cuts fall.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "diagnostics.hpp"
#include "parser.hpp"
#include "same_table.hpp"
#include "simlang_program_text.hpp"

namespace simlang {
namespace {

auto fields(const TypeSyntax& t) { return std::tie(t.kind, t.line, t.name, t.element, t.count, t.expr); }
auto fields(const Expr& e) {
    // A copy: `number` is packed off its alignment, where no reference may bind to it.
    return std::make_tuple(e.kind, e.op, e.depth, e.line, e.a, e.b, e.c, e.name, e.type, e.first, e.count, uint64_t{e.number});
}
auto fields(const FieldInit& f) { return std::tie(f.name, f.expr, f.line); }
auto fields(const Stmt& s) {
    return std::tie(s.kind, s.op, s.line, s.name, s.type, s.a, s.b, s.body, s.else_body, s.first, s.count, s.def);
}
auto fields(const Block& b) { return std::tie(b.line, b.first, b.count); }
auto fields(const CaseSyntax& c) { return std::tie(c.line, c.first, c.count, c.body); }
auto fields(const Param& p) { return std::tie(p.name, p.type, p.line); }
auto fields(const FuncSyntax& f) {
    return std::tie(f.name, f.line, f.first_param, f.param_count, f.result, f.body, f.generic);
}
auto fields(const Member& m) { return std::tie(m.name, m.type, m.default_value, m.line); }
auto fields(const TypeDecl& d) { return std::tie(d.name, d.line, d.is_enum, d.first, d.count); }
auto fields(const NameSlot& n) { return std::tie(n.hash, n.id); }
auto fields(const std::string& s) { return std::tie(s); }
auto fields(const int& i) { return std::tie(i); }

template <typename List>
::testing::AssertionResult same_table(const char* table, const List& got, const List& want) {
    return simlang_test::same_table(table, got, want, [](const auto& row) { return fields(row); });
}

void expect_same_tree(const SyntaxTree& got, const SyntaxTree& want) {
    EXPECT_TRUE(same_table("names", got.names, want.names));
    EXPECT_TRUE(same_table("name_index", got.name_index, want.name_index));
    EXPECT_TRUE(same_table("strings", got.strings, want.strings));
    EXPECT_TRUE(same_table("types", got.types, want.types));
    EXPECT_TRUE(same_table("exprs", got.exprs, want.exprs));
    EXPECT_TRUE(same_table("field_inits", got.field_inits, want.field_inits));
    EXPECT_TRUE(same_table("stmts", got.stmts, want.stmts));
    EXPECT_TRUE(same_table("blocks", got.blocks, want.blocks));
    EXPECT_TRUE(same_table("cases", got.cases, want.cases));
    EXPECT_TRUE(same_table("params", got.params, want.params));
    EXPECT_TRUE(same_table("funcs", got.funcs, want.funcs));
    EXPECT_TRUE(same_table("members", got.members, want.members));
    EXPECT_TRUE(same_table("type_decls", got.type_decls, want.type_decls));
    EXPECT_TRUE(same_table("expr_lists", got.expr_lists, want.expr_lists));
    EXPECT_TRUE(same_table("stmt_lists", got.stmt_lists, want.stmt_lists));
    EXPECT_EQ(got.main_block, want.main_block);
    for (size_t n = 0; n < want.names.size(); ++n) EXPECT_EQ(find_name(got, want.names[n]), int(n));
}

struct Outcome {
    SyntaxTree tree{};
    std::string error{};  // "Line N: message" when the parse failed
};

template <typename Parse>
Outcome outcome_of(const Parse& parse) {
    Outcome o;
    try {
        o.tree = parse();
    } catch (const CompileError& e) {
        o.error = line_message(e.line, e.what());
    }
    return o;
}

// Compares with the one-thread parse; runs of any length are parsed ahead, and give back what they have read
// whatever the text's size.
void expect_same_outcome(const std::string& text, const std::vector<size_t>& cuts) {
    SCOPED_TRACE(::testing::Message() << "cuts at " << ::testing::PrintToString(cuts) << " of:\n" << text);
    Outcome want = outcome_of([&] { return parse_program_in_slices(text, {}); });
    Outcome got = outcome_of([&] { return parse_program_in_slices(text, cuts, 1, nullptr, 0); });
    EXPECT_EQ(got.error, want.error);
    if (want.error.empty() && got.error.empty()) expect_same_tree(got.tree, want.tree);
}

std::vector<size_t> line_starts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    return starts;
}

std::string generated_text(int groups) {
    simlang_bench::ProgramSpec spec;
    spec.groups = groups;
    return simlang_bench::generate_program_text(spec);
}

TEST(SlicedParse, GeneratedProgramGivesTheOneThreadTreeWithMostStatementsReadAhead) {
    const std::string text = generated_text(60);
    ASSERT_GE(text.size(), size_t(256) << 10);
    const SyntaxTree want = parse_program_in_slices(text, {});
    expect_same_tree(parse_program(text), want);
    const std::vector<size_t> starts = line_starts(text);
    for (size_t slices : {2, 3, 5, 8}) {
        SCOPED_TRACE(slices);
        std::vector<size_t> cuts;
        for (size_t k = 1; k < slices; ++k) cuts.push_back(starts[starts.size() * k / slices]);
        size_t ahead = 0;
        expect_same_tree(parse_program_in_slices(text, cuts, RUN_MIN_TOKENS, &ahead), want);
        EXPECT_GT(ahead, want.stmts.size() * 9 / 10);
    }
}

// Runs long enough that their tokens, and their rows as they are copied into the tree, go back to the system
// (whole pages of them, huge ones for the rows): nothing reads what is gone, and an error between the runs still
// reads as the one-thread parse gives it.
TEST(SlicedParse, LongRunsGiveTheOneThreadOutcomeOnceTheirTokensAndRowsAreGone) {
    const std::string text = generated_text(300);
    const std::vector<size_t> starts = line_starts(text);
    const std::vector<size_t> halves = {starts[starts.size() / 2]};
    const SyntaxTree want = parse_program_in_slices(text, {});
    ASSERT_GT(want.exprs.size() * sizeof(Expr), size_t(8) << 20);
    expect_same_tree(parse_program_in_slices(text, halves, RUN_MIN_TOKENS, nullptr, 0), want);
    for (const size_t at : {starts[starts.size() / 4], starts[starts.size() * 3 / 4]}) {
        std::string broken = text;
        broken.insert(at, "var = 1\n");
        expect_same_outcome(broken, halves);
    }
}

TEST(SlicedParse, GeneratedProgramCutAtRandomLinesGivesTheOneThreadTree) {
    const std::string text = generated_text(4);
    const std::vector<size_t> starts = line_starts(text);
    std::mt19937_64 rng(75);
    for (int round = 0; round < 40; ++round) {
        std::vector<size_t> cuts;
        for (size_t at = rng() % 40; at < starts.size(); at += 1 + rng() % (starts.size() / 3))
            cuts.push_back(starts[at]);
        expect_same_outcome(text, cuts);
    }
}

// Each program is cut at every line start, and at every pair of them.
const char* const AWKWARD_PROGRAMS[] = {
    // A parenthesised expression, an array and a record spread over lines.
    "var a = f(1,\n    2)\nvar b = [1,\n 2]\ntype R { x: Int, y: Int }\nvar r = R {\n    x: 1\n    y: 2\n}\nvar c = "
    "3\n",
    // A raw string over lines, and strings with escapes.
    "var s = `one\ntwo\nthree`\nvar t = \"a\\n\"\nvar u = `\n`\nvar v = 'x'\n",
    // Nested blocks, an else on the next line, an else-if chain, a switch with its cases on later lines.
    ("def f(x: Int) Int {\n    var y = 0\n    if x > 1 {\n        y = 1\n    }\n    else {\n        y = 2\n    }\n"
     "    if x == 3 { y = 3 } else if x == 4 {\n        y = 4\n    }\n    switch x\n        case 1 {\n"
     "            y += 1\n        }\n\n        case 2, 3 { y += 2 }\n        else { y = 0 }\n    return y\n}\n"
     "var z = f(2)\n"),
    // A type used before its declaration, a labelled loop, a for loop, a generic function, a constant.
    ("var e = E b\nrun: while true {\n    for i in 0..3 {\n        if i == 2 { break run }\n    }\n}\n"
     "type E Enum[a, b]\ndef g(x: @T) @T {\n    return x\n}\nconst #K = 4\nvar k = #K\n#if in_scope(g) {\n"
     "    var w = 1\n}\n"),
    // Comments: after a statement, on lines of their own, in a string; a comment-only slice.
    "var a = 1 // one\n// only a comment\n// another\nvar s = \"a // b\"\n\nvar b = 2 // two\n",
    // Statements on one line, a block closed and opened on the same line.
    "var a = 1; var b = 2\nwhile a < b { a += 1 }\nif a == b {\n    a = 0\n} else {\n    b = 0\n}\n\n\n\nvar c = a\n",
    // Errors: in a later line, at the end of the text, a stray brace, an else alone, a bad character.
    "var a = 1\nvar b = 2\nvar c = (3 +\n    )\nvar d = 4\n",
    "var a = 1\nif a {\n    var b = 2\n",
    "var a = 1\n}\nvar b = 2\n",
    "var a = 1\nelse {\n}\n",
    "var a = 1\nvar b = 2\nvar c = $\nvar d = 4\n",
    "var a = 1\nvar s = \"open\nvar d = 4\n",
    "var a = 1\nvar s = `open\nvar d = 4\n",
    "def f() {\n    var a = 1\n    var b = a +\n}\n",
};

TEST(SlicedParse, AwkwardCutsGiveTheOneThreadOutcome) {
    for (const char* program : AWKWARD_PROGRAMS) {
        const std::string text = program;
        const std::vector<size_t> starts = line_starts(text);
        for (size_t i = 0; i < starts.size(); ++i) {
            expect_same_outcome(text, {starts[i]});
            for (size_t j = i + 1; j < starts.size(); ++j) expect_same_outcome(text, {starts[i], starts[j]});
        }
    }
}

std::string nested_blocks(int depth) {
    std::string text;
    for (int d = 0; d < depth; ++d) text += "if true {\n    var a = 1\n";
    for (int d = 0; d < depth; ++d) text += "}\n";
    return text;
}

TEST(SlicedParse, NestingLimitHoldsAcrossCuts) {
    const int limit_depth = MAX_NESTING / 2;
    for (int depth : {limit_depth - 1, limit_depth, limit_depth + 1}) {
        const std::string text = nested_blocks(depth);
        const std::vector<size_t> starts = line_starts(text);
        // One cut among the opening lines, one among the closing ones.
        const size_t closing = starts.size() * 2 / 3;
        for (size_t i = 0; i < closing; i += 7) expect_same_outcome(text, {starts[i], starts[closing + i / 3]});
    }
}

// Programs with a few random edits, cut at random line starts.
TEST(SlicedParse, RandomEditsGiveTheOneThreadOutcome) {
    std::mt19937_64 rng(2026);
    const char* const PIECES[] = {"(", ")", "{", "}", "[", "]", "\n", "`", "\"", "else ", "case 1 ", "if x ", "#if "};
    for (int round = 0; round < 400; ++round) {
        std::string text = AWKWARD_PROGRAMS[rng() % std::size(AWKWARD_PROGRAMS)];
        text += AWKWARD_PROGRAMS[rng() % std::size(AWKWARD_PROGRAMS)];
        for (int edit = 0, edits = int(rng() % 3); edit < edits; ++edit) {
            const size_t at = rng() % text.size();
            if (rng() % 2 == 0)
                text.insert(at, PIECES[rng() % std::size(PIECES)]);
            else
                text.erase(at, 1 + rng() % 6);
        }
        const std::vector<size_t> starts = line_starts(text);
        if (starts.empty()) continue;
        std::vector<size_t> cuts;
        for (size_t at = rng() % starts.size(); at < starts.size(); at += 1 + rng() % 8) cuts.push_back(starts[at]);
        expect_same_outcome(text, cuts);
    }
}

}  // namespace
}  // namespace simlang
