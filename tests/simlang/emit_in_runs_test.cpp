// The C text written in runs of statements on several threads is the one-pass text, byte for byte, with the
// same line map, stack table and segments, wherever the runs are cut; a fault reaches the caller as it would
// from the one pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "c_emitter.hpp"
#include "checker.hpp"
#include "diagnostics.hpp"
#include "outline.hpp"
#include "parser.hpp"
#include "simlang_program_text.hpp"

namespace simlang {
namespace {

const SimlangRuntime EMIT_RUNTIME{};

Program checked_for_emit(const std::string& text, int segment_size = 0) {
    Program program = check_program(parse_program(text));
    outline_segments(program, segment_size);
    return program;
}

::testing::AssertionResult same_c(const CProgram& got, const CProgram& want) {
    if (got.text != want.text) {
        size_t at = 0;
        while (at < got.text.size() && at < want.text.size() && got.text[at] == want.text[at]) ++at;
        return ::testing::AssertionFailure() << "the texts differ from byte " << at << ": \"" << got.text.substr(at, 80)
                                             << "\" for \"" << want.text.substr(at, 80) << "\"";
    }
    if (got.source_lines != want.source_lines) return ::testing::AssertionFailure() << "the line maps differ";
    if (got.stack_table.needs.size() != want.stack_table.needs.size())
        return ::testing::AssertionFailure() << "the stack tables differ in size";
    for (size_t k = 0; k < want.stack_table.needs.size(); ++k)
        if (got.stack_table.needs[k].function != want.stack_table.needs[k].function ||
            got.stack_table.needs[k].kind != want.stack_table.needs[k].kind)
            return ::testing::AssertionFailure() << "stack table entry " << k << " differs";
    if (got.stack_table.argument_bytes != want.stack_table.argument_bytes ||
        got.stack_table.calls != want.stack_table.calls)
        return ::testing::AssertionFailure() << "the stack table's calls or argument bytes differ";
    if (got.segment_functions != want.segment_functions) return ::testing::AssertionFailure() << "the segments differ";
    return ::testing::AssertionSuccess();
}

struct RunCut {
    unsigned threads;
    int min_run;
};

// Runs from one statement to longer than most bodies, on more threads than there are cores and on fewer.
const RunCut RUN_CUTS[] = {{2, 1}, {3, 2}, {8, 1}, {8, 3}, {4, 7}, {5, 40}};

void expect_same_in_every_cut(const Program& program) {
    const CProgram one_pass = emit_c_in_runs(program, &EMIT_RUNTIME, 1, 1);
    for (const RunCut& cut : RUN_CUTS)
        EXPECT_TRUE(same_c(emit_c_in_runs(program, &EMIT_RUNTIME, cut.threads, cut.min_run), one_pass))
            << cut.threads << " threads, runs of " << cut.min_run;
}

const char* const OUT_AREA = "const #OUT = Ptr 0x7f0000001000\n";

// Every kind of statement, in the main program's body and in functions' bodies, nested and recursive
// functions, captured variables, temporaries, guarded and view stores, strings and byte stores to constant
// addresses, far apart and near.
const char* const EMIT_AWKWARD_PROGRAMS[] = {
    R"(def vi(x: Int) Int { return x }
       def v8(x: U8) U8 { return x }
       type Color Enum[red, green, blue]
       type Point { x: Int = 3, y: Int, tag: String = "p", }
       const #TABLE = [5, 6, 7]
       var total = 0
       store(#OUT + 1, U8 1)
       store(#OUT + 3, v8(2))
       def count(n: Int) Int {
           var hits = 0
           var last = 0
           while hits < n {
               var step = 2
               def bump() {
                   .hits += 1
                   .last = .step * .hits
                   .total += .last
               }
               bump()
               if hits == 3 { continue }
               store(#OUT + 200, U8 hits)
           }
           return last
       }
       def fact(n: Int) Int {
           if n <= 1 { return 1 }
           return n * fact(n - 1)
       }
       def name_code(n: String) Int {
           switch n
               case "red", "rot" { return 1 }
               case "green" { return 2 }
               else { return 0 }
       }
       var a: [U8; 4]
       a[1] = 200
       a[vi(9)] = 1
       var cells: [Point; 2]
       cells[vi(1)].x = 8
       var words = [U64] (#OUT + 80)
       words[vi(1)] = 77
       store(#OUT + 0x7f00000000, U8 9)
       store(#OUT + 2, U8 3)
       var n = 0
       outer: while true {
           var i = 0
           while true {
               i += 1
               switch i
                   case 3 { break }
               n += vi(i) / vi(n) + (vi(1) << vi(n)) + #TABLE[vi(i)]
           }
           for k in 0..10 {
               if k == 2 { continue }
               if k == 4 { break outer }
               store(#OUT + 100 - k, U8 k)
               n += 1000
           }
       }
       let c = Color vi(1)
       switch c
           case red { n += 1 }
           case green, blue { n += 2 }
       switch vi(n)
           case 1 { n += 1 }
           else { n -= 1 }
       let s = "a\"b" + to_string(vi(-42)) + to_string(c)
       store(#OUT + 4, U8 s.len())
       store(#OUT + 8, U64 (count(4) + fact(5) + name_code(s) + total + n + Int a[1] + cells[1].x))
       var p = Point {}
       p.y = min(vi(3), 4)
       store(#OUT + 16, U8 p.y)
       store(#OUT + 6, U8 0)
    )",
    // Stores against the base only after many statements, which the first run of the body does not reach.
    R"(def vi(x: Int) Int { return x }
       var n = vi(0)
       n += vi(1)
       n += vi(2)
       n += vi(3)
       n += vi(4)
       n += vi(5)
       n += vi(6)
       n += vi(7)
       n += vi(8)
       n += vi(9)
       store(#OUT + 40, U8 n)
       store(#OUT + 20, U8 n)
       n += vi(10)
       store(#OUT + 60, U8 n)
       n += vi(11)
       store(#OUT + 10, U8 n)
       n += vi(12)
       store(#OUT + 0x100000000, U8 n)
       n += vi(13)
       store(#OUT + 90, U8 n)
       store(#OUT + 91, U8 n)
       store(#OUT + 92, U8 n)
    )",
};

TEST(EmitInRuns, AwkwardProgramsGiveTheOnePassText) {
    for (const char* text : EMIT_AWKWARD_PROGRAMS)
        expect_same_in_every_cut(checked_for_emit(std::string(OUT_AREA) + text));
}

// A long function of component-like statements, which the outliner cuts into segments.
std::string long_component_program(int statements) {
    std::string text = std::string(OUT_AREA) + "def v8(x: U8) U8 { return x }\ndef step() {\nvar w = v8(1)\n";
    for (int k = 0; k < statements; ++k) {
        const std::string at = std::to_string((k * 37) % 5000);
        text +=
            k % 3 == 0 ? "w = load(<U8>, #OUT + " + at + ") ^ w\n" : "store(#OUT + " + at + ", U8 (w + " + at + "))\n";
    }
    return text + "store(#OUT, w)\n}\nstep()\n";
}

TEST(EmitInRuns, SegmentsOfALongBodyGiveTheOnePassText) {
    Program whole = checked_for_emit(long_component_program(3'000));
    ASSERT_EQ(whole.segments.size(), 1u);
    expect_same_in_every_cut(whole);
    Program bounded = checked_for_emit(long_component_program(3'000), 2'000);
    ASSERT_GE(bounded.segments.size(), 4u);
    expect_same_in_every_cut(bounded);
}

TEST(EmitInRuns, AGeneratedCircuitGivesTheOnePassText) {
    simlang_bench::ProgramSpec spec;
    spec.groups = 6;
    spec.areas.state = 0x7f0000000000;
    spec.areas.commands = 0x7f0000100000;
    spec.little_ram.data = 0x7f0001000000;
    spec.big_ram.data = 0x7f0002000000;
    const std::string text = simlang_bench::generate_program_text(spec);
    expect_same_in_every_cut(checked_for_emit(text));
    expect_same_in_every_cut(checked_for_emit(text, 2'000));
}

// Large enough for threads of their own, however many cores the test gets.
TEST(EmitInRuns, ALargeProgramGivesTheOnePassText) {
    const Program program = checked_for_emit(long_component_program(12'000));
    EXPECT_TRUE(same_c(emit_c(program, &EMIT_RUNTIME), emit_c_in_runs(program, &EMIT_RUNTIME, 1, 1)));
}

// SIMLANG_CODE_PREFETCH_STATEMENTS set while a test runs, and put back as it was when it ends.
struct CodePrefetchSetting {
    explicit CodePrefetchSetting(const char* statements) { setenv(NAME, statements, 1); }
    ~CodePrefetchSetting() {
        if (was_set)
            setenv(NAME, before.c_str(), 1);
        else
            unsetenv(NAME);
    }
    static constexpr const char* NAME = "SIMLANG_CODE_PREFETCH_STATEMENTS";
    bool was_set = getenv(NAME) != nullptr;
    std::string before = was_set ? getenv(NAME) : "";
};

size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A program of the setting's statements or more prefetches its code after every second statement of a block,
// at the same places in the one pass and in runs; a smaller one writes no prefetch.
TEST(EmitInRuns, TheCodesPrefetchesStandWhereTheOnePassPutsThem) {
    const Program program = checked_for_emit(long_component_program(3'000), 2'000);
    {
        const CodePrefetchSetting setting("1");
        const std::string text = emit_c_in_runs(program, &EMIT_RUNTIME, 1, 1).text;
        EXPECT_GE(count_of(text, "SL_PREFETCH_CODE();"), 1'500u);
        expect_same_in_every_cut(program);
        for (const char* awkward : EMIT_AWKWARD_PROGRAMS)
            expect_same_in_every_cut(checked_for_emit(std::string(OUT_AREA) + awkward));
    }
    const CodePrefetchSetting setting("1000000000");
    EXPECT_EQ(count_of(emit_c(program, &EMIT_RUNTIME).text, "SL_PREFETCH_CODE();"), 0u);
}

std::string emit_fault_of(const Program& program, unsigned threads) {
    try {
        emit_c_in_runs(program, &EMIT_RUNTIME, threads, 1);
    } catch (const CompilerFault& e) {
        return e.what();
    }
    return "";
}

// Two statements of the main program whose values no longer make sense: the one written first is the one
// reported, from whichever run.
TEST(EmitInRuns, TheFirstFaultInTheTextIsTheOneReported) {
    std::string text = std::string(OUT_AREA) + "def vi(x: Int) Int { return x }\nvar n = 0\n";
    for (int k = 0; k < 40; ++k) text += "n = vi(" + std::to_string(k) + ") + vi(n)\n";
    const Program program = checked_for_emit(text);
    const ActionBlock& body = program.blocks[size_t(program.main_body)];
    std::vector<int> sums;
    for (int i = 0; i < body.count; ++i) {
        const Action& a = program.actions[size_t(program.action_lists[size_t(body.first + i)])];
        if (a.kind == ak_assign && program.values[size_t(a.b)].kind == vk_binary) sums.push_back(a.b);
    }
    ASSERT_GE(sums.size(), 40u);
    for (const bool operator_first : {true, false}) {
        Program broken = program;
        broken.values[size_t(sums[operator_first ? 5 : 30])].op = 99;
        broken.values[size_t(sums[operator_first ? 30 : 5])].kind = ValueKind(99);
        const std::string one_pass = emit_fault_of(broken, 1);
        EXPECT_NE(one_pass.find(operator_first ? "unknown operator" : "unknown value kind"), std::string::npos)
            << one_pass;
        for (const unsigned threads : {2u, 8u}) EXPECT_EQ(emit_fault_of(broken, threads), one_pass);
    }
}

}  // namespace
}  // namespace simlang
