// A large program runs alike with its C text compiled whole and compiled in parts side by side
// (SIMLANG_C_PART_BYTES, which the library reads at every compile, as it reads SIMLANG_KEEP_PARTS).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "simlang_loader.hpp"

namespace {

// Functions that call each other across parts, a recursive one that checks its stack, and two loops whose
// bodies are long enough to be segments of their own.
std::string large_program(const void* out, int edited_function = -1) {
    std::string text = "const #OUT = Ptr " + simlang_test::address_text(out) + "\n";
    text += "def out(i: Int, x: U64) { store(#OUT + i * 8, x) }\n";
    text += "def depth(n: Int) Int { if n == 0 { return 0 } return depth(n - 1) + 1 }\n";
    constexpr int FUNCTIONS = 40;
    for (int f = 0; f < FUNCTIONS; ++f) {
        const int key = f == edited_function ? 4242 : f * 7919;
        text += "def g" + std::to_string(f) + "(x: U64) U64 {\n    var y = x ^ U64 " + std::to_string(key) + "\n";
        for (int s = 0; s < 30; ++s) text += "    y = (y << 3) + (y >> 5) + U64 " + std::to_string(s * f + 1) + "\n";
        if (f > 0) text += "    y = y ^ g" + std::to_string(f - 1) + "(y >> 7)\n";
        text += "    return y\n}\n";
    }
    for (int loop = 0; loop < 2; ++loop) {
        const std::string n = std::to_string(loop);
        text += "def loop" + n + "() U64 {\n    var v = U64 " + std::to_string(loop + 1) + "\n    for i in 0..20 {\n";
        for (int s = 0; s < 300; ++s)
            text += "        v = g" + std::to_string((s * 13 + loop) % FUNCTIONS) + "(v) + U64 i\n";
        text += "    }\n    return v\n}\nout(" + n + ", loop" + n + "())\n";
    }
    text += "out(2, U64 depth(300))\n";
    return text;
}

struct LargeProgramRun {
    std::vector<uint64_t> out = std::vector<uint64_t>(3, 0);
    std::vector<uint8_t> code{};
    std::vector<uint32_t> segments{};
    std::string error{};
};

// The same text every time (or with one function edited): one host, one output buffer.
LargeProgramRun run_large_program(simlang_test::FakeHost& host, std::vector<uint64_t>& out, const char* part_bytes,
                                  int edited_function = -1) {
    LargeProgramRun run{};
    setenv("SIMLANG_C_PART_BYTES", part_bytes, 1);
    std::fill(out.begin(), out.end(), 0);
    simlang_test::CompiledProgram program =
        simlang_test::compile_text(large_program(out.data(), edited_function), host.runtime);
    run.error = program.error;
    if (run.error.empty()) {
        run.code.assign(program.code, program.code + program.size);
        run.segments = program.segments;
        simlang_test::run_program(program);
        run.out = out;
    }
    simlang_test::release_program(program);
    EXPECT_TRUE(host.faults.empty());
    return run;
}

// SIMLANG_C_PART_BYTES as it was before the test, put back when the test ends.
struct PartBytesSettingKept {
    bool was_set = getenv("SIMLANG_C_PART_BYTES") != nullptr;
    std::string setting = was_set ? getenv("SIMLANG_C_PART_BYTES") : "";
    ~PartBytesSettingKept() {
        if (was_set)
            setenv("SIMLANG_C_PART_BYTES", setting.c_str(), 1);
        else
            unsetenv("SIMLANG_C_PART_BYTES");
    }
};

// One host and one output buffer for a test's runs; the part-size setting is put back after.
class ProgramInParts : public testing::Test {
protected:
    ProgramInParts() { simlang_test::init_fake_host(host); }
    LargeProgramRun run(const char* part_bytes, int edited_function = -1) {
        return run_large_program(host, out, part_bytes, edited_function);
    }

    const PartBytesSettingKept kept_setting{};
    simlang_test::FakeHost host;
    std::vector<uint64_t> out = std::vector<uint64_t>(3, 0);
};

TEST_F(ProgramInParts, RunsAsTheWholeCompileDoes) {
    const LargeProgramRun whole = run("999999999999");
    const LargeProgramRun parts = run("1");
    const LargeProgramRun parts_again = run("1");
    ASSERT_EQ(whole.error, "");
    ASSERT_EQ(parts.error, "");
    EXPECT_EQ(parts.out, whole.out);
    EXPECT_EQ(parts.out[2], 300u);
    EXPECT_NE(parts.code, whole.code);  // compiled in parts indeed
    EXPECT_EQ(parts.code, parts_again.code);
    // The segments are found in the joined code: each offset is where a function opens its frame.
    ASSERT_GE(whole.segments.size(), 2u);
    ASSERT_EQ(parts.segments.size(), whole.segments.size());
    const std::vector<uint8_t> prologue = {0x55, 0x48, 0x89, 0xe5};
    for (uint32_t offset : parts.segments) {
        ASSERT_LE(size_t(offset) + prologue.size(), parts.code.size());
        EXPECT_EQ(std::vector<uint8_t>(parts.code.begin() + offset, parts.code.begin() + offset + 4), prologue);
    }
}

// A build after an edit joins the parts it did not change, kept from the build before, with the changed one
// compiled again: it runs the edited program, with the code of a build from scratch, and going back runs the
// first program again.
TEST_F(ProgramInParts, AnEditedProgramRunsAsItsBuildFromScratchDoes) {
    const LargeProgramRun first = run("1");
    for (int edited : {5, 39}) {
        SCOPED_TRACE(edited);
        const LargeProgramRun reusing = run("1", edited);
        setenv("SIMLANG_KEEP_PARTS", "0", 1);
        const LargeProgramRun from_scratch = run("1", edited);
        const LargeProgramRun whole = run("999999999999", edited);
        unsetenv("SIMLANG_KEEP_PARTS");
        const LargeProgramRun back = run("1");
        ASSERT_EQ(reusing.error, "");
        ASSERT_EQ(from_scratch.error, "");
        ASSERT_EQ(whole.error, "");
        EXPECT_NE(reusing.out, first.out);
        EXPECT_EQ(reusing.out, whole.out);
        EXPECT_EQ(reusing.code, from_scratch.code);
        EXPECT_EQ(reusing.segments, from_scratch.segments);
        EXPECT_EQ(back.out, first.out);
        EXPECT_EQ(back.code, first.code);
    }
}

// One function whose loop runs `statements` statements that share two variables, and whose result the
// test works out as well; `pad_to` bytes of comment at the end make the text as long as a large board's.
std::string long_loop_program(const void* out, int statements, size_t pad_to) {
    std::string text = "const #OUT = Ptr " + simlang_test::address_text(out) + "\n";
    text += "def out(i: Int, x: U64) { store(#OUT + i * 8, x) }\n";
    text += "def g(x: U64, k: U64) U64 { return (x << 3) + (x >> 5) + k }\n";
    text += "def work() U64 {\n    var v = U64 1\n    var w = U64 2\n    for i in 0..3 {\n";
    for (int s = 0; s < statements; ++s) {
        text += s % 2 == 0 ? "        v = g(v, U64 " + std::to_string(s) + ") ^ w\n" : "        w = w + (v >> 3)\n";
    }
    text += "    }\n    return v ^ w\n}\nout(0, work())\n";
    const std::string comment = "// " + std::string(96, 'x') + "\n";
    while (text.size() < pad_to) text += comment;
    return text;
}

uint64_t long_loop_result(int statements) {
    uint64_t v = 1, w = 2;
    for (int i = 0; i < 3; ++i) {
        for (int s = 0; s < statements; ++s) {
            if (s % 2 == 0)
                v = ((v << 3) + (v >> 5) + uint64_t(s)) ^ w;
            else
                w = w + (v >> 3);
        }
    }
    return v ^ w;
}

// A text of a few MB has its long functions cut into bounded segments, which its C text can be shared out
// by; the program computes what it computes whole.
TEST_F(ProgramInParts, AMidSizedTextRunsInBoundedSegments) {
    constexpr int STATEMENTS = 16'000;
    out.assign(1, 0);
    std::vector<size_t> segments{};
    for (size_t pad_to : {size_t(0), size_t(7) << 19}) {
        out[0] = 0;
        simlang_test::CompiledProgram program =
            simlang_test::compile_text(long_loop_program(out.data(), STATEMENTS, pad_to), host.runtime);
        ASSERT_EQ(program.error, "") << pad_to;
        simlang_test::run_program(program);
        EXPECT_EQ(out[0], long_loop_result(STATEMENTS)) << pad_to;
        segments.push_back(program.segments.size());
        simlang_test::release_program(program);
    }
    EXPECT_TRUE(host.faults.empty());
    EXPECT_EQ(segments[0], 1u);
    EXPECT_GE(segments[1], 3u);
}

}  // namespace
