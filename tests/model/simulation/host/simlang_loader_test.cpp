/*
 * Checks loading the simulation compiler from a shared library, compiling through it, and
 * splitting an optimizer process's byte stream into one result per part. Opening returns a value
 * holding either resolved functions or a failure text, while load_compiler installs the library
 * for the whole process and ends the process if it cannot. Compiling needs that load first, plus
 * the table of a live runtime. The stream tests need no library: they build answers byte by byte
 * and hand them to read_optimizer_answers. Throughout, an empty error text means success, and a
 * failed result carries no machine code.
 */
#include "model/simulation/host/simlang_loader.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "model/simulation/host/sim_host.hpp"
#include "support/load_failure_cases.hpp"

namespace korvella {
namespace {

TEST(CompilerLibrary, OpensTheLibraryAndResolvesItsEntry) {
    CompilerLoad load = open_compiler_library(SIMLANG_LIBRARY_PATH);
    EXPECT_EQ(load.failure, "");
    EXPECT_NE(load.library.handle, nullptr);
    EXPECT_NE(load.library.compile, nullptr);
    EXPECT_NE(load.library.warm_up, nullptr);
}

TEST(CompilerLibrary, FailuresSayWhatWentWrong) {
    for (const LoadFailureCase& c : load_failure_cases(COMPILER_ENTRY_NAME)) {
        SCOPED_TRACE(c.path);
        CompilerLoad load = open_compiler_library(c.path);
        EXPECT_EQ(load.failure, c.failure);
        EXPECT_EQ(load.library.compile, nullptr);
    }
}

// The failed load exits instead of returning, so it has to run in a child process, where the exit
// code and the text on stderr can be checked.
TEST(CompilerLibraryDeathTest, StartUpEndsWhenTheLibraryIsMissing) {
    EXPECT_EXIT(load_compiler("/nonexistent/libsimlang.so"), testing::ExitedWithCode(1),
                "could not load: /nonexistent/libsimlang.so");
}

TEST(CompilerLibrary, CompilesThroughTheLoadedLibrary) {
    // Each compiling test loads the library itself, so it passes alone or in any order; a repeated
    // load in one process must therefore work too.
    load_compiler(SIMLANG_LIBRARY_PATH);
    ASSERT_TRUE(is_compiler_loaded());
    std::unique_ptr<SimRuntime> runtime = make_sim_runtime();
    CompilerOutput good = compile_simulation("var x = 1\nx += 2\n", runtime->table);
    EXPECT_EQ(good.error, "");
    EXPECT_FALSE(good.machine_code.empty());
    // The entry is an offset into the machine code, so it must be strictly below the size to land
    // on a byte of it.
    EXPECT_LT(good.entry, good.machine_code.size());
    CompilerOutput bad = compile_simulation("var x = 1\nx += \n", runtime->table);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the line number is fixed, the rest of the message is free.
    EXPECT_EQ(bad.error.rfind("Line 2: ", 0), 0u) << bad.error;
    EXPECT_TRUE(bad.machine_code.empty());
}

// The warm-up ahead of a first build starts the library's threads and fills their heaps; what the library
// compiles afterwards is what it compiled before.
TEST(CompilerLibrary, AWarmUpLeavesTheCompiledCodeAsItWas) {
    load_compiler(SIMLANG_LIBRARY_PATH);
    std::unique_ptr<SimRuntime> runtime = make_sim_runtime();
    const std::string text = "var x = 1\nvar y = 2\nx += y\n";
    const CompilerOutput before = compile_simulation(text, runtime->table);
    // Stop if the first compile fails, since two failed compiles could compare equal and prove
    // nothing about the warm-up.
    ASSERT_EQ(before.error, "");
    warm_up_compiler(size_t(3) << 20);
    const CompilerOutput after = compile_simulation(text, runtime->table);
    EXPECT_EQ(after.error, "");
    EXPECT_EQ(after.machine_code, before.machine_code);
    EXPECT_EQ(after.entry, before.entry);
}

// One part's answer as the optimizer process writes it.
std::vector<uint8_t> answer_bytes(uint32_t status, std::vector<uint8_t> code, std::vector<uint32_t> segments,
                                  const std::string& error) {
    // Code and error sizes count bytes, but the segment size counts elements: two segments are
    // written as 2 and take 8 bytes. The 4, 4096 and 77 are read back as entry, stack_bytes and
    // layout in the last checks of the answers test.
    const SimlangOptimizerAnswer answer{status, 4, 4096, 77, code.size(), segments.size(), error.size()};
    std::vector<uint8_t> bytes(sizeof answer);
    std::memcpy(bytes.data(), &answer, sizeof answer);
    // Code, segments and error follow the header in this order with no padding, so after six code
    // bytes the segments start six bytes past the header.
    bytes.insert(bytes.end(), code.begin(), code.end());
    const auto* offsets = reinterpret_cast<const uint8_t*>(segments.data());
    bytes.insert(bytes.end(), offsets, offsets + segments.size() * sizeof(uint32_t));
    bytes.insert(bytes.end(), error.begin(), error.end());
    return bytes;
}

// Nothing separates the answers, so a reader can find where one ends only from the sizes in its
// header.
std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> answers) {
    std::vector<uint8_t> bytes{};
    for (const std::vector<uint8_t>& answer : answers) bytes.insert(bytes.end(), answer.begin(), answer.end());
    return bytes;
}

// The answers of one optimizer process: one output per part, in order; where they stop short, or a size in them
// does not add up, the last output says so and nothing after it is read as code. (Every case but one begins
// with the first part's answer, whose status, 0, is its first byte.)
TEST(OptimizerAnswers, AnOutputPerPartAndTheLastSaysWhereTheAnswersStopShort) {
    const std::vector<uint8_t> first = answer_bytes(0, {1, 2, 3, 4, 5, 6}, {0, SIMLANG_NO_SEGMENT}, "");
    const std::vector<uint8_t> second = answer_bytes(0, {7, 8, 9, 10}, {SIMLANG_NO_SEGMENT, 2}, "");
    const std::vector<uint8_t> failed = answer_bytes(1, {}, {}, "Line 3: no such name");
    std::vector<uint8_t> oversized = second;
    // Overwrites the first byte of the size field, which on a little-endian machine turns 4 into
    // 200. Only 12 bytes follow this header, 4 of code and 8 of segments, so the claimed code runs
    // past the end.
    oversized[offsetof(SimlangOptimizerAnswer, machine_code_size)] = 200;
    // Parts count from 0, so part 1 is the second of the two expected.
    const std::string short_answer = "Line 0: the optimizer process gave no answer for part 1";
    const std::string wrong_size = "Line 0: the optimizer process gave an answer of the wrong size";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t outputs;
        std::string last_error;
    };
    // A header that is missing or cut counts as no answer; a whole header whose sizes do not fit
    // counts as a wrong size. Dropping 3 bytes from the second answer leaves 9 of the 12 its
    // header calls for. A stray byte after two good answers still gives two outputs, but the
    // second becomes the error.
    const Case cases[] = {
        {"both parts", joined({first, second}), 2, ""},
        {"the second failed", joined({first, failed}), 2, "Line 3: no such name"},
        {"the first failed, nothing after it", joined({failed}), 1, "Line 3: no such name"},
        {"one answer missing", joined({first}), 2, short_answer},
        {"an answer cut in its header", joined({first, {1, 2, 3}}), 2, short_answer},
        {"an answer cut in its code", joined({first, std::vector<uint8_t>(second.begin(), second.end() - 3)}), 2,
         wrong_size},
        {"a size past the end", joined({first, oversized}), 2, wrong_size},
        {"bytes after the last", joined({first, second, {0}}), 2, wrong_size},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CompilerOutput> outputs = read_optimizer_answers(c.bytes, 2);
        // Must hold before back() and front() are used, which are undefined on an empty list.
        ASSERT_EQ(outputs.size(), c.outputs);
        EXPECT_EQ(outputs.back().error, c.last_error);
        if (!c.last_error.empty()) {
            EXPECT_TRUE(outputs.back().machine_code.empty());
        }
        if (c.bytes[0] == 0) {
            EXPECT_EQ(outputs.front().machine_code, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
        }
    }
    // Reading the second part's fields correctly shows that the reader stepped over exactly the
    // first part's 6 code bytes and 8 segment bytes.
    const std::vector<CompilerOutput> both = read_optimizer_answers(joined({first, second}), 2);
    EXPECT_EQ(both[1].segments, (std::vector<uint32_t>{SIMLANG_NO_SEGMENT, 2}));
    EXPECT_EQ(both[1].entry, 4u);
    EXPECT_EQ(both[1].stack_bytes, 4096u);
    EXPECT_EQ(both[1].layout, 77u);
}

// A text that does not compile fails its first part, and no part after it is tried.
TEST(CompilerLibrary, AFailedTextInPartsGivesOneAnswerWithItsError) {
    load_compiler(SIMLANG_LIBRARY_PATH);
    std::unique_ptr<SimRuntime> runtime = make_sim_runtime();
    const OptimizedParts parts = compile_simulation_optimized_parts("var x = 1\nx += \n", runtime->table, nullptr, 3);
    // Three parts were asked for but one comes back, so a caller must go by the size of the list,
    // not by the number it requested.
    ASSERT_EQ(parts.parts.size(), 1u);
    EXPECT_EQ(parts.parts[0].error.rfind("Line 2: ", 0), 0u) << parts.parts[0].error;
    EXPECT_TRUE(parts.parts[0].machine_code.empty());
}

}  // namespace
}  // namespace korvella
