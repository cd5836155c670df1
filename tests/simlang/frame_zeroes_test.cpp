// Which variables of a frame keep their zero: every one that a path may read before it is written, and
// none of a long function's values that its segments and chunks share, which the function writes first.
#include "frame_zeroes.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "c_emitter.hpp"
#include "checker.hpp"
#include "outline.hpp"
#include "parser.hpp"

namespace simlang {
namespace {

int function_named(const Program& p, const std::string& name) {
    for (size_t f = 0; f < p.functions.size(); ++f)
        if (p.names[size_t(p.functions[f].name)] == name && !p.functions[f].chunk && p.functions[f].segment < 0)
            return int(f);
    ADD_FAILURE() << "no function " << name;
    return 0;
}

std::set<std::string> zeroed_names(const Program& p, int function) {
    std::set<std::string> names{};
    const std::vector<std::vector<int>> zeroes = frame_zeroes(p);
    for (int var : zeroes[size_t(function)]) names.insert(p.names[size_t(p.variables[size_t(var)].name)]);
    return names;
}

struct BodyCase {
    const char* body;
    std::set<std::string> zeroed;
};

// Bodies run after `x` and `pair` are made variables of f's frame whose declarations write nothing, as if
// their first write could come anywhere: what the body does decides whether a read may come first.
const BodyCase BODY_CASES[] = {
    {"if c { x = 2 } else { x = 3 }\nreturn x", {}},
    {"if c { x = 2 }\nreturn x", {"x"}},
    {"if c { if k > 0 { x = 1 } else { x = 2 } } else { x = 3 }\nreturn x", {}},
    {"if c { x = 1 } else { if k > 0 { x = 2 } }\nreturn x", {"x"}},
    {"while c { x = 2 }\nreturn x", {"x"}},
    {"for i in 0..k { x = i }\nreturn x", {"x"}},
    {"x = 1\nwhile c { x += 1 }\nreturn x", {}},
    {"while x < 3 { x = 5 }\nreturn 0", {"x"}},
    {"while c {\nif k > 0 { break }\nx = 1\n}\nreturn x", {"x"}},
    {"if c { return 1 }\nx = 1\nreturn x", {}},
    {"switch k\ncase 1 { x = 1 }\nelse { x = 2 }\nreturn x", {}},
    {"switch k\ncase 1 { x = 1 }\ncase 2 { x = 2 }\nreturn x", {"x"}},
    {"x = x + 1\nreturn x", {"x"}},
    {"pair.a = 1\nreturn pair.a", {"pair"}},
    {"pair = Pair { a: 1, b: 2 }\nx = pair.b\nreturn pair.a + x", {}},
};

TEST(FrameZeroes, AVariableReadBeforeAWriteOnSomePathKeepsItsZero) {
    for (const BodyCase& c : BODY_CASES) {
        SCOPED_TRACE(c.body);
        Program p =
            check_program(parse_program("type Pair { a: Int, b: Int }\ndef f(c: Bool, k: Int) Int {\n"
                                        "var x = 0\nvar pair: Pair\n" +
                                        std::string(c.body) + "\n}\nlet r = f(true, 1)\n"));
        const int f = function_named(p, "f");
        p.functions[size_t(f)].has_nested = true;
        for (size_t a = 0; a < p.actions.size(); ++a) {
            Action& action = p.actions[a];
            if (action.kind != ak_declare || p.variables[size_t(action.var)].function != f) continue;
            const std::string& name = p.names[size_t(p.variables[size_t(action.var)].name)];
            if (name != "x" && name != "pair") continue;
            p.variables[size_t(action.var)].captured = true;
            p.values.push_back(Value{});
            action = Action{ak_eval, action.line, int(p.values.size()) - 1};
        }
        EXPECT_EQ(zeroed_names(p, f), c.zeroed);
    }
}

// Read before its declaration through nested functions, at any depth, once per round of a loop too: each
// keeps its zero; what only the function itself reads does not.
TEST(FrameZeroes, WhatANestedFunctionNamesKeepsItsZero) {
    Program p =
        check_program(parse_program("def f() Int {\n"
                                    "    def peek() Int { return .x }\n"
                                    "    def outer() Int {\n"
                                    "        def inner() Int { return .deep }\n"
                                    "        return inner()\n"
                                    "    }\n"
                                    "    let early = peek() + outer()\n"
                                    "    var x = 5\n"
                                    "    var deep = x\n"
                                    "    var sum = 0\n"
                                    "    for i in 0..3 {\n"
                                    "        def look() Int { return .later + .sum }\n"
                                    "        sum += look()\n"
                                    "        var later = i\n"
                                    "    }\n"
                                    "    return early + sum\n"
                                    "}\n"
                                    "let r = f()\n"));
    EXPECT_EQ(zeroed_names(p, function_named(p, "f")), (std::set<std::string>{"x", "deep", "later", "sum"}));
}

// A long function cut into bounded segments, and those into chunks, that share a running total and values
// computed in one piece and read in the next; a nested function reads one of them before its declaration.
Program cut_function(bool with_nested_read) {
    std::string text = "def vi(x: Int) Int { return x }\ndef work(seed: Int) Int {\n";
    if (with_nested_read) text += "def peek() Int { return .late }\nvar first = peek()\n";
    text += "var total = seed\n";
    for (int k = 0; k < 3'000; ++k) {
        const std::string n = std::to_string(k);
        text += k % 2 == 0 ? "let t" + n + " = vi(" + std::to_string(k % 7) + ") + total\n"
                           : "total = total ^ t" + std::to_string(k - 1) + "\n";
    }
    text += "var late = total\nreturn total + late\n}\nlet done = work(5)\n";
    Program p = check_program(parse_program(text));
    outline_segments(p, 2'000);
    outline_chunks(p, 0);
    return p;
}

TEST(FrameZeroes, TheFramesOfACutFunctionAreNotCleared) {
    const Program p = cut_function(false);
    int frames = 0, shared = 0;
    for (size_t f = 0; f < p.functions.size(); ++f) frames += p.functions[f].has_nested;
    for (const Variable& v : p.variables) shared += v.captured;
    ASSERT_GT(frames, 2);  // the function and its segments
    ASSERT_GT(shared, 10);
    for (const std::vector<int>& zeroed : frame_zeroes(p)) EXPECT_TRUE(zeroed.empty());

    const Program read = cut_function(true);
    EXPECT_EQ(zeroed_names(read, function_named(read, "work")), std::set<std::string>{"late"});
    const std::vector<std::vector<int>> zeroes = frame_zeroes(read);
    for (size_t f = 0; f < read.functions.size(); ++f) {
        if (read.functions[f].segment < 0) continue;
        EXPECT_TRUE(zeroes[f].empty()) << f;
    }
}

// The C text clears what keeps its zero, one variable at a time, and nothing else of a frame.
TEST(FrameZeroes, TheCTextClearsOnlyWhatKeepsItsZero) {
    Program p =
        check_program(parse_program("def f() Int {\n    def peek() Int { return .x + .y }\n"
                                    "    let early = peek()\n    var x = 5\n    var y = x\n"
                                    "    return early + peek()\n}\nlet r = f()\n"));
    const SimlangRuntime runtime{};
    const std::string text = emit_c(p, &runtime).text;
    EXPECT_EQ(text.find("memset(&fr"), std::string::npos);
    size_t clears = 0;
    for (size_t at = text.find(" = 0;"); at != std::string::npos; at = text.find(" = 0;", at + 1))
        clears += text.compare(text.rfind('\n', at) + 1, 4, "fr.k") == 0;
    EXPECT_EQ(clears, 2u);

    const std::string cut = emit_c(cut_function(false), &runtime).text;
    EXPECT_NE(cut.find(" fr;"), std::string::npos);
    EXPECT_EQ(cut.find("memset(&fr"), std::string::npos);
}

}  // namespace
}  // namespace simlang
