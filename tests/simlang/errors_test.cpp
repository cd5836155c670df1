// Mistakes in a program text come back from the loaded library as one line, "Line N: message",
// and never as a crash; the entry also refuses requests it cannot serve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "simlang_loader.hpp"

namespace {

struct ErrorCase {
    // The whole program text; its lines count from 1, which is what the expected message refers
    // to.
    const char* text;
    const char* error;
};

const ErrorCase ERROR_CASES[] = {
    {"var x = 1\nvar y = x +\n", "Line 2: expected a value, found end of line"},
    {"var s = \"open\n", "Line 1: the string is not closed on its line"},
    {"var n = 99999999999999999999", "Line 1: the number 99999999999999999999 does not fit in 64 bits"},
    {"var x = 1 $ 2", "Line 1: unexpected character '$'"},
    {"def f() {\n    return 1\n}", "Line 2: this function returns no value"},
    {"var x = 1\nx = true", "Line 2: this place needs Int, not Bool"},
    {"let x = 1\nx = 2", "Line 2: 'x' is declared with let and cannot change; declare it with var"},
    {"var x: U8 = 300", "Line 1: 'x' needs U8, and 300 does not fit; convert it with U8 (...)"},
    {"if 1 { }", "Line 1: a condition must be Bool, not Int; compare it, as in x != 0"},
    {"var g = 1\ndef f() Int { return g }", "Line 2: 'g' belongs to an enclosing function or the program; write .g"},
    {"undefined_call(1)", "Line 1: unknown function undefined_call"},
    {"def f(a: U8) {}\nf(true)", "Line 2: no function f takes (Bool)"},
    {"break", "Line 1: 'break' outside a loop"},
    {"a: while true { break b }", "Line 1: no loop named 'b' around this break"},
    {"type T { a: Int, a: Int }", "Line 1: 'a' appears twice in T"},
    {"type T { inner: T }", "Line 1: the record T contains itself"},
    {"var x = 1\nvar x = 2", "Line 2: 'x' is already declared here"},
    {"def f() {}\ndef f() {}", "Line 2: the function f with these parameter types is defined twice"},
    {"const #A = #B\nconst #B = #A\nvar x = #A", "Line 2: #A depends on itself"},
    {"#if true == true && get_time() > 0.ms() { }", "Line 1: the condition of #if must be known when compiling"},
    {"type E Enum[a]\ntype F Enum[a]\nvar x = a",
     "Line 3: 'a' is a value of more than one enumeration; write it with a conversion"},
    {"var x = 1 + \"s\"", "Line 1: '+' cannot combine Int and String"},
    {"var x = U8", "Line 1: the type U8 is used as a value"},
    {"1 + 2", "Line 1: this value is computed but not used"},
    {"def f(x: @T) @T { return x + true }\nf(1)", "Line 1: '+' cannot combine Int and Bool"},
    {"var a: [Int; 0]", "Line 1: an array holds 1 to 2097152 elements"},
    {"}", "Line 1: '}' without its '{'"},
    {"while true {", "Line 1: expected '}', found end of text"},
    {"def load() {}", "Line 1: 'load' is built in and cannot be defined"},
};

// GoogleTest finds this overload through the argument's type and prints the program text for a
// failing case instead of the struct's raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.text; }

class Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, AreOneLineWithTheSourceLine) {
    simlang_test::FakeHost host;
    // The host must be set up before its runtime table is handed to the compiler.
    simlang_test::init_fake_host(host);
    simlang_test::CompiledProgram program = simlang_test::compile_text(GetParam().text, host.runtime);
    EXPECT_EQ(program.error, GetParam().error);
    // A refused program must leave no code behind, besides giving its message.
    EXPECT_EQ(program.code, nullptr);
}

// The instances are numbered by position in the array, so a case inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Mistakes, Errors, testing::ValuesIn(ERROR_CASES));

// Bytes of the source quoted in a message never break it: each error stays one line of printable text.
TEST(Errors, UnprintableBytesAreShownEscaped) {
    using namespace std::string_literals;
    struct ByteCase {
        // A std::string and not a char pointer, because two of the texts contain a zero byte that
        // would end a C string early.
        std::string text;
        const char* error;
    };
    // The s suffix keeps the bytes from the zero byte on; without it the first text would stop
    // right after its backslash. In the expected messages the first backslash is the one from the
    // source, and the second begins the escaped form of the byte after it.
    const ByteCase cases[] = {
        {"var s = \"a\\\0b\""s, "Line 1: unknown escape '\\\\x00' in a string"},
        {"var s = \"a\\\nb\"", "Line 1: unknown escape '\\\\n' in a string"},
        {"var s = \"a\\\x1b\"", "Line 1: unknown escape '\\\\x1B' in a string"},
        {"var s = \"a\\\tb\"", "Line 1: unknown escape '\\\\t' in a string"},
        {"var x = 1 \0"s, "Line 1: unexpected character 'byte 0'"},
    };
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(simlang_test::compile_text(c.text, host.runtime).error, c.error);
    }
}

TEST(Errors, NestingTooDeepIsRefusedBeforeItCanExhaustTheStack) {
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    // 5000 open brackets around a single 1, so the depth comes from the brackets alone.
    std::string deep = "var x = " + std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(simlang_test::compile_text(deep, host.runtime).error, "Line 1: the program is nested too deeply");
    // No brackets here, yet a long chain of additions also counts as nesting and is refused with
    // its own message, about the expression and not the program.
    std::string chain = "var x = 1";
    for (int i = 0; i < 5000; ++i) chain += " + 1";
    EXPECT_EQ(simlang_test::compile_text(chain, host.runtime).error, "Line 1: the expression is nested too deeply");
}

// Calls the library's entry directly: it returns 1 on refusal and 0 on success, and in both cases
// sets output.error to a heap string that the caller frees. One output serves all three calls, so
// each error is freed before the next call overwrites the pointer.
TEST(CompileEntry, RefusesWhatItCannotServe) {
    const simlang_test::LoadedCompiler& loaded = simlang_test::compiler();
    ASSERT_NE(loaded.compile, nullptr) << loaded.error;
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    SimlangOutput output{};
    EXPECT_EQ(loaded.compile("var x = 1", 9, 2, &host.runtime, &output), 1);
    EXPECT_STREQ(output.error, "Line 0: unknown compile option 2");
    std::free(output.error);
    // A copy loses its clock, so host.runtime stays complete for the successful call below.
    SimlangRuntime no_clock = host.runtime;
    no_clock.clock_ns = nullptr;
    EXPECT_EQ(loaded.compile("var x = 1", 9, 0, &no_clock, &output), 1);
    EXPECT_STREQ(output.error, "Line 0: the runtime table lacks its clock or sleep function");
    std::free(output.error);
    EXPECT_EQ(loaded.compile("var x = 1", 9, 0, &host.runtime, &output), 0);
    EXPECT_STREQ(output.error, "");
    EXPECT_NE(output.machine_code, nullptr);
    // The entry is an offset into the machine code, so it must be below the size.
    EXPECT_LT(output.entry, output.machine_code_size);
    std::free(output.error);
    std::free(output.machine_code);
}

TEST(Loader, NamesWhatCouldNotBeLoadedOrImported) {
    EXPECT_EQ(simlang_test::load_compiler("/nonexistent/libsimlang.so").error,
              "could not load: /nonexistent/libsimlang.so");
    // The C library loads but exports no symbol named compile, which reaches the second kind of
    // failure.
    EXPECT_EQ(simlang_test::load_compiler("libc.so.6").error, "could not import: compile");
}

}  // namespace
