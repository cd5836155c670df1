// Random input to the front end, with a fixed seed: mutations of a generated simulation program
// and of small programs, and token soup. Every compile must end in code or one "Line N:" error,
// never in a crash. The programs are only compiled, never run.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "simlang_loader.hpp"
#include "simlang_program_text.hpp"

namespace {

// Near-valid sources for the mutations. The test picks one with rng() % std::size(SMALL_PROGRAMS),
// so adding or removing an entry changes that choice and, with it, the inputs the fixed seed
// gives.
const char* const SMALL_PROGRAMS[] = {
    "type R { a: Int = 1, b: [U8; 4] }\nvar r = R {}\nr.b[2] = 5\ndef f(x: @T) @T { return x }\nvar y = f(r.a)\n",
    "type E Enum[a, b]\ndef g(e: E) Int {\n    switch e\n        case a { return 1 }\n        case b { return 2 }\n}\n",
    "run: while true {\n    for i in 0..3 { if i == 2 { break run } }\n}\nvar s = \"x\" + to_string(3)\n",
    ("def outer() Int {\n    var n = 0\n    def inner() { .n += 1 }\n    inner()\n    return n\n}\n#if in_scope(outer) {\n"
     "    let k = outer()\n}\n"),
    "var v = [U64] 4096\nconst #C = [1, 2, 3]\nvar t = 5.ms() + get_time()\nvar m = max(U8 3, 4) << asr(S8 -2, 1)\n",
};

// Shared by mutate, which inserts one entry at a random place, and token_soup, which strings them
// together. The newline entry lets soup run over several lines.
const char* const TOKENS[] = {"var", "let", "def", "if", "else", "while", "for", "in", "switch", "case", "break",
                              "return", "type", "Enum", "const", "#if", "#X", "x", "y", ".x", "U8", "Int", "Bool",
                              "String", "[", "]", "(", ")", "{", "}", ",", ":", "=", "+=", "+", "-", "*", "/", "%",
                              "<<", ">>", "&", "|", "^", "~", "!", "==", "<", "?", "..", "@T", "<U8>", "1", "0xff",
                              "\"s\"", "'c'", "`r`", "\n", "in_scope(x)", "load", "store", "size", "type_of"};

// Applies one to four edits in turn, each at a position drawn from the text as the edits before it
// left it.
std::string mutate(const std::string& text, std::mt19937_64& rng) {
    std::string out = text;
    int edits = 1 + int(rng() % 4);
    // Stops once the text is empty: rng() % out.size() would divide by zero.
    for (int k = 0; k < edits && !out.empty(); ++k) {
        size_t at = rng() % out.size();
        switch (rng() % 5) {
        // Asks for 1 to 8 characters; erase stops at the end of the text, so a position near the
        // end is fine.
        case 0: out.erase(at, 1 + rng() % 8); break;
        // 32 + 0..94 gives the printable ASCII characters, 32 to 126.
        case 1: out.insert(at, 1, char(32 + rng() % 95)); break;
        // The 15 counts the characters of the literal without its terminating zero; change both
        // together.
        case 2: out[at] = "(){}[]\n:,.=#`\"'"[rng() % 15]; break;
        case 3: out.insert(at, TOKENS[rng() % std::size(TOKENS)]); break;
        // Cuts the text off at the position; position 0 leaves it empty and ends the loop.
        case 4: out.resize(at); break;
        }
    }
    return out;
}

std::string token_soup(std::mt19937_64& rng) {
    std::string out;
    int count = 1 + int(rng() % 40);
    for (int k = 0; k < count; ++k) {
        // The space after each token keeps neighbours apart: "=" followed by "=" stays two tokens
        // and does not become "==".
        out += TOKENS[rng() % std::size(TOKENS)];
        out += ' ';
    }
    return out;
}

// An empty error means the compile succeeded and left a mapping, which is released here so that
// thousands of rounds don't pile up mappings.
void expect_clean(const std::string& text, const SimlangRuntime& runtime) {
    simlang_test::CompiledProgram program = simlang_test::compile_text(text, runtime);
    if (program.error.empty()) {
        EXPECT_NE(program.code, nullptr);
        simlang_test::release_program(program);
        return;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(program.error.rfind("Line ", 0), 0u) << program.error << "\nfor:\n" << text;
    EXPECT_EQ(program.error.find('\n'), std::string::npos) << program.error;
    EXPECT_EQ(program.error.find("internal"), std::string::npos) << program.error << "\nfor:\n" << text;
}

TEST(RandomInput, NeverCrashesTheFrontEnd) {
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    // The loops below share this generator, so changing one round count also changes the inputs of
    // the loops after it.
    std::mt19937_64 rng(20261217);
    simlang_bench::ProgramSpec spec;
    spec.areas = {4096, 8192, 12288, 16384, 20480, 24576, 28672, 32768, 36864, 40960, 45056};
    spec.level_source = "def check_output(c: Int, i: Input, o: Output) TestResult { return pass }\n";
    std::string generated = simlang_bench::generate_program_text(spec);
    for (int i = 0; i < 150; ++i) expect_clean(mutate(generated, rng), host.runtime);
    for (int i = 0; i < 1500; ++i) expect_clean(mutate(SMALL_PROGRAMS[rng() % std::size(SMALL_PROGRAMS)], rng), host.runtime);
    for (int i = 0; i < 1500; ++i) expect_clean(token_soup(rng), host.runtime);
    std::string bytes(64, ' ');
    for (int i = 0; i < 300; ++i) {
        // Zero bytes may turn up too; the text travels with its length, so they don't cut it
        // short.
        for (char& ch : bytes) ch = char(rng() % 256);
        expect_clean(bytes, host.runtime);
    }
}

}  // namespace
